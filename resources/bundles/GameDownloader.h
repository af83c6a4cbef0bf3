#pragma once
// Brings one resource pack up to the version on a resource server: picks the server
// address, fetches the new resources manifest and main manifest into the pack's cache
// folder, works out the new, changed and gone bundles, fetches the new and changed ones
// into the cache folder, and only when every one is there moves them into the pack's
// folder, installs the two manifests and deletes the gone bundles. A failed attempt leaves
// the installed pack as it was and records what it fetched in "DownloadCache.cfg", so the
// next attempt skips it. A size check only computes the bytes an update would fetch.
// Main thread; the steps run as routines on this component.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/URLVerifier.h"
#include "base/WebRequestDownload.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/scene/Component.h"
#include "resources/bundles/AssetBundleDownloader.h"
#include "resources/bundles/ResourcesManifest.h"
#include "resources/bundles/emErrorCode.h"

// "DownloadCache.cfg": bundles fetched by a failed attempt, with their hashes.
// The server's description of a hot fix; it carries no fields yet.
struct HotfixInfo {};

class DownloadCache {
public:
    struct AssetBundle {
        std::string AssetBundleName;
        std::string Hash;
    };
    struct DownloadCacheData {
        std::map<std::string, AssetBundle> AssetBundles;
    };
    DownloadCacheData Data;

    bool Load(const std::string& file);
    bool Save(const std::string& file) const;
    bool HasData() const { return !Data.AssetBundles.empty(); }
};

class GameDownloader : public engine::Component {
public:
    enum class emState {
        None = 0,
        VerifyURL = 1,
        DownloadManifeset = 2,
        DownloadAssetBundle = 3,
        CopyCacheFile = 4,
        Dispose = 5,
        Completed = 6,
        Failed = 7,
        Cancel = 8,
        Abort = 9,
        Max = 10,
    };

    std::function<void(GameDownloader&)> OnUpdate;
    std::function<void(GameDownloader&)> OnDone;
    std::function<void(GameDownloader&, emErrorCode, const std::string&)> OnError;

    bool IsDone = false;
    bool IsDownload = false;
    emErrorCode ErrorCode = emErrorCode::None;
    emState CurrentState = emState::None;
    float CurrentStateCompleteValue = 0;
    float CurrentStateTotalValue = 0;
    std::int64_t TotalSize = 0;
    std::string GamePackName;

    bool IsFailed() const { return ErrorCode != emErrorCode::None; }
    float CurrentStateProgress() const;
    float CurrentProgress() const;

    bool StartDownload(std::vector<std::string> urlGroup, const std::string& pack);
    bool StartCheckDownloadSize(std::vector<std::string> urlGroup, const std::string& pack);
    void CancelDownload();
    void AbortDownload();
    void Reset();

    // The bundles to fetch and to delete; both empty when a manifest is missing.
    static void CompareAssetBundleDifference(const engine::AssetBundleManifest* oldMain, const engine::AssetBundleManifest* newMain,
                                             const ResourcesManifest* oldRes, const ResourcesManifest* newRes,
                                             const std::string& pack, const std::string& cacheFile, std::vector<std::string>& download,
                                             std::vector<std::string>& remove, std::vector<std::string>* skipped = nullptr);

    // Where fetched bundles wait until the update installs them.
    static std::string StagingFolder(const std::string& pack);

    void Awake() override { Reset(); }
    void OnDestroy() override;

private:
    engine::Routine DownloadSequence();
    engine::Routine CheckSizeSequence();
    engine::Routine VerifyStep();
    engine::Routine ManifestStep();
    engine::Routine BundleStep();
    engine::Routine SizeStep();
    engine::Routine CopyStep();
    engine::Routine DisposeStep();
    void End();
    void Stop(emState state, bool cancel);
    // Stops the running sequence and its transfers.
    void StopWork(bool cancel);
    void Error(emErrorCode code, const std::string& message);
    void UpdateState(emState state);
    void UpdateCompleteValue(float current, float total);
    void Done();
    bool BeginTask(std::vector<std::string> urlGroup, const std::string& pack);
    // The download list of a pack without installed manifests (or for a size check).
    bool LoadNewManifests();
    void SaveDownloadCacheData();

    std::vector<std::string> url_group_;
    std::string current_url_;
    std::unique_ptr<URLVerifier> verifier_;
    std::unique_ptr<AssetBundleDownloader> ab_download_;
    std::unique_ptr<WebRequestDownload> file_download_;
    std::string DOWNLOADCACHE_FILE_PATH;
    std::shared_ptr<engine::AssetBundleManifest> newMain_;
    std::shared_ptr<ResourcesManifest> newRes_;
    std::vector<std::string> download_;
    std::vector<std::string> install_;  // download_ plus what an earlier attempt fetched
    std::vector<std::string> remove_;
    engine::RoutineHandle sequence_;
};
