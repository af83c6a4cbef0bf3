/*
 * Maps target names to functions that each feed one block of raw bytes to a parser or loader. A
 * caller runs Prepare once, looks a target up by name and passes it inputs one after another.
 * Loaders that read from disk get the bytes through a file in a shared scratch directory, and
 * those that leave files or objects behind clear them, so that one input does not influence the
 * next.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <fstream>
#include <map>
#include <memory>
#include <string_view>

#include "base/CryptUtils.h"
#include "base/FileHelper.h"
#include "base/ZipHelper.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/Resources.h"
#include "gamedata/RemoteConfig.h"
#include "native/QZNative.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Empty until Prepare sets it; until then the scratch files would land in the working directory.
fs::path gScratch;

// Only a view of the caller's bytes, with no terminating zero, so targets that need a string make
// a copy.
std::string_view Text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The stream is a temporary, so the file is flushed and closed before the path is returned and can
// be opened at once. Truncation keeps the tail of a longer earlier input out of a shorter one. The
// name may include directories, but they must already exist.
fs::path WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path file = gScratch / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

void Plist(const std::uint8_t* data, std::size_t size) {
    // The same bytes go through both plist readers, each of which has its own entry point.
    FileHelper::ParsePlist(Text(data, size));
    std::map<std::string, std::string> defaults;
    RemoteConfig::ParseDefaults(std::string(Text(data, size)), defaults);
}

void BridgeMessage(const std::uint8_t* data, std::size_t size) {
    TARVI::QZNative::Instance()->Native_Callback(std::string(Text(data, size)));
}

void Zip(const std::uint8_t* data, std::size_t size) {
    const fs::path zip = WriteScratch("in.zip", data, size);
    const fs::path out = gScratch / "unzipped";
    ZipHelper::UnzipFile(zip.string(), out.string() + "/", 1 << 20);
    // With an error code, a failed removal is ignored instead of throwing.
    std::error_code ec;
    fs::remove_all(out, ec);
}

void Lzma(const std::uint8_t* data, std::size_t size) {
    const fs::path in = WriteScratch("in.7z", data, size);
    CryptUtils::DecompressFileLZMA(in.string(), (gScratch / "out.bin").string());
}

void Scene(const std::uint8_t* data, std::size_t size) {
    WriteScratch("Resources/Scenes/Fuzz.json", data, size);
    // Each input has the same scene name, so a cached copy from the last run would hide the bytes
    // just written.
    engine::Resources::ClearCache();
    engine::Content::LoadSceneObjects("Fuzz");
    // Discards the objects that were loaded, so the next input starts from an empty engine.
    engine::Engine::Shutdown();
}

void Audio(const std::uint8_t* data, std::size_t size) {
    // The same bytes are tried under both extensions, whatever format they really have.
    for (const char* name : {"clip.wav", "clip.ogg"}) {
        const fs::path file = WriteScratch(name, data, size);
        engine::AudioClip::LoadFile(file, "clip");
    }
}

}  // namespace

const std::vector<Target>& Targets() {
    // Built on the first call and never changed afterwards, so pointers returned by FindTarget
    // stay valid for the rest of the run.
    static const std::vector<Target> targets = {
        {"plist", Plist}, {"bridge", BridgeMessage}, {"zip", Zip}, {"lzma", Lzma}, {"scene", Scene}, {"audio", Audio},
    };
    return targets;
}

// Needs an exact match and returns null for an unknown name, which the caller must check.
const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

void Prepare(const fs::path& scratch) {
    gScratch = scratch;
    // Creates the scratch directory and its missing parents too, and accepts ones that exist. The
    // scene target writes into this folder, and opening its file would fail without it.
    fs::create_directories(scratch / "Resources" / "Scenes");
    // Marks the calling thread, so Prepare belongs on the thread that will run the targets.
    engine::Engine::MarkMainThread();
    engine::Debug::SetEcho(false);
    engine::Application::SetDataDir(scratch / "data");
    engine::Resources::SetRoot(scratch / "Resources");
    platform::Platform::Install(std::make_shared<platform::FakePlatform>());
}

}  // namespace fuzz
