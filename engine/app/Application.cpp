/*
 * Keeps the facts about the running process in one AppState that the static getters and setters
 * share through State(). Folder paths are worked out on request: the path that was set, else an
 * XDG or packaged default, and UseFolder creates the persistent and cache folders on the way. A
 * mutex guards the folder fields, while the quit, focus and pause flags and the reachability are
 * atomics. Version, identifier, language, platform and last URL are plain fields outside both
 * schemes.
 */
#include "engine/app/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/app/LocaleLanguage.h"
#include "engine/core/Log.h"

#ifndef MV_PROJECT_VERSION
// Applies only when the build does not define the version itself.
#define MV_PROJECT_VERSION "1.0.0"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// A folder that is created the first time someone asks for it after it was set.
struct Folder {
    std::optional<fs::path> path;  // unset: the XDG default
    // Cleared when the path changes, so the next request creates the new folder. It stays false
    // after a failed creation, so the next request tries again.
    bool created = false;
};

struct AppState {
    std::string version = MV_PROJECT_VERSION;
    std::string identifier;
    std::string productName = "app";
    std::optional<SystemLanguage> language;  // read from the environment on first use
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // A fixed starting value: nothing here probes the network, so it changes only through
    // SetInternetReachability.
    std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    std::atomic<bool> quitRequested{false};
    std::atomic<bool> focused{true};
    std::atomic<bool> paused{false};
    std::string lastURL;

    // Folders may be asked for from worker threads (downloads write into them).
    std::mutex folderMutex;
    Folder persistent;
    Folder cache;
    std::optional<fs::path> streaming;
    std::optional<fs::path> data;  // unset: the packaged assets folder
};

// Built on the first call, which C++ runs once even when threads race for it, so static
// initialisers in other sources can use it too.
AppState& State() {
    static AppState state;
    return state;
}

// An empty variable counts as unset: LC_ALL="" falls through to LC_MESSAGES, and HOME="" to the
// temporary folder. The pointer belongs to the environment and may dangle after a later setenv.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path HomeDir() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    return fs::temp_directory_path();
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
fs::path XdgDir(const char* variable, const char* homeRelative) {
    // A relative value is ignored: XDG_DATA_HOME=data with HOME=/home/u still gives
    // /home/u/.local/share.
    if (const char* value = NonEmptyEnv(variable)) {
        fs::path p(value);
        if (p.is_absolute()) return p;
    }
    return HomeDir() / homeRelative;
}

// The caller must hold folderMutex. The path is returned even when it could not be created, so
// callers still have to handle failing file access; the error is logged on each request until
// creation succeeds. A folder that already exists is no error.
fs::path UseFolder(Folder& folder, const fs::path& fallback) {
    fs::path p = folder.path ? *folder.path : fallback;
    if (!folder.created) {
        std::error_code ec;
        fs::create_directories(p, ec);
        if (ec) {
            Debug::LogError("Application: cannot create folder " + p.string() + ": " + ec.message());
        } else {
            folder.created = true;
        }
    }
    return p;
}

// An empty path goes back to the default folder.
void SetFolder(Folder& folder, const fs::path& p) {
    if (p.empty()) folder.path.reset();
    else folder.path = p;
    // Setting a path touches no disk; UseFolder creates the folder when it is next asked for.
    folder.created = false;
}

// FNV-1a, 64 bits: stable across runs and builds, and it does not expose the machine id itself.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        // XOR before multiply is what makes this FNV-1a. Swapping the two steps, or reading the
        // bytes as signed char, would change ids that were already handed out. The multiplication
        // is meant to wrap at 64 bits.
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks only ends here, since substr would throw for npos. deviceUniqueIdentifier
    // takes the empty result as "nothing found".
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic: return "Arabic";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Indonesian: return "Indonesian";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Turkish: return "Turkish";
        case SystemLanguage::Vietnamese: return "Vietnamese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::Unknown: return "Unknown";
    }
    // Reached only by a value cast from outside the enumerators. The switch has no default, so
    // compilers can warn about an enumerator that is not listed.
    return "Unknown";
}

const std::string& Application::version() { return State().version; }
void Application::SetVersion(const std::string& v) { State().version = v; }
const std::string& Application::identifier() { return State().identifier; }
void Application::SetIdentifier(const std::string& id) { State().identifier = id; }

const std::string& Application::productName() { return State().productName; }
void Application::SetProductName(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    s.productName = name;
    // The default folders move with the name; create them again under it.
    if (!s.persistent.path) s.persistent.created = false;
    if (!s.cache.path) s.cache.created = false;
}

