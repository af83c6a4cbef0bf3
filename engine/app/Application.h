#pragma once
// Facts about the running application and its folders. The folders have XDG defaults
// and are set by the command line or by tests.
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8, WebGLPlayer = 17, LinuxEditor = 16 };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The subset of languages the game distinguishes; values as the engine numbers them.
enum class SystemLanguage {
    Chinese = 6, English = 10, French = 14, German = 15, Indonesian = 20, Italian = 21, Japanese = 22,
    Korean = 23, Portuguese = 28, Russian = 30, Spanish = 34, Thai = 36, Turkish = 37, Vietnamese = 39,
    ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42, Arabic = 1
};
const char* SystemLanguageName(SystemLanguage language);

class Application {
public:
    static const std::string& version();
    static void SetVersion(const std::string& v);
    static const std::string& identifier();
    static void SetIdentifier(const std::string& id);
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();
    static bool isEditor() { return false; }

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Folders; created on first use. Setting an empty path goes back to the default.
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path streamingAssetsPath();
    static std::filesystem::path temporaryCachePath();
    static std::filesystem::path dataPath();
    static void SetPersistentDataPath(const std::filesystem::path& p);
    static void SetStreamingAssetsPath(const std::filesystem::path& p);
    static void SetTemporaryCachePath(const std::filesystem::path& p);
    // The application's own folder (the packaged assets unless set; an empty path goes back).
    static void SetDataPath(const std::filesystem::path& p);
    // Points every folder under one data folder (the --data-dir flag, and tests).
    static void SetDataDir(const std::filesystem::path& dir);
    // The folder name under the XDG data and cache folders; the application sets it
    // before the folders are first used.
    static const std::string& productName();
    static void SetProductName(const std::string& name);

    static void Quit();
    static bool isQuitRequested();
    static void ClearQuitRequest();
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();

    static bool isFocused();
    static bool isPaused();
    // Set by the frame loop when it delivers focus and pause events.
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);

    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static std::string operatingSystem();
};

}  // namespace engine
