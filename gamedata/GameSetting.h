/*
 * Gives texts, whole numbers and decimals one setter name, chosen by argument type, and a getter
 * each.
 */
#pragma once
// A thin write-and-save wrapper over the preference store. Main thread only.
#include <string>

class GameSetting {
public:
    static void SetConfig(const std::string& name, const std::string& value);
    // The explicit std::string selects the text overload; passing value on unchanged would call
    // this one again without end.
    static void SetConfig(const std::string& name, const char* value) { SetConfig(name, std::string(value)); }
    static void SetConfig(const std::string& name, int value);
    static void SetConfig(const std::string& name, float value);

    static std::string GetConfig(const std::string& name, const std::string& defaultValue);
    static int GetConfig_Int(const std::string& name, int defaultValue);
    static float GetConfig_Float(const std::string& name, float defaultValue);
};
