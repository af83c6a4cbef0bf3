// Builds a resource pack from resource folders: one bundle per top-level folder (files at
// the top level go to "<pack>_data"), the main bundle "AssetBundle" with the bundle list and
// dependencies, "ResourcesManifest.cfg" (version, assets, scenes, sizes, CRCs) and
// "ResourcesPackage.cfg" (one package per bundle). Bundle hashes are MD5 of the bundle file.
//
//   mv_packgen <out folder> <pack> <version> <resource folder>...
//
// Asset paths are "assets/<pack>/" + the path under the resource folder, in lower case.
// Scenes (files under "Scenes/") go to the scene bundle, which depends on every other
// bundle of the pack. Output is deterministic: folders and files are taken in name order.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    const fs::path temp = p.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) return false;
    }
    fs::rename(temp, p);
    return true;
}

// The bundle's content hash as the manifests carry it: MD5, 32 lower-case hex digits.
std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_md5(), nullptr);
    std::string out;
    char hex[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

struct Bundle {
    std::vector<engine::AssetBundle::Entry> assets;
    std::vector<std::string> scenes;
    std::vector<std::string> levels;  // the scenes' level names, in their own case
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: mv_packgen <out folder> <pack> <version> <resource folder>...\n");
        return 2;
    }
    const fs::path out = argv[1];
    const std::string pack = Lower(argv[2]);
    const unsigned long version = std::stoul(argv[3]);

    std::map<std::string, Bundle> bundles;
    for (int i = 4; i < argc; ++i) {
        const fs::path root = argv[i];
        if (!fs::is_directory(root)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.is_regular_file()) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const std::string rel = fs::relative(f, root).generic_string();
            const auto slash = rel.find('/');
            const std::string top = slash == std::string::npos ? "data" : Lower(rel.substr(0, slash));
            Bundle& b = bundles[pack + "_" + top];
            const std::string path = "assets/" + pack + "/" + Lower(rel);
            if (top == "scenes") {
                b.scenes.push_back(path);
                b.levels.push_back(fs::path(rel).stem().string());
            }
            b.assets.push_back({path, ReadFile(f)});
        }
    }

    engine::Json manifest = engine::Json::object();
    manifest["Version"] = version;
    manifest["AssetBundles"] = engine::Json::object();
    manifest["Scenes"] = engine::Json::object();
    engine::Json packages = engine::Json::object();
    packages["Packages"] = engine::Json::object();
    std::vector<engine::AssetBundleManifest::Record> graph;
    const std::string sceneBundle = pack + "_scenes";
    for (const auto& [name, b] : bundles) {
        std::vector<std::string> deps;
        if (name == sceneBundle) {
            for (const auto& other : bundles) {
                if (other.first != name) deps.push_back(other.first);
            }
        }
        const std::string bytes = engine::AssetBundle::Build(name, deps, b.assets, b.scenes);
        if (!WriteFile(out / name, bytes)) return 1;
        graph.push_back({name, deps, Md5Hex(bytes)});

        engine::Json assets = engine::Json::array();
        for (const auto& a : b.assets) assets.push_back(a.path);
        manifest["AssetBundles"][name] = {{"AssetBundleName", name},     {"Assets", assets},
                                          {"Scenes", b.scenes},         {"Size", bytes.size()},
                                          {"LoadOrder", name == sceneBundle ? 1 : 0},
                                          {"IsEmbeded", false},         {"CompressSize", 0},
                                          {"IsCompress", false},        {"Crc", engine::AssetBundle::Crc32(bytes)}};
        for (std::size_t i = 0; i < b.scenes.size(); ++i) {
            manifest["Scenes"][b.levels[i]] = {{"SceneLevelName", b.levels[i]}, {"ScenePath", b.scenes[i]}, {"SceneConfigPath", ""}};
        }
        const std::string package = name.substr(pack.size() + 1);
        packages["Packages"][package] = {{"Name", package}, {"AssetList", assets}};
    }
    const std::string main = engine::AssetBundle::Build(
        "AssetBundle", {}, {{engine::AssetBundleManifest::kAssetName, engine::AssetBundleManifest::ToText(graph)}}, {});
    if (!WriteFile(out / "AssetBundle", main)) return 1;
    if (!WriteFile(out / "ResourcesManifest.cfg", manifest.dump(1))) return 1;
    if (!WriteFile(out / "ResourcesPackage.cfg", packages.dump(1))) return 1;
    return 0;
}
