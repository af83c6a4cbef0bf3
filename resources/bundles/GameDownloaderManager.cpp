/*
 * Queueing a task appends it to _taksQueue and makes sure a CheckLoop routine is running. That
 * routine takes tasks from the front, starts them on the downloader that Prepare chose, then
 * retires at most one finished downloader per pass. It stops once a pass began with no running
 * download and leaves the queue empty. Events of every downloader are passed on through the
 * manager's own events, so a listener subscribes once for all packs.
 */
#include "resources/bundles/GameDownloaderManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(GameDownloaderManager, engine::Component) {}

GameDownloader* GameDownloaderManager::GetDownloader(const std::string& pack) const {
    auto it = _downloaders.find(pack);
    return it == _downloaders.end() ? nullptr : it->second.get();
}

int GameDownloaderManager::DownloadingCount() const {
    int n = 0;
    for (const auto& [pack, d] : _downloaders) n += (d && d->IsDownload) ? 1 : 0;
    return n;
}

// Never returns null: a pack without a downloader gets a new child object. An existing one is
// cancelled and reset first, so queueing a pack again ends the work it has in progress.
GameDownloader* GameDownloaderManager::Prepare(const std::string& pack) {
    if (GameDownloader* d = GetDownloader(pack)) {
        d->CancelDownload();
        d->Reset();
        return d;
    }
    engine::GameObject* go = engine::GameObject::Create(pack);
    go->transform()->SetParent(transform());
    auto* d = go->AddComponent<GameDownloader>();
    d->OnUpdate = [this](GameDownloader& x) { OnUpdate.Invoke(x); };
    d->OnDone = [this](GameDownloader& x) { OnDone.Invoke(x); };
    d->OnError = [this](GameDownloader& x, emErrorCode code, const std::string& message) { OnError.Invoke(x, code, message); };
    _downloaders[pack] = d;
    return d;
}

void GameDownloaderManager::Queue(std::vector<std::string> urlGroup, const std::string& pack, bool sizeOnly) {
    if (!isRunning) {
        isRunning = true;
        StartCoroutine(CheckLoop());
    }
    GameDownloader* d = Prepare(pack);
    _taksQueue.push_back({std::move(urlGroup), pack, sizeOnly, d});
}

void GameDownloaderManager::CancelDownload(const std::string& pack) { Prepare(pack)->CancelDownload(); }
void GameDownloaderManager::AbortDownload(const std::string& pack) { Prepare(pack)->AbortDownload(); }
void GameDownloaderManager::Reset(const std::string& pack) { Prepare(pack)->Reset(); }

engine::Routine GameDownloaderManager::CheckLoop() {
    while (isRunning) {
        const int running = DownloadingCount();
        // With 3 running, at most 2 queue entries are taken in this pass; a dropped entry uses up
        // a turn too.
        if (running <= MAX_WORKER - 1) {
            for (int taken = 0; taken < MAX_WORKER - running && !_taksQueue.empty(); ++taken) {
                GameDownloader* d = _taksQueue.front().downloader.get();
                // A second task of a pack waits until the first has ended, then runs.
                if (d && !d->IsDone && d->CurrentState != GameDownloader::emState::None) {
                    _taksQueue.front().waited = true;
                    // Stopping here keeps the queue in order, so tasks of other packs behind this
                    // one wait as well.
                    break;
                }
                TaskInfo task = std::move(_taksQueue.front());
                _taksQueue.pop_front();
                // Drops a task whose downloader was destroyed, or is already done although the
                // task never waited behind another. A waited task expects IsDone from its
                // predecessor, so it goes on to the Reset and runs.
                if (!d || (d->IsDone && !task.waited)) continue;
                d->Reset();
                if (task.isCheckDownloadSize) d->StartCheckDownloadSize(task.url_group, task.gamePackName);
                else d->StartDownload(task.url_group, task.gamePackName);
            }
        }
        co_await engine::WaitForSeconds{OneSecond};
        // A done downloader must stay alive while a later task of its pack still refers to it.
        auto stillQueued = [this](const GameDownloader* d) {
            return std::any_of(_taksQueue.begin(), _taksQueue.end(), [d](const TaskInfo& t) { return t.downloader.get() == d; });
        };
        for (auto it = _downloaders.begin(); it != _downloaders.end(); ++it) {
            if (!it->second || (it->second->IsDone && !stillQueued(it->second.get()))) {
                if (it->second) engine::Object::Destroy(it->second->gameObject());
                _downloaders.erase(it);
                // The erase invalidates the iterator, so the loop must end here; other finished
                // downloaders are retired in later passes.
                break;
            }
        }
        if (running == 0 && _taksQueue.empty()) {
            isRunning = false;
            co_await engine::NextFrame{};
        }
    }
}

void GameDownloaderManager::OnDestroy() {
    MonoSingleton<GameDownloaderManager>::OnDestroy();
    for (auto& [pack, d] : _downloaders) {
        if (d) d->CancelDownload();
    }
}
