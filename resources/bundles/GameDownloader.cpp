/*
 * Brings one pack up to date through a chain of coroutine steps: choose an address, fetch two
 * manifests, work out which bundles differ, fetch those into a staging folder, install them by
 * renaming, clean up. A size check follows the same chain but neither fetches nor installs
 * bundles. LoadNewManifests fills download_, install_ and remove_, which the later steps consume.
 * A failure is kept in ErrorCode and does not break the chain: the working steps after it return
 * at once, while the clean-up still runs and records the bundles already fetched for a later run.
 */
#include "resources/bundles/GameDownloader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <set>

#include "base/FileHelper.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "resources/bundles/AssetBundleCommon.h"
#include "resources/bundles/AssetBundleSubGameManager.h"
#include "resources/bundles/DownloadSteps.h"

ENGINE_REGISTER_COMPONENT(GameDownloader, engine::Component) {}

namespace fs = std::filesystem;
using assetbundle::Common;

namespace {

// The error_code overload does not throw; a path that cannot be examined counts as missing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool DownloadCache::Load(const std::string& file) {
    const std::string text = FileHelper::ReadFileAllText(file);
    if (text.empty()) return false;
    try {
        const engine::Json j = engine::Json::parse(text);
        DownloadCacheData data;
        for (const auto& [name, entry] : j.at("AssetBundles").items()) {
            data.AssetBundles[name] = {entry.value("AssetBundleName", name), entry.value("Hash", std::string())};
        }
        // Replaced only once the whole file has been parsed, so an unreadable file leaves the
        // earlier contents as they were.
        Data = std::move(data);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("DownloadCache: cannot read ") + file + ": " + e.what());
        return false;
    }
}

bool DownloadCache::Save(const std::string& file) const {
    engine::Json j;
    // Set explicitly so that an empty map is written as an empty object; without the key, Load
    // would throw at at() and report the file as unreadable.
    j["AssetBundles"] = engine::Json::object();
    for (const auto& [name, entry] : Data.AssetBundles) j["AssetBundles"][name] = {{"AssetBundleName", entry.AssetBundleName}, {"Hash", entry.Hash}};
    return FileHelper::WriteTextToFile(file, j.dump(1));
}

// Lies inside the pack's cache folder, so it goes away together with that folder.
std::string GameDownloader::StagingFolder(const std::string& pack) { return Common::CACHE_PATH() + "/" + Common::Lower(pack) + "/Bundles"; }

float GameDownloader::CurrentStateProgress() const {
    // Steps report a total of 0 while the size is still unknown; that counts as no progress
    // instead of dividing by zero.
    if (std::fabs(CurrentStateTotalValue) < FLT_EPSILON) return 0.f;
    return CurrentStateCompleteValue / CurrentStateTotalValue;
}

// Maps the progress of a state onto one overall bar: bundles fill 0 to 0.8, copying 0.8 to 0.9 and
// disposal 0.9 to 0.95. Half of the bundle bytes give 0.8 * 0.5 = 0.4, and copying at 1 of 2 gives
// 0.8 + 0.1 * 0.5 = 0.85. States without a band, Failed among them, give 0.
float GameDownloader::CurrentProgress() const {
    const float f = CurrentStateProgress();
    switch (CurrentState) {
        case emState::DownloadAssetBundle: return 0.8f * f;
        case emState::CopyCacheFile: return 0.8f + 0.1f * f;
        case emState::Dispose: return 0.9f + 0.05f * f;
        case emState::Completed: return 1.f;
        default: return 0.f;
    }
}

void GameDownloader::Reset() {
    // A reset downloader runs nothing: a sequence still running would share its state.
    StopWork(true);
    IsDone = false;
    IsDownload = false;
    CurrentStateCompleteValue = 0;
    CurrentStateTotalValue = 0;
    ErrorCode = emErrorCode::None;
    CurrentState = emState::None;
    current_url_.clear();
}

