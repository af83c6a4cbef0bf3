/*
 * Binds the generic asset reader to SettingAsset by supplying the two resource names, one of them
 * for sub-games, and adds no state.
 */
#pragma once
// The reader of the app's SettingAsset: SettingReader::ScriptableObject()->Language.
#include <string>

#include "base/IScriptableObjectReader.h"
#include "base/SettingAsset.h"

class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
public:
    std::string ScriptableObjectAssetNameInResources() override { return "SettingAsset"; }
    std::string SubGameScriptableObjectAssetNameInResources() override { return "SubGameSettingAsset"; }
};
