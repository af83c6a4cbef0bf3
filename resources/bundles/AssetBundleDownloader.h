#pragma once
// Fetches a list of bundles of one pack from one base address into one folder, through a
// small pool of resumable transfers, and unpacks compressed bundles ("<name>.7z").
//
// Threads: Start, Abort and Cancel run on the owner's (main) thread; the transfers' callbacks
// run on pool threads. Every list and counter sits behind lock_obj_; the flags and byte
// counters that the owner polls once a frame are atomic as well. Lock order: a transfer's
// lock, then lock_obj_. A transfer is never started while lock_obj_ is held, and a callback
// starts only its own transfer or idle ones, so no two threads wait on each other.
//
// Every name ends exactly once: in the completed list or in the failed list, and the
// downloader is done when nothing is pending.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/WebRequestDownload.h"
#include "resources/bundles/ResourcesManifest.h"
#include "resources/bundles/emErrorCode.h"

class AssetBundleDownloader {
public:
    static constexpr int CONCURRENCE_DOWNLOAD_NUMBER = 1;

    // Sets the process-wide limit of HTTP connections per server to connectionLimit.
    AssetBundleDownloader(std::string url, int connectionLimit);
    ~AssetBundleDownloader();
    AssetBundleDownloader(const AssetBundleDownloader&) = delete;
    AssetBundleDownloader& operator=(const AssetBundleDownloader&) = delete;

    // False (done, ParameterError) without a manifest. Aborts what runs first.
    bool Start(const std::string& root, std::vector<std::string> names, std::shared_ptr<const ResourcesManifest> manifest);
    void Abort();
    void Cancel();

    const std::string& URL() const { return url_; }
    std::string Root() const;
    bool IsDone() const { return isDone_.load(); }
    emErrorCode ErrorCode() const { return errorCode_.load(); }
    bool IsFailed() const { return ErrorCode() != emErrorCode::None; }
    std::int64_t CompletedSize() const { return completedSize_.load(); }
    std::int64_t TotalSize() const { return totalSize_.load(); }
    std::vector<std::string> ImcompleteDownloads() const;
    std::vector<std::string> CompleteDownloads() const;
    std::vector<std::string> FailedDownloads() const;

    // Time-out of each transfer (WebRequestDownload::TIMEOUT_TIME by default).
    void SetTimeoutMs(int milliseconds) { timeoutMs_ = milliseconds; }

private:
    struct Slot {
        std::unique_ptr<WebRequestDownload> download;
        bool busy = false;  // assigned a file and not yet handled its end
        std::string fileName;
    };
    struct Assignment {
        WebRequestDownload* download;
        std::string fileName;
        std::int64_t size;
    };

    // Under lock_obj_: gives pending names to idle transfers, marking them busy.
    std::vector<Assignment> AssignLocked();
    void Launch(const std::vector<Assignment>& work);
    void UpdateStateLocked();
    void OnProgress(WebRequestDownload& d, std::int64_t bytes);
    void OnError(WebRequestDownload& d);
    void Finished(WebRequestDownload& d, bool ok);
    static std::string BundleNameOf(const std::string& fileName);

    const std::string url_;
    const int connectionLimit_;
    std::atomic<int> timeoutMs_{WebRequestDownload::TIMEOUT_TIME};

    mutable std::mutex lock_obj_;
    std::string root_;
    std::vector<std::string> pending_;
    std::vector<std::string> completed_;
    std::vector<std::string> failed_;
    std::shared_ptr<const ResourcesManifest> resources_manifest_;
    std::vector<std::unique_ptr<Slot>> downloads_;
    std::uint64_t generation_ = 0;  // bumps on each Start; callbacks of older runs are ignored

    std::atomic<bool> isDone_{false};
    std::atomic<emErrorCode> errorCode_{emErrorCode::None};
    std::atomic<std::int64_t> completedSize_{0};
    std::atomic<std::int64_t> totalSize_{0};
};
