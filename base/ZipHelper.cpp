#include "base/ZipHelper.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

std::string EntryName(const std::string& path) {
    std::string name = path;
    const std::string& root = ZipHelper::rootPath;
    if (!root.empty()) {
        for (std::size_t at = name.find(root); at != std::string::npos; at = name.find(root, at)) name.erase(at, root.size());
    }
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

bool AddFolder(zip_t* za, const fs::path& folder, std::time_t now, std::string& error) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_directory(ec)) {
            if (!AddFolder(za, entry.path(), now, error)) return false;
            continue;
        }
        if (!entry.is_regular_file(ec)) continue;
        const std::string path = entry.path().string();
        zip_source_t* src = zip_source_file(za, path.c_str(), 0, -1);
        if (!src) {
            error = path + ": " + zip_strerror(za);
            return false;
        }
        const zip_int64_t index = zip_file_add(za, EntryName(path).c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            error = path + ": " + zip_strerror(za);
            return false;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), now, 0);
    }
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Copies one entry to target; removes the file again when the entry does not read whole.
bool ExtractEntry(zip_t* za, zip_uint64_t index, const std::string& target, std::string& error) {
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf) {
        error = zip_strerror(za);
        return false;
    }
    // Replace rather than truncate: a truncated-and-rewritten file is flushed to disk on
    // close by ext4, which makes re-extracting an archive many times slower.
    ::unlink(target.c_str());
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + target;
        zip_fclose(zf);
        return false;
    }
    std::vector<char> buf(1 << 16);
    bool ok = true;
    while (true) {
        const zip_int64_t n = zip_fread(zf, buf.data(), buf.size());
        if (n < 0) {
            error = zip_file_strerror(zf);
            ok = false;
            break;
        }
        if (n == 0) break;
        const char* p = buf.data();
        zip_int64_t left = n;
        while (left > 0) {
            const ssize_t w = ::write(fd, p, static_cast<std::size_t>(left));
            if (w <= 0) {
                error = "write error on " + target;
                ok = false;
                break;
            }
            p += w;
            left -= w;
        }
        if (!ok) break;
    }
    if (zip_fclose(zf) != 0 && ok) {
        error = "entry does not read whole";
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = "write error on " + target;
        ok = false;
    }
    if (!ok) ::unlink(target.c_str());
    return ok;
}

bool InsideFolder(const fs::path& base, const fs::path& target) {
    const fs::path rel = target.lexically_normal().lexically_relative(base.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

bool ZipHelper::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

bool ZipHelper::CreateZip(const std::string& sourceFilePath, const std::string& destinationZipFilePath) {
    rootPath = sourceFilePath;
    if (rootPath.empty() || rootPath.back() != '/') rootPath += '/';
    int errorCode = 0;
    zip_t* za = zip_open(destinationZipFilePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, errorCode);
        engine::Debug::LogError("ZipHelper: cannot create " + destinationZipFilePath + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    const std::time_t now = static_cast<std::time_t>(engine::WallClock::NowUnixSeconds());
    std::string error;
    bool added = false;
    try {
        added = AddFolder(za, rootPath, now, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!added) {
        zip_discard(za);
        std::error_code ec;
        fs::remove(destinationZipFilePath, ec);
        engine::Debug::LogError("ZipHelper: " + error);
        return false;
    }
    if (zip_get_num_entries(za, 0) == 0) {
        // libzip writes nothing for an archive without entries; an empty zip is 22 bytes.
        zip_discard(za);
        static const unsigned char kEmpty[22] = {0x50, 0x4B, 0x05, 0x06};
        std::FILE* f = std::fopen(destinationZipFilePath.c_str(), "wb");
        const bool ok = f && std::fwrite(kEmpty, 1, sizeof kEmpty, f) == sizeof kEmpty;
        if (f) std::fclose(f);
        return ok;
    }
    if (zip_close(za) != 0) {
        engine::Debug::LogError("ZipHelper: cannot write " + destinationZipFilePath + ": " + zip_strerror(za));
        zip_discard(za);
        return false;
    }
    return true;
}

bool ZipHelper::UnzipFile(const std::string& srcDirPath, const std::string& destDirPath) {
    const fs::path base = fs::path(destDirPath).parent_path();
    std::error_code ec;
    if (!base.empty()) fs::create_directories(base, ec);
    int errorCode = 0;
    zip_t* za = zip_open(srcDirPath.c_str(), ZIP_RDONLY, &errorCode);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, errorCode);
        engine::Debug::LogError("ZipHelper: cannot open " + srcDirPath + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    bool allOk = true;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
        const std::string name = raw ? raw : "";
        const std::string target = destDirPath + name;
        if (!IsSafeEntryName(name) || !InsideFolder(base.empty() ? fs::path(".") : base, fs::path(target))) {
            engine::Debug::LogError("ZipHelper: refused entry \"" + name + "\" of " + srcDirPath);
            allOk = false;
            continue;
        }
        const fs::path folder = fs::path(target).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            continue;
        }
        std::string error;
        if (!ExtractEntry(za, index, target, error)) {
            engine::Debug::LogError("ZipHelper: entry \"" + name + "\" of " + srcDirPath + ": " + error);
            allOk = false;
        }
    }
    zip_discard(za);
    return allOk;
}
