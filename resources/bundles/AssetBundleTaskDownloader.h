#pragma once
// The request queue of a bundle manager's fetches. Every known fetch is entered by its
// path; queued ones wait on a stack and the loop starts the newest first, at most
// MAX_CONCURRENCE at once and at most one per frame. A queued entry's request is sent by
// the queue, then the routine handed over with QueueTask runs, then the entry is gone.
// Main thread; the loop and the queued requests run on the hosting component.
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "engine/network/WebRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class AssetBundleTaskDownloader {
public:
    static constexpr int MAX_CONCURRENCE = 2;

    class TaskInfo {
    public:
        std::string path;
        std::optional<engine::Routine> task;  // runs after the queue has sent the request
        std::shared_ptr<engine::WebRequest> request;
        bool isStartImmediate = true;
        bool isStarted = false;
        bool isDone = false;
    };
    using Task = std::shared_ptr<TaskInfo>;

    engine::Ref<engine::Component> hoster;
    std::stack<Task> queuedTask;
    std::vector<Task> runningTask;
    std::map<std::string, Task> taskDic;

    int Count() const { return static_cast<int>(runningTask.size()); }
    void QueueTask(const std::string& path, engine::Routine task, bool isStartImmediate);
    Task SetEngineWebRequest(const std::string& path, std::shared_ptr<engine::WebRequest> request, bool isStartImmediate);
    bool ContainsTask(const std::string& path) const;
    // Null, with an error line, for an unknown path.
    Task GetTask(const std::string& path) const;
    void SetTaskIsDone(const std::string& path, bool isDone = true);
    void RemoveTask(const std::string& path);
    void ClearAll();

    // The queue's loop; it does not end by itself.
    engine::Routine Run(engine::Component* runner);
    engine::Routine Wrapper(Task task);
};