bool GameDownloader::BeginTask(std::vector<std::string> urlGroup, const std::string& pack) {
    // A run is in progress once the state has left None and IsDone is not yet set. A downloader
    // that is reset, or whose last run completed, failed or was stopped, may begin again.
    if (!IsDone && CurrentState != emState::None) return false;
    Reset();
    url_group_ = std::move(urlGroup);
    GamePackName = pack;
    DOWNLOADCACHE_FILE_PATH = Common::CACHE_PATH() + "/" + Common::Lower(pack) + "/DownloadCache.cfg";
    TotalSize = 0;
    download_.clear();
    install_.clear();
    remove_.clear();
    return true;
}

bool GameDownloader::StartDownload(std::vector<std::string> urlGroup, const std::string& pack) {
    if (!BeginTask(std::move(urlGroup), pack)) return false;
    IsDownload = true;
    sequence_ = StartCoroutine(DownloadSequence());
    return true;
}

bool GameDownloader::StartCheckDownloadSize(std::vector<std::string> urlGroup, const std::string& pack) {
    if (!BeginTask(std::move(urlGroup), pack)) return false;
    IsDownload = false;
    sequence_ = StartCoroutine(CheckSizeSequence());
    return true;
}

void GameDownloader::CancelDownload() { Stop(emState::Cancel, true); }
void GameDownloader::AbortDownload() { Stop(emState::Abort, false); }

void GameDownloader::StopWork(bool cancel) {
    // The coroutines go first: a waiting step holds references to the verifier or the bundle
    // downloader destroyed below and must not resume on them.
    StopAllCoroutines();
    if (verifier_) verifier_->Abort();
    verifier_.reset();
    if (ab_download_) {
        if (cancel) ab_download_->Cancel();
        else ab_download_->Abort();
    }
    ab_download_.reset();
    if (file_download_) file_download_->Abort();
    file_download_.reset();
}

// OnUpdate reports the final state before OnDone fires. DisposeStep does not run on this path, as
// its coroutine has been stopped.
void GameDownloader::Stop(emState state, bool cancel) {
    StopWork(cancel);
    UpdateState(state);
    Done();
}

// Unlike Stop, this changes no state and calls neither OnUpdate nor OnDone.
void GameDownloader::OnDestroy() {
    if (ab_download_) ab_download_->Abort();
    ab_download_.reset();
    file_download_.reset();
}

// Only records and reports. The step that calls it has to return by itself, and the later steps
// then see IsFailed().
void GameDownloader::Error(emErrorCode code, const std::string& message) {
    ErrorCode = code;
    engine::Debug::LogError(std::string(emErrorCodeName(code)) + (message.empty() ? "" : " - " + message));
    if (OnError) OnError(*this, code, message);
}

void GameDownloader::UpdateState(emState state) {
    CurrentState = state;
    if (OnUpdate) OnUpdate(*this);
}

void GameDownloader::UpdateCompleteValue(float current, float total) {
    CurrentStateCompleteValue = current;
    CurrentStateTotalValue = total;
    if (OnUpdate) OnUpdate(*this);
}

void GameDownloader::Done() {
    IsDone = true;
    if (OnDone) OnDone(*this);
}

// Reached only when a sequence runs to its end; a cancelled or aborted run finishes through Stop
// instead.
void GameDownloader::End() {
    UpdateState(IsFailed() ? emState::Failed : emState::Completed);
    Done();
}

// The states are passed through even after a failure. If a manifest cannot be fetched, listeners
// still see DownloadAssetBundle, CopyCacheFile and Dispose before Failed.
engine::Routine GameDownloader::DownloadSequence() {
    UpdateState(emState::VerifyURL);
    co_await VerifyStep();
    UpdateState(emState::DownloadManifeset);
    co_await ManifestStep();
    UpdateState(emState::DownloadAssetBundle);
    co_await BundleStep();
    UpdateState(emState::CopyCacheFile);
    co_await CopyStep();
    UpdateState(emState::Dispose);
    co_await DisposeStep();
    End();
}

