/*
 * Stores single settings in PlayerPrefs and saves after each write, so changing three settings
 * costs three saves. Reads go straight to the store with the caller's default.
 */
#include "gamedata/GameSetting.h"

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

// The save covers the whole store, so keys written earlier elsewhere and not yet saved go with it.
void GameSetting::SetConfig(const std::string& name, const std::string& value) {
    PlayerPrefs::SetString(name, value);
    PlayerPrefs::Save();
}

void GameSetting::SetConfig(const std::string& name, int value) {
    PlayerPrefs::SetInt(name, value);
    PlayerPrefs::Save();
}

void GameSetting::SetConfig(const std::string& name, float value) {
    PlayerPrefs::SetFloat(name, value);
    PlayerPrefs::Save();
}

std::string GameSetting::GetConfig(const std::string& name, const std::string& defaultValue) {
    return PlayerPrefs::GetString(name, defaultValue);
}

int GameSetting::GetConfig_Int(const std::string& name, int defaultValue) {
    return PlayerPrefs::GetInt(name, defaultValue);
}

float GameSetting::GetConfig_Float(const std::string& name, float defaultValue) {
    return PlayerPrefs::GetFloat(name, defaultValue);
}
