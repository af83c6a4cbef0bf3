#pragma once
// The bundle manager of one sub-game pack at a time, switched by relaunching it with
// another pack name.
#include "resources/bundles/AssetBundleBaseGameManager.h"

class AssetBundleSubGameManager : public AssetBundleBaseGameManager<AssetBundleSubGameManager> {
public:
    bool Relaunch(const std::string& pack, bool isSkipAssetBundle);
    // Closes every open bundle (handles kept elsewhere then answer nothing) and launches
    // the pack.
    void Launch(const std::string& pack, bool isSkipAssetBundle);
    Bundle LoadAssetBundle(const std::string& bundle) override;
    using AssetBundleBaseGameManager<AssetBundleSubGameManager>::LoadAssetBundle;
};

// The main-app manager has mainAsset and the sub-game manager does not have asset.
bool ShouldFallbackFromMain(const std::string& mainAsset, const std::string& asset);
