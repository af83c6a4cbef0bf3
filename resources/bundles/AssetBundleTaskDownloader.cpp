/*
 * Joins the two halves of a fetch, its request and the routine that handles the result, which may
 * be handed over in either order and meet in taskDic under their path. Run moves entries from the
 * stack to runningTask, and Wrapper carries one entry to its end and then takes it out of both
 * runningTask and taskDic.
 */
#include "resources/bundles/AssetBundleTaskDownloader.h"

#include <algorithm>

#include "engine/core/Log.h"

void AssetBundleTaskDownloader::QueueTask(const std::string& path, engine::Routine task, bool isStartImmediate) {
    const auto it = taskDic.find(path);
    // A known path only has its flag and routine replaced. It is not pushed again, so one entry
    // stands on the stack at most once.
    if (it != taskDic.end()) {
        it->second->isStartImmediate = isStartImmediate;
        it->second->task = std::move(task);
        return;
    }
    auto info = std::make_shared<TaskInfo>();
    info->path = path;
    info->task = std::move(task);
    info->isStartImmediate = isStartImmediate;
    taskDic[path] = info;
    queuedTask.push(info);
}

AssetBundleTaskDownloader::Task AssetBundleTaskDownloader::SetEngineWebRequest(const std::string& path,
                                                                               std::shared_ptr<engine::WebRequest> request,
                                                                               bool isStartImmediate) {
    const auto it = taskDic.find(path);
    if (it != taskDic.end()) {
        it->second->isStartImmediate = isStartImmediate;
        // The first request of a path wins: a later one is aborted, and its caller gets the entry
        // that holds the first.
        if (it->second->request) {
            if (request) request->Abort();
        } else {
            it->second->request = std::move(request);
        }
        return it->second;
    }
    auto info = std::make_shared<TaskInfo>();
    info->path = path;
    info->request = std::move(request);
    info->isStartImmediate = isStartImmediate;
    if (!isStartImmediate) queuedTask.push(info);
    taskDic[path] = info;
    return info;
}

bool AssetBundleTaskDownloader::ContainsTask(const std::string& path) const {
    const auto it = taskDic.find(path);
    return it != taskDic.end() && it->second->task.has_value() && it->second->request;
}

AssetBundleTaskDownloader::Task AssetBundleTaskDownloader::GetTask(const std::string& path) const {
    const auto it = taskDic.find(path);
    if (it == taskDic.end()) {
        engine::Debug::LogError("not contains task: " + path);
        return nullptr;
    }
    return it->second;
}

void AssetBundleTaskDownloader::SetTaskIsDone(const std::string& path, bool) {
    if (const auto it = taskDic.find(path); it != taskDic.end()) it->second->isDone = true;
}

void AssetBundleTaskDownloader::RemoveTask(const std::string& path) {
    const auto it = taskDic.find(path);
    if (it == taskDic.end()) return;
    // This copy keeps the entry alive after the erase, for the search in runningTask.
    const Task task = it->second;
    if (task->request && !task->request->isDone()) task->request->Abort();
    taskDic.erase(it);
    runningTask.erase(std::remove(runningTask.begin(), runningTask.end(), task), runningTask.end());
}

void AssetBundleTaskDownloader::ClearAll() {
    for (const Task& task : runningTask) {
        if (task->request) task->request->Abort();
    }
    queuedTask = {};
    runningTask.clear();
    taskDic.clear();
}

engine::Routine AssetBundleTaskDownloader::Run(engine::Component* runner) {
    hoster = runner;
    while (true) {
        if (static_cast<int>(runningTask.size()) < MAX_CONCURRENCE && !queuedTask.empty()) {
            Task task = queuedTask.top();
            queuedTask.pop();
            if (task->request && !task->isStartImmediate) {
                // Entered before the wrapper starts, so that it counts against MAX_CONCURRENCE at
                // once and the wrapper finds it there to erase, even if it ends without waiting.
                runningTask.push_back(task);
                if (engine::Component* host = hoster.get()) host->StartCoroutine(Wrapper(task));
            }
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine AssetBundleTaskDownloader::Wrapper(Task task) {
    if (!task->isStartImmediate) {
        task->request->Send();
        while (!task->request->isDone()) co_await engine::NextFrame{};
    }
    if (task->task) {
        engine::Routine routine = std::move(*task->task);
        // A moved-from optional still has a value; the reset makes ContainsTask answer false while
        // the routine runs.
        task->task.reset();
        co_await std::move(routine);
    }
    runningTask.erase(std::remove(runningTask.begin(), runningTask.end(), task), runningTask.end());
    // While this routine waited, RemoveTask may have dropped the entry and a new one may have
    // taken the path. Comparing the pointers leaves that newer entry alone.
    if (const auto it = taskDic.find(task->path); it != taskDic.end() && it->second == task) taskDic.erase(it);
}
