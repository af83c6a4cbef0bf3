#pragma once
// Queues hot-update tasks by pack name and starts at most five downloads at once, checking
// once a second (game time); size checks do not take one of the five places. One
// GameDownloader per pack, on a child object named after the pack. Main thread.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "engine/core/Event.h"
#include "resources/bundles/GameDownloader.h"

class GameDownloaderManager : public MonoSingleton<GameDownloaderManager> {
public:
    static constexpr int MAX_WORKER = 5;
    // The checking loop's pause between passes, in seconds of game time.
    static constexpr float OneSecond = 1.f;

    struct TaskInfo {
        std::vector<std::string> url_group;
        std::string gamePackName;
        bool isCheckDownloadSize = false;
        engine::Ref<GameDownloader> downloader;
        bool waited = false;  // queued behind another task of the same pack
    };

    engine::Event<GameDownloader&> OnUpdate;
    engine::Event<GameDownloader&> OnDone;
    engine::Event<GameDownloader&, emErrorCode, const std::string&> OnError;

    void StartDownload(std::vector<std::string> urlGroup, const std::string& pack) { Queue(std::move(urlGroup), pack, false); }
    void StartDownload(const std::string& url, const std::string& pack) { Queue({url}, pack, false); }
    void StartCheckDownloadSize(std::vector<std::string> urlGroup, const std::string& pack) { Queue(std::move(urlGroup), pack, true); }
    void StartCheckDownloadSize(const std::string& url, const std::string& pack) { Queue({url}, pack, true); }
    void CancelDownload(const std::string& pack);
    void AbortDownload(const std::string& pack);
    void Reset(const std::string& pack);
    GameDownloader* GetDownloader(const std::string& pack) const;
    int DownloadingCount() const;

    void OnDestroy() override;

private:
    void Queue(std::vector<std::string> urlGroup, const std::string& pack, bool sizeOnly);
    GameDownloader* Prepare(const std::string& pack);
    engine::Routine CheckLoop();

    std::map<std::string, engine::Ref<GameDownloader>> _downloaders;
    std::deque<TaskInfo> _taksQueue;
    bool isRunning = false;
};
