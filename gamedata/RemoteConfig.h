#pragma once
// Remote-configuration values: the platform side stores each one as the text preference
// "rmtcfg_<id>" and sets the int "rmtcfg_inited" to 1 once it has; ids it has not stored
// fall back to the packaged defaults in the streaming asset "store/remoteconfig.plist"
// (an array of dictionaries with the text entries "ConfigId" and "DefaultValue").
// Main thread only.
#include <map>
#include <optional>
#include <string>

class RemoteConfig {
public:
    // Packaged defaults by id; empty until first needed, and read only once even when the
    // file is missing or unreadable.
    static inline std::optional<std::map<std::string, std::string>> defaultValueDict;
    static inline const std::string localConfigFile = "store/remoteconfig.plist";
    static inline const std::string prefPrefix = "rmtcfg_";
    static inline const std::string remoteConfigInitKey = "rmtcfg_inited";

    static bool IsInited();
    // The stored remote text when not empty, else the packaged default, else none.
    static std::optional<std::string> GetRemoteConfigValue(const std::string& key);
    // 0 when there is no value. A value that is not a whole number (a decimal number for
    // the float form) is logged and passed over for the next source.
    static int GetRemoteConfigIntValue(const std::string& key);
    // The same, but none when no source holds a whole number.
    static std::optional<int> TryGetRemoteConfigIntValue(const std::string& key);
    static float GetRemoteConfigFloatValue(const std::string& key);
    static void ReadLocalConfigInfo();

    // Parses the defaults file's text into the map; false when it is not such a list.
    static bool ParseDefaults(const std::string& plistText, std::map<std::string, std::string>& out);
};
