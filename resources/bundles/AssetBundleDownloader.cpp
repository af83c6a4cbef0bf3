/*
 * Downloads a list of bundles over a limited number of reusable transfer slots, unpacking
 * compressed ones as they arrive. Start fills pending_ and AssignLocked pairs its names with idle
 * slots; Launch starts those transfers, and each one that ends goes to Finished, which frees its
 * slot and assigns more work until pending_ is empty. lock_obj_ guards the shared lists, while
 * transfers are started and stopped outside it because their callbacks take it. generation_ marks
 * the current run, so that late reports from an earlier one are dropped.
 */
#include "resources/bundles/AssetBundleDownloader.h"

#include <algorithm>
#include <filesystem>

#include "base/Compress.h"
#include "engine/core/Log.h"
#include "engine/network/HostConnectionLimit.h"
#include "resources/bundles/AssetBundleCommon.h"

// The limit is raised to at least 1, because with 0 no slot could be created and pending names
// would wait forever.
AssetBundleDownloader::AssetBundleDownloader(std::string url, int connectionLimit)
    : url_(std::move(url)), connectionLimit_(std::max(1, connectionLimit)) {
    engine::HostConnectionLimit::SetDefaultConnectionLimit(connectionLimit_);
}

AssetBundleDownloader::~AssetBundleDownloader() {
    {
        std::lock_guard lock(lock_obj_);
        // The callbacks hold a raw this pointer; the new generation makes them return before they
        // touch the run's state.
        ++generation_;
    }
    Abort();
    // The transfers wait for their pool tasks in their destructors, outside lock_obj_.
    std::vector<std::unique_ptr<Slot>> slots;
    {
        std::lock_guard lock(lock_obj_);
        // The slots are moved out under the lock but destroyed after it is released. Destroying
        // them under it could deadlock, as a transfer would wait for a task whose callback is
        // itself waiting for the lock.
        slots.swap(downloads_);
    }
}

std::string AssetBundleDownloader::BundleNameOf(const std::string& fileName) {
    return fileName.find(Compress::EXTENSION) != std::string::npos ? Compress::GetDefaultFileName(fileName) : fileName;
}

bool AssetBundleDownloader::Start(const std::string& root, std::vector<std::string> names,
                                  std::shared_ptr<const ResourcesManifest> manifest) {
    {
        // Reports of the run being aborted are ignored from here on.
        std::lock_guard lock(lock_obj_);
        ++generation_;
    }
    Abort();
    std::vector<Assignment> work;
    {
        std::lock_guard lock(lock_obj_);
        // The aborted transfers no longer report to Finished, which normally clears this flag, so
        // it is cleared here for the new run.
        for (auto& s : downloads_) s->busy = false;
        if (!manifest) {
            isDone_ = true;
            errorCode_ = emErrorCode::ParameterError;
            engine::Debug::LogError("AssetBundleDownloader: Start -> resources_manifest is null");
            return false;
        }
        root_ = root;
        pending_.clear();
        for (auto& n : names) {
            // Drops duplicates and keeps the first order. AssignLocked and Finished rely on a name
            // being in the list once, as they erase a single entry.
            if (std::find(pending_.begin(), pending_.end(), n) == pending_.end()) pending_.push_back(std::move(n));
        }
        resources_manifest_ = std::move(manifest);
        completed_.clear();
        failed_.clear();
        errorCode_ = emErrorCode::None;
        completedSize_ = 0;
        std::int64_t total = 0;
        for (const auto& n : pending_) {
            // Counts what goes over the network: a compressed bundle adds its CompressSize. Names
            // unknown to the manifest add nothing and are failed later by AssignLocked.
            if (const AssetBundleInfo* info = resources_manifest_->Find(n)) total += info->IsCompress ? info->CompressSize : info->Size;
        }
        totalSize_ = total;
        engine::Debug::Log("Download AssetBundle Size:" + std::to_string(total));
        // Sets isDone_ for the new run: true at once for an empty list, false otherwise. If every
        // name is invalid, AssignLocked updates it again and the run ends as DownloadFailed.
        UpdateStateLocked();
        work = AssignLocked();
    }
    Launch(work);
    return true;
}