SystemLanguage Application::systemLanguage() {
    auto& s = State();
    // The result is cached, Unknown included, so later changes to the environment have no effect;
    // SetSystemLanguage replaces it.
    if (!s.language) {
        // POSIX precedence: LC_ALL, then LC_MESSAGES, then LANG.
        const char* locale = NonEmptyEnv("LC_ALL");
        if (!locale) locale = NonEmptyEnv("LC_MESSAGES");
        if (!locale) locale = NonEmptyEnv("LANG");
        s.language = locale ? LanguageFromLocale(locale) : SystemLanguage::Unknown;
    }
    return *s.language;
}
void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::isMobilePlatform() {
    const auto p = State().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

NetworkReachability Application::internetReachability() { return State().reachability.load(); }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability.store(reachability); }

fs::path Application::persistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    // With HOME=/home/u, XDG_DATA_HOME unset and the product name "app", the default is
    // /home/u/.local/share/app. The default is computed on each call, even when a set path wins.
    return UseFolder(s.persistent, XdgDir("XDG_DATA_HOME", ".local/share") / s.productName);
}

fs::path Application::temporaryCachePath() {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    return UseFolder(s.cache, XdgDir("XDG_CACHE_HOME", ".cache") / s.productName);
}

fs::path Application::streamingAssetsPath() {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    // Returned without being created or checked for existence. MV_ASSETS_DIR must be a string
    // literal, as the two texts are joined at compile time.
    return s.streaming ? *s.streaming : fs::path(MV_ASSETS_DIR "/StreamingAssets");
}

fs::path Application::dataPath() {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    return s.data ? *s.data : fs::path(MV_ASSETS_DIR);
}

void Application::SetDataPath(const fs::path& p) {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    if (p.empty()) s.data.reset();
    else s.data = p;
}

void Application::SetPersistentDataPath(const fs::path& p) {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    SetFolder(s.persistent, p);
}

void Application::SetStreamingAssetsPath(const fs::path& p) {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    s.streaming = p;
}

void Application::SetTemporaryCachePath(const fs::path& p) {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    SetFolder(s.cache, p);
}

void Application::SetDataDir(const fs::path& dir) {
    auto& s = State();
    std::lock_guard lock(s.folderMutex);
    // Both folders change under one lock, so no request runs between the two. The product name is
    // not added: "/tmp/t" gives "/tmp/t/data" and "/tmp/t/cache".
    SetFolder(s.persistent, dir / "data");
    SetFolder(s.cache, dir / "cache");
}

// Only raises a flag. Whoever polls isQuitRequested does the stopping, and the flag stays up until
// ClearQuitRequest.
void Application::Quit() { State().quitRequested.store(true); }
bool Application::isQuitRequested() { return State().quitRequested.load(); }
void Application::ClearQuitRequest() { State().quitRequested.store(false); }

// Starts no browser: the address is logged and kept for lastOpenedURL, which holds just the latest
// one.
void Application::OpenURL(const std::string& url) {
    State().lastURL = url;
    Debug::Log("Application.OpenURL: " + url);
}
const std::string& Application::lastOpenedURL() { return State().lastURL; }

bool Application::isFocused() { return State().focused.load(); }
bool Application::isPaused() { return State().paused.load(); }
void Application::SetFocused(bool focused) { State().focused.store(focused); }
void Application::SetPaused(bool paused) { State().paused.store(paused); }

std::string Application::deviceUniqueIdentifier() {
    // The initialiser of the static runs once, on the first call; later calls copy the stored
    // text.
    static const std::string id = [] {
        std::string source;
        for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            std::ifstream in(file);
            // A file that is absent or has a blank first line leaves source empty, and the loop
            // goes on to the next one. The host name is used only when both give nothing.
            if (in && std::getline(in, source)) source = Trim(source);
            if (!source.empty()) break;
        }
        if (source.empty()) {
            // gethostname may cut a long name without terminating it. It is offered one byte less
            // than the zeroed buffer, so the last byte always ends the text.
            char host[256] = {};
            if (gethostname(host, sizeof host - 1) == 0) source = host;
        }
        // 64 bits are 16 hex digits, plus the terminator. The zero padding keeps the id at 16
        // characters for small hashes too.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(source)));
        return std::string(hex);
    }();
    return id;
}

std::string Application::deviceModel() { return "PC"; }

std::string Application::operatingSystem() {
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

}  // namespace engine