engine::Routine GameDownloader::CheckSizeSequence() {
    UpdateState(emState::VerifyURL);
    co_await VerifyStep();
    UpdateState(emState::DownloadManifeset);
    co_await ManifestStep();
    // The size is worked out while the state is still DownloadManifeset, since it needs no
    // transfer beyond the manifests.
    co_await SizeStep();
    UpdateState(emState::Dispose);
    co_await DisposeStep();
    End();
}

engine::Routine GameDownloader::VerifyStep() {
    if (IsFailed()) co_return;
    UpdateCompleteValue(0, 1);
    if (!Common::GetAssetBundleDownloadURLBySubGameFunc) {
        ErrorCode = emErrorCode::PreprocessError;
        co_return;
    }
    // Rewritten in place. BeginTask stores a new group for each run, so no address is converted
    // twice.
    for (auto& url : url_group_) url = Common::GetAssetBundleDownloadURLBySubGameFunc(url, GamePackName);
    co_await DownloadSteps::VerifyURL(url_group_, verifier_, current_url_);
    if (current_url_.empty()) {
        Error(emErrorCode::InvalidURL, "Empty URL");
        co_return;
    }
    verifier_.reset();
    UpdateCompleteValue(1, 1);
}

engine::Routine GameDownloader::ManifestStep() {
    if (IsFailed()) co_return;
    const std::string pack = Common::Lower(GamePackName);
    const char* files[] = {"ResourcesManifest.cfg", "AssetBundle"};
    for (int i = 0; i < 2; ++i) {
        file_download_ = std::make_unique<WebRequestDownload>(current_url_);
        co_await file_download_->StartYield(Common::CACHE_PATH() + "/" + pack, files[i], 0, nullptr, nullptr, 0);
        // Read before the reset below destroys the transfer.
        const bool ok = file_download_->errorCode() == WebRequestDownload::ErrorCodeEnum::None;
        file_download_.reset();
        if (!ok) {
            Error(emErrorCode::DownloadMainConfigFileFailed, current_url_ + files[i] + " download failed!");
            co_return;
        }
        UpdateCompleteValue(static_cast<float>(i), 2);
    }
}

// Compares the manifests just fetched with the installed ones and fills the three work lists. It
// needs ManifestStep to have run, because it reads the new files from the cache folder. On failure
// it has already reported the error, so callers just return.
bool GameDownloader::LoadNewManifests() {
    const std::string pack = Common::Lower(GamePackName);
    newRes_ = ResourcesManifest::Load(Common::GetCacheFileFullName("ResourcesManifest.cfg", pack));
    if (!newRes_) {
        Error(emErrorCode::LoadNewResourcesManiFestFailed, "Can't load new verion ResourcesManifest!");
        return false;
    }
    newMain_ = Common::LoadMainManifestByPath(Common::GetCacheFileFullName("AssetBundle", pack));
    if (!newMain_) {
        Error(emErrorCode::LoadNewMainManifestFailed, "Can't find new version MainManifest!");
        return false;
    }
    auto oldRes = Common::LoadResourcesManifest(pack);
    auto oldMain = Exists(Common::GetFileFullName("AssetBundle", pack)) ? Common::LoadMainManifest(pack) : nullptr;
    download_.clear();
    remove_.clear();
    std::vector<std::string> fetchedBefore;
    // Without both old manifests there is nothing to compare: every bundle of the new main
    // manifest is wanted, and those whose file already lies in the staging folder need only
    // installing.
    if (oldRes && oldMain) {
        CompareAssetBundleDifference(oldMain.get(), newMain_.get(), oldRes.get(), newRes_.get(), pack, DOWNLOADCACHE_FILE_PATH, download_,
                                     remove_, &fetchedBefore);
    } else {
        for (const auto& name : newMain_->GetAllAssetBundles()) {
            if (Exists(StagingFolder(pack) + "/" + name)) fetchedBefore.push_back(name);
            else download_.push_back(name);
        }
    }
    // Bundles staged by an earlier run are not fetched again but must still be installed. If a, b
    // and c are wanted and b is staged, download_ is a, c and install_ is a, c, b.
    install_ = download_;
    install_.insert(install_.end(), fetchedBefore.begin(), fetchedBefore.end());
    // Names from the downloaded manifests decide where files go: none may leave the folder.
    auto unsafe = [](const std::string& n) { return !Common::IsSafeName(n, "bundle"); };
    download_.erase(std::remove_if(download_.begin(), download_.end(), unsafe), download_.end());
    install_.erase(std::remove_if(install_.begin(), install_.end(), unsafe), install_.end());
    remove_.erase(std::remove_if(remove_.begin(), remove_.end(), unsafe), remove_.end());
    return true;
}