// Pointers are collected under the lock and used outside it. They stay valid because slots are
// held by unique_ptr and dropped only in the destructor.
void AssetBundleDownloader::Abort() {
    std::vector<WebRequestDownload*> all;
    {
        std::lock_guard lock(lock_obj_);
        for (auto& s : downloads_) all.push_back(s->download.get());
    }
    for (auto* d : all) d->Abort();
}

// Does not change generation_, so reports of the current run still reach Finished, unlike those of
// a run replaced by Start.
void AssetBundleDownloader::Cancel() {
    std::vector<WebRequestDownload*> all;
    {
        std::lock_guard lock(lock_obj_);
        for (auto& s : downloads_) all.push_back(s->download.get());
    }
    for (auto* d : all) d->Cancel();
}

// Must be called with lock_obj_ held. It only reserves slots; the caller passes the result to
// Launch after releasing the lock. Names stay in pending_ while they download, so the list covers
// both waiting and running ones.
std::vector<AssetBundleDownloader::Assignment> AssetBundleDownloader::AssignLocked() {
    std::vector<Assignment> work;
    std::vector<std::string> invalid;
    for (const auto& name : pending_) {
        const AssetBundleInfo* info = resources_manifest_ ? resources_manifest_->Find(name) : nullptr;
        if (!info || !assetbundle::Common::IsSafeName(name, "bundle")) {
            // A name the manifest does not know can never complete: it fails at once.
            engine::Debug::LogWarning("AssetBundleDownloader.Download - AssetBundleName is invalid. ->" + name);
            invalid.push_back(name);
            continue;
        }
        const std::string fileName = info->IsCompress ? Compress::GetCompressFileName(name) : name;
        const bool running = std::any_of(downloads_.begin(), downloads_.end(),
                                         [&](const auto& s) { return s->busy && s->fileName == fileName; });
        // A name in flight is still pending, so without this test it would be given a second slot.
        if (running) continue;
        Slot* idle = nullptr;
        for (auto& s : downloads_) {
            if (!s->busy) {
                idle = s.get();
                break;
            }
        }
        // Slots are created on demand and then reused. With a limit of 3 and five names, three
        // slots are made and the last two names wait for Finished to free one.
        if (!idle && static_cast<int>(downloads_.size()) < connectionLimit_) {
            downloads_.push_back(std::make_unique<Slot>());
            downloads_.back()->download = std::make_unique<WebRequestDownload>(url_);
            idle = downloads_.back().get();
        }
        if (!idle) break;
        idle->busy = true;
        idle->fileName = fileName;
        idle->download->SetTimeoutMs(timeoutMs_);
        engine::Debug::Log("<color=green>FILE</color>:\n" + url_ + fileName + " \n=>\n" + root_ + "/" + fileName);
        work.push_back({idle->download.get(), fileName, info->Size});
    }
    for (const auto& name : invalid) {
        // Erased only after the loop, since erasing while iterating over pending_ would invalidate
        // the iterator.
        pending_.erase(std::find(pending_.begin(), pending_.end(), name));
        failed_.push_back(name);
    }
    if (!invalid.empty()) UpdateStateLocked();
    return work;
}

void AssetBundleDownloader::Launch(const std::vector<Assignment>& work) {
    std::uint64_t generation;
    std::string root;
    {
        std::lock_guard lock(lock_obj_);
        generation = generation_;
        root = root_;
    }
    for (const auto& a : work) {
        a.download->Start(
            root, a.fileName, a.size,
            [this, generation](WebRequestDownload& d, std::int64_t bytes, float, float fraction) {
                {
                    std::lock_guard lock(lock_obj_);
                    // Compared under the lock, as Start and the destructor change generation_
                    // under it.
                    if (generation != generation_) return;
                }
                // Zero new bytes with a fraction of 1 and no error is the sign of completion;
                // every other report counts as progress.
                if (bytes == 0 && fraction == 1.f && d.errorCode() == WebRequestDownload::ErrorCodeEnum::None) {
                    Finished(d, true);
                } else {
                    OnProgress(d, bytes);
                }
            },
            [this, generation](WebRequestDownload& d) {
                {
                    std::lock_guard lock(lock_obj_);
                    if (generation != generation_) return;
                }
                Finished(d, false);
            },
            0);
    }
}

