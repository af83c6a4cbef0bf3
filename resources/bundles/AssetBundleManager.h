#pragma once
// The main app's bundle manager: the pack "mainapp".
#include "resources/bundles/AssetBundleBaseGameManager.h"

class AssetBundleManager : public AssetBundleBaseGameManager<AssetBundleManager> {
public:
    void Launch() override;
    // Launches again when ready or failed; false (and nothing done) while unlaunched or
    // launching.
    bool Relaunch();
    // Deletes the writable pack folders once per app version when the settings ask for it.
    void ClearErrorCache();
};
