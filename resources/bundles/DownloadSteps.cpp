/*
 * Both routines poll a worker once a frame, so the main thread goes on while an address is chosen
 * or bundles arrive. Objects passed by reference must outlive the wait.
 */
#include "resources/bundles/DownloadSteps.h"

engine::Routine DownloadSteps::VerifyURL(std::vector<std::string> group, std::unique_ptr<URLVerifier>& verifier, std::string& chosen) {
    verifier = std::make_unique<URLVerifier>(std::move(group));
    verifier->Start();
    while (!verifier->IsDone()) co_await engine::NextFrame{};
    chosen = verifier->URL().value_or("");
}

engine::Routine DownloadSteps::WaitForBundles(AssetBundleDownloader& downloader, std::function<void(float, float)> report) {
    while (!downloader.IsDone()) {
        report(static_cast<float>(downloader.CompletedSize()), static_cast<float>(downloader.TotalSize()));
        co_await engine::NextFrame{};
    }
}