engine::Routine GameDownloader::BundleStep() {
    if (IsFailed()) co_return;
    UpdateCompleteValue(0, 0);
    if (GamePackName.empty()) {
        Error(emErrorCode::InvalidPackageName, "");
        co_return;
    }
    if (!LoadNewManifests()) co_return;
    const std::string pack = Common::Lower(GamePackName);
    if (pack != "mainapp") {
        auto mainApp = [](const std::string& n) { return n.find("mainapp") != std::string::npos; };
        // A sub-game pack leaves the main app's bundles alone. They have to go from both lists: a
        // name left only in install_ would have no staged file, and CopyStep would fail on it.
        download_.erase(std::remove_if(download_.begin(), download_.end(), mainApp), download_.end());
        install_.erase(std::remove_if(install_.begin(), install_.end(), mainApp), install_.end());
    }
    // Nothing to fetch does not mean nothing to do: install_ may still hold bundles staged
    // earlier, and CopyStep puts them in place.
    if (download_.empty()) {
        engine::Debug::Log("local files are right, no need to download again");
        co_return;
    }
    engine::Debug::Log("--> download_files count: " + std::to_string(download_.size()));
    // Fetched bundles wait in the cache folder; the pack's folder changes only on install.
    ab_download_ = std::make_unique<AssetBundleDownloader>(current_url_, 1);
    // The result needs no check here: a refused start leaves the downloader done with an error
    // code, so the wait ends and IsFailed() below catches it.
    ab_download_->Start(StagingFolder(pack), download_, newRes_);
    const std::function<void(float, float)> report = [this](float done, float total) { UpdateCompleteValue(done, total); };
    co_await DownloadSteps::WaitForBundles(*ab_download_, report);
    // The downloader is kept after a failure, because SaveDownloadCacheData asks it which bundles
    // were completed.
    if (ab_download_->IsFailed()) {
        Error(emErrorCode::DownloadAssetBundleFailed, ab_download_->URL() + " failed!");
        co_return;
    }
    co_await engine::NextFrame{};
}

engine::Routine GameDownloader::SizeStep() {
    if (IsFailed()) co_return;
    UpdateCompleteValue(0, 0);
    if (!LoadNewManifests()) co_return;
    TotalSize = 0;
    for (const auto& name : download_) {
        // Counts the bytes to be transferred, so a compressed bundle counts with its compressed
        // size. A plain bundle of 100 and one of 300 compressed to 40 add up to 140. Bundles
        // already staged are not in download_ and add nothing.
        if (const AssetBundleInfo* info = newRes_->Find(name)) TotalSize += info->IsCompress ? info->CompressSize : info->Size;
    }
    engine::Debug::Log("GetTotalDownloadSize:" + std::to_string(TotalSize));
    co_await engine::NextFrame{};
}

