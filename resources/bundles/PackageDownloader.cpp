/*
 * Runs one task as a chain of routines: StartDownload resets the component and starts Sequence,
 * which awaits VerifyStep to settle current_url_ and then BundleStep to find and fetch the missing
 * bundles. A failure travels through ErrorCode: Error records and logs it, a later step returns at
 * once, and Sequence still reaches Done. Cancel and abort stop the routines instead and call Done
 * themselves.
 */
#include "resources/bundles/PackageDownloader.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "resources/bundles/AssetBundleCommon.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/DownloadSteps.h"

ENGINE_REGISTER_COMPONENT(PackageDownloader, engine::Component) {}

using assetbundle::Common;

bool PackageDownloader::StartDownload(std::vector<std::string> urlGroup, std::optional<std::vector<std::string>> packages) {
    AssetBundleManager* main = AssetBundleManager::Instance();
    if (!main || !main->IsReady) return false;
    // A task under way blocks a new one; a completed, failed, cancelled or aborted one has IsDone
    // set and may be followed by another.
    if (!IsDone && CurrentState != emState::None) return false;
    Reset();
    url_group_ = std::move(urlGroup);
    packages_name_ = std::move(packages);
    StartCoroutine(Sequence());
    return true;
}

// Fires no events, unlike Stop, and leaves the listeners subscribed.
void PackageDownloader::Reset() {
    // A reset downloader runs nothing: a sequence still running would share its state.
    StopAllCoroutines();
    if (verifier_) verifier_->Abort();
    verifier_.reset();
    if (ab_download_) ab_download_->Cancel();
    ab_download_.reset();
    IsDone = false;
    ErrorCode = emErrorCode::None;
    CurrentState = emState::None;
    CurrentStateCompleteValue = 0;
    CurrentStateTotalValue = 0;
    // VerifyStep reads an empty address as failure, so the previous task's address must not
    // remain.
    current_url_.clear();
}

void PackageDownloader::CancelDownload() { Stop(emState::Cancel, true); }
void PackageDownloader::AbortDownload() { Stop(emState::Abort, false); }

// The routines stop before the objects they use are released. ErrorCode is left alone, so IsFailed
// can be false when OnDone fires after a cancel; CurrentState tells the difference.
void PackageDownloader::Stop(emState state, bool cancel) {
    StopAllCoroutines();
    if (verifier_) verifier_->Abort();
    verifier_.reset();
    if (ab_download_) {
        if (cancel) ab_download_->Cancel();
        else ab_download_->Abort();
    }
    ab_download_.reset();
    UpdateState(state);
    Done();
}

void PackageDownloader::OnDestroy() {
    if (ab_download_) ab_download_->Abort();
    ab_download_.reset();
    verifier_.reset();
}

void PackageDownloader::UpdateState(emState state) {
    CurrentState = state;
    OnUpdate.Invoke(*this);
}

void PackageDownloader::UpdateCompleteValue(float current, float total) {
    CurrentStateCompleteValue = current;
    CurrentStateTotalValue = total;
    OnUpdate.Invoke(*this);
}

void PackageDownloader::Done() {
    IsDone = true;
    OnDone.Invoke(*this);
}

void PackageDownloader::Error(emErrorCode code, const std::string& message) {
    ErrorCode = code;
    engine::Debug::LogError(std::string(emErrorCodeName(code)) + (message.empty() ? "" : " - " + message));
}

engine::Routine PackageDownloader::Sequence() {
    UpdateState(emState::VerifyURL);
    co_await VerifyStep();
    UpdateState(emState::DownloadAssetBundle);
    co_await BundleStep();
    UpdateState(IsFailed() ? emState::Failed : emState::Completed);
    Done();
}

engine::Routine PackageDownloader::VerifyStep() {
    if (IsFailed()) co_return;
    UpdateCompleteValue(0, 1);
    // Rewrites the addresses in place; StartDownload supplies a fresh list for each task, so none
    // is converted twice.
    for (auto& url : url_group_) url = Common::CalcAssetBundleDownloadURL(url);
    co_await DownloadSteps::VerifyURL(url_group_, verifier_, current_url_);
    if (current_url_.empty()) {
        Error(emErrorCode::InvalidURL, "");
        co_return;
    }
    verifier_.reset();
    UpdateCompleteValue(1, 1);
}

engine::Routine PackageDownloader::BundleStep() {
    if (IsFailed()) co_return;
    // The total stays 0 until the transfer reports, so a listener working out a percentage must
    // allow for it.
    UpdateCompleteValue(0, 0);
    // An absent list fails even when no bundle is missing; an empty one is refused only after that
    // check.
    if (!packages_name_) {
        Error(emErrorCode::InvalidPackageName, "");
        co_return;
    }
    auto mainManifest = Common::LoadMainManifest("mainapp");
    if (!mainManifest) {
        // Without the installed bundle list nothing can be said to be missing or complete.
        Error(emErrorCode::LoadMainManifestFailed, "mainapp Can't load MainManifest file!");
        co_return;
    }
    std::vector<std::string> missing;
    for (const std::string& name : mainManifest->GetAllAssetBundles()) {
        std::error_code ec;
        // Only existence counts, not the content. The error_code overload does not throw, and a
        // path that cannot be queried counts as missing.
        if (!std::filesystem::exists(Common::GetFileFullName(name, "mainapp"), ec)) missing.push_back(name);
    }
    // Nothing to fetch is a success: ErrorCode stays None and Sequence ends in Completed.
    if (missing.empty()) co_return;
    // The emptiness test must come first, since front() on an empty vector is undefined. Only the
    // first name is used, as the last part of the path given to Start.
    if (packages_name_->empty() || !Common::IsSafeName(packages_name_->front(), "package")) {
        Error(emErrorCode::InvalidPackageName, "");
        co_return;
    }
    ab_download_ = std::make_unique<AssetBundleDownloader>(current_url_, 1);
    ab_download_->SetTimeoutMs(timeoutMs_);
    ab_download_->Start(Common::PATH() + "/" + packages_name_->front(), missing, Common::LoadResourcesManifest("mainapp"));
    // A named local lives in this routine's frame across the co_await, so it outlasts the wait.
    const std::function<void(float, float)> report = [this](float done, float total) { UpdateCompleteValue(done, total); };
    co_await DownloadSteps::WaitForBundles(*ab_download_, report);
    if (ab_download_->IsFailed()) {
        Error(emErrorCode::DownloadAssetBundleFailed, "");
        co_return;
    }
    ab_download_.reset();
    co_await engine::NextFrame{};
}
