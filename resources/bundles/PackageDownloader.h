#pragma once
// Fetches every bundle of the main app's installed main manifest that is missing from the
// main app's folder: it picks a server address, then hands the missing bundles to a bundle
// downloader and reports progress in bytes. Add it to an object once the main bundle
// manager is ready, call StartDownload with the server addresses and the package names,
// and read IsFailed and ErrorCode when OnDone fires. Main thread; the steps run as
// routines on this component, while the transfers run on the worker pool.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/URLVerifier.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "resources/bundles/AssetBundleDownloader.h"
#include "resources/bundles/emErrorCode.h"

class PackageDownloader : public engine::Component {
public:
    enum class emState {
        None = 0,
        VerifyURL = 1,
        DownloadAssetBundle = 2,
        Completed = 3,
        Failed = 4,
        Cancel = 5,
        Abort = 6,
        Max = 7,  // bound; never set
    };

    engine::Event<PackageDownloader&> OnUpdate;
    engine::Event<PackageDownloader&> OnDone;

    bool IsDone = false;
    emErrorCode ErrorCode = emErrorCode::None;
    emState CurrentState = emState::None;
    // Progress inside the current step: steps while verifying, bytes while fetching.
    float CurrentStateCompleteValue = 0;
    float CurrentStateTotalValue = 0;

    bool IsFailed() const { return ErrorCode != emErrorCode::None; }

    // False while the main bundle manager is not ready or a task runs; packages absent
    // (nullopt) or empty fail the task once bundles are missing.
    bool StartDownload(std::vector<std::string> urlGroup, std::optional<std::vector<std::string>> packages);
    void CancelDownload();
    void AbortDownload();
    void Reset();
    // Time-out of each bundle transfer (WebRequestDownload::TIMEOUT_TIME by default).
    void SetTimeoutMs(int milliseconds) { timeoutMs_ = milliseconds; }

    void UpdateState(emState state);
    void UpdateCompleteValue(float current, float total);
    void Done();

    void Awake() override { Reset(); }
    void OnDestroy() override;

private:
    engine::Routine Sequence();
    engine::Routine VerifyStep();
    engine::Routine BundleStep();
    void Stop(emState state, bool cancel);
    void Error(emErrorCode code, const std::string& message);

    std::vector<std::string> url_group_;
    std::string current_url_;
    std::optional<std::vector<std::string>> packages_name_;
    std::unique_ptr<URLVerifier> verifier_;
    std::unique_ptr<AssetBundleDownloader> ab_download_;
    int timeoutMs_ = WebRequestDownload::TIMEOUT_TIME;
};