engine::Routine GameDownloader::CopyStep() {
    if (IsFailed()) co_return;
    const std::string pack = Common::Lower(GamePackName);
    // First the two new manifests are copied beside their targets; only when both are there
    // do renames put the fetched bundles and then the manifests (the resources manifest
    // last) in place, keeping each replaced bundle until the end, so that any failure puts
    // the earlier install back whole. Gone bundles are deleted at the very end.
    std::error_code ec;
    const char* files[] = {"AssetBundle", "ResourcesManifest.cfg"};
    for (int i = 0; i < 2; ++i) {
        UpdateCompleteValue(static_cast<float>(i), 2);
        const std::string from = Common::GetCacheFileFullName(files[i], pack);
        const std::string to = Common::GetFileFullName(files[i], pack);
        engine::Debug::Log("<color=blue>COPY:</color>\n" + from + "\n=>\n" + to);
        // StartCopyFile reports its outcome through this shared flag, which starts out as failure.
        auto ok = std::make_shared<bool>(false);
        co_await Common::StartCopyFile(from, to + ".new", ok);
        if (!*ok) {
            for (const char* f : files) fs::remove(Common::GetFileFullName(f, pack) + ".new", ec);
            Error(emErrorCode::CopyFilesFailed, from + " => " + to);
            co_return;
        }
    }
    // From here until the backups are deleted there is no co_await, so the renames run in one go
    // and StopWork cannot end the coroutine between them.
    std::vector<std::pair<std::string, std::string>> moved;  // (staged, target), in order
    std::vector<std::string> backups;                        // targets kept as "<target>.old"
    // The order matters: installed bundles go back to staging first, which frees their names for
    // the backups. Say a was replaced and b, which is new, cannot be moved: moved and backups both
    // hold a, so a returns to staging and then a.old becomes a again. The staged files stay
    // available for another attempt.
    auto rollBack = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
        for (const auto& target : backups) fs::rename(target + ".old", target, ec);
        for (const char* f : files) fs::remove(Common::GetFileFullName(f, pack) + ".new", ec);
    };
    for (const auto& name : install_) {
        const std::string staged = StagingFolder(pack) + "/" + name;
        const std::string target = Common::GetFileFullName(name, pack);
        // A bundle name may contain subfolders, and rename does not create the folders of its
        // target.
        FileHelper::ConfirmDirectory(fs::path(target).parent_path().string());
        bool ok = true;
        if (Exists(target)) {
            fs::rename(target, target + ".old", ec);
            ok = !ec;
            // Noted before the staged file is moved, so that the old bundle is restored even when
            // that second rename fails.
            if (ok) backups.push_back(target);
        }
        if (ok) {
            fs::rename(staged, target, ec);
            ok = !ec;
            if (ok) moved.emplace_back(staged, target);
        }
        if (!ok) {
            rollBack();
            Error(emErrorCode::CopyFilesFailed, "cannot install " + name);
            co_return;
        }
    }
    for (const char* f : files) {
        const std::string to = Common::GetFileFullName(f, pack);
        fs::rename(to + ".new", to, ec);
        if (ec) {
            rollBack();
            Error(emErrorCode::CopyFilesFailed, "cannot install " + to);
            co_return;
        }
    }
    // The backups can go only now that both manifests are in place, because no later step rolls
    // back.
    for (const auto& target : backups) fs::remove(target + ".old", ec);
    for (const auto& name : remove_) {
        const std::string file = Common::GetFileFullName(name, pack);
        if (!Exists(file)) continue;
        fs::remove(file, ec);
        // One deletion a frame spreads the file work when many bundles are gone.
        co_await engine::NextFrame{};
    }
}

// Runs after success and failure alike. A failure keeps the cache folder, with its staged bundles,
// and records what was completed.
engine::Routine GameDownloader::DisposeStep() {
    UpdateCompleteValue(0, 1);
    if (IsFailed()) {
        engine::Debug::LogError(std::string("Cache content as Download Errors Happened:") + emErrorCodeName(ErrorCode));
        SaveDownloadCacheData();
    } else {
        std::error_code ec;
        const std::string cache = Common::CACHE_PATH() + "/" + Common::Lower(GamePackName);
        // A size check leaves the fetched manifests for the download that follows.
        if (IsDownload && Exists(cache)) fs::remove_all(cache, ec);
        AssetBundleSubGameManager::Instance();
    }
    UpdateCompleteValue(1, 1);
    co_await engine::NextFrame{};
}