void AssetBundleDownloader::OnProgress(WebRequestDownload&, std::int64_t bytes) {
    std::lock_guard lock(lock_obj_);
    // Adds up increments from all transfers, so bytes is the amount since the last report and not
    // a running total.
    completedSize_ += bytes;
}

void AssetBundleDownloader::Finished(WebRequestDownload& d, bool ok) {
    // Copied first, because Launch may give this same transfer object a new file before this
    // method returns.
    const std::string fileName = d.localName();
    std::vector<Assignment> work;
    {
        std::lock_guard lock(lock_obj_);
        const std::string bundle = BundleNameOf(fileName);
        bool unpacked = true;
        // The names differ only for a compressed file, which is unpacked next to itself under the
        // bundle's name. The packed file is removed whether or not that worked, and a failed
        // unpack counts as a failed download.
        if (ok && fileName != bundle) {
            const std::string packed = root_ + "/" + fileName;
            unpacked = Compress::DecompressFileLZMA(packed, root_ + "/" + bundle);
            std::error_code ec;
            std::filesystem::remove(packed, ec);
            if (!unpacked) engine::Debug::LogError("AssetBundleDownloader: cannot unpack " + packed);
        }
        auto it = std::find(pending_.begin(), pending_.end(), bundle);
        const bool wasPending = it != pending_.end();
        // Only a name still pending is recorded, so a bundle is not listed twice.
        if (wasPending) pending_.erase(it);
        if (ok && unpacked) {
            engine::Debug::Log("AssetBundleDownloader: Download Succeed ->" + bundle + "  has " + std::to_string(pending_.size()));
            if (wasPending) completed_.push_back(bundle);
        } else {
            engine::Debug::Log("AssetBundleDownloader: Download Failed ->" + d.url() + fileName + "  has " + std::to_string(pending_.size()));
            if (wasPending) failed_.push_back(fileName);
            engine::Debug::LogError("FAILED:\n" + d.url() + fileName + "      <----" +
                                    (ok ? std::string("Unpack") : WebRequestDownload::ErrorCodeName(d.errorCode())));
        }
        for (auto& s : downloads_) {
            // Freed after unpacking, so isDone_ can't turn true while a file is still being
            // unpacked, and before AssignLocked, so this slot can take the next name.
            if (s->download.get() == &d) s->busy = false;
        }
        work = AssignLocked();
        UpdateStateLocked();
    }
    Launch(work);
}

void AssetBundleDownloader::UpdateStateLocked() {
    for (std::size_t i = 0; i < failed_.size(); ++i) {
        engine::Debug::LogError("FAILED ==>" + failed_[i] + "  <= " + std::to_string(i));
    }
    // One failure marks the run as failed, but the remaining names are still downloaded.
    if (!failed_.empty()) errorCode_ = emErrorCode::DownloadFailed;
    // Done only when nothing is pending and nothing is still being handled.
    const bool busy = std::any_of(downloads_.begin(), downloads_.end(), [](const auto& s) { return s->busy; });
    const bool done = pending_.empty() && !busy;
    isDone_ = done;
}

std::string AssetBundleDownloader::Root() const {
    std::lock_guard lock(lock_obj_);
    return root_;
}

// Includes names whose transfer is running, as they leave the list only once finished or refused.
std::vector<std::string> AssetBundleDownloader::ImcompleteDownloads() const {
    std::lock_guard lock(lock_obj_);
    return pending_;
}

std::vector<std::string> AssetBundleDownloader::CompleteDownloads() const {
    std::lock_guard lock(lock_obj_);
    return completed_;
}

std::vector<std::string> AssetBundleDownloader::FailedDownloads() const {
    std::lock_guard lock(lock_obj_);
    return failed_;
}