void GameDownloader::SaveDownloadCacheData() {
    // Without a bundle downloader no transfer was begun in this run, so there is nothing new to
    // record.
    if (CurrentState < emState::DownloadAssetBundle || !ab_download_) return;
    const std::string pack = Common::Lower(GamePackName);
    if (!Exists(Common::CACHE_PATH() + "/" + pack)) return;
    auto main = Common::LoadMainManifestByPath(Common::GetCacheFileFullName("AssetBundle", pack));
    if (!main) return;
    DownloadCache cache;
    cache.Load(DOWNLOADCACHE_FILE_PATH);
    for (const auto& name : ab_download_->CompleteDownloads()) {
        // The hash comes from the manifest these bundles were fetched for. A later run compares it
        // with its own new manifest to tell whether the staged file is still current.
        const std::string hash = main->GetAssetBundleHash(name);
        if (hash.empty() || cache.Data.AssetBundles.count(name)) continue;
        engine::Debug::Log(std::to_string(cache.Data.AssetBundles.size()) + " - Cache Add:" + name);
        cache.Data.AssetBundles[name] = {name, hash};
    }
    if (cache.HasData()) cache.Save(DOWNLOADCACHE_FILE_PATH);
}

// Sorts bundle names into download and remove by the manifests that list them, then takes out of
// download what an earlier run has already staged; those names go to skipped when the caller wants
// them. The output lists are cleared first, so a missing main manifest or new resources manifest
// leaves them empty.
void GameDownloader::CompareAssetBundleDifference(const engine::AssetBundleManifest* oldMain, const engine::AssetBundleManifest* newMain,
                                                  const ResourcesManifest* oldRes, const ResourcesManifest* newRes,
                                                  const std::string& pack, const std::string& cacheFile,
                                                  std::vector<std::string>& download, std::vector<std::string>& remove,
                                                  std::vector<std::string>* skipped) {
    download.clear();
    remove.clear();
    if (skipped) skipped->clear();
    if (!oldMain || !newMain || !newRes) return;
    std::vector<std::string> order;
    std::map<std::string, int> mask;
    // Each manifest has its own bit: 1 old main, 2 new main, 4 old resources, 8 new resources. The
    // map sorts by name, so order keeps the names as first seen, each once.
    auto mark = [&](const std::string& name, int bit) {
        if (!mask.count(name)) order.push_back(name);
        mask[name] |= bit;
    };
    for (const auto& n : oldMain->GetAllAssetBundles()) mark(n, 1);
    for (const auto& n : newMain->GetAllAssetBundles()) mark(n, 2);
    if (oldRes) {
        for (const auto& [key, info] : oldRes->RawData.AssetBundles) mark(info.Name(), 4);
    }
    for (const auto& [key, info] : newRes->RawData.AssetBundles) mark(info.Name(), 8);
    std::vector<std::string> candidates;
    for (const auto& name : order) {
        const int m = mask[name];
        // The mask 12 looks at the resources manifests and 3 at the main ones. A new bundle has 2
        // + 8 = 10, and 10 & 12 = 8, so it is downloaded. One listed everywhere has 15 and becomes
        // a candidate for the hash comparison. One listed only in the old manifests has 1 + 4 = 5
        // and is removed.
        if ((m & 12) == 8) download.push_back(name);
        else if ((m & 3) == 3) candidates.push_back(name);
        else if (m & 1) remove.push_back(name);
    }
    for (const auto& name : candidates) {
        if (Exists(Common::GetFileFullName(name, pack)) && oldMain->GetAssetBundleHash(name) != newMain->GetAssetBundleHash(name)) {
            download.push_back(name);
        }
    }
    DownloadCache cache;
    if (cache.Load(cacheFile) && cache.HasData()) {
        for (const auto& [name, entry] : cache.Data.AssetBundles) {
            // A staged file is reused only if its recorded hash equals the one in the new
            // manifest; if the bundle has changed on the server since, it stays in download. The
            // Contains test also ensures that the find below does not return end().
            if (Exists(StagingFolder(pack) + "/" + name) && !entry.Hash.empty() && entry.Hash == newMain->GetAssetBundleHash(name) &&
                Contains(download, name)) {
                download.erase(std::find(download.begin(), download.end(), name));
                if (skipped) skipped->push_back(name);
            }
        }
    }
}
