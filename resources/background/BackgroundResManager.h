#pragma once
// Fetches zip packages in the background, checks them by MD5 and unpacks them; a later
// deploy pass moves their content into the asset-bundle folder and hands each task's
// command text to the command executor. The task list survives restarts in
// "task_info.json".
//
//   BackgroundResManager::SetLuaExecutor(run);
//   BackgroundResManager::AddTask("https://cdn/res/pack1/pack1.zip", "reload()");
//   BackgroundResManager::Run();                   // fetch and unpack, up to ToBeCopied
//   ... later, at a safe point:
//   host->StartCoroutine(BackgroundResManager::CheckTaskFinished());  // move and run
//
// Each task unpacks into a folder of its own, so a deploy moves only that task's files.
// A failing step ends the task's turn, so the other tasks go on; the task is tried again on
// the next round of the loop (5 s later) and is given up for this process after
// MAX_TRIES failed steps in a row. The loop ends when no task has anything left to fetch
// or unpack. Task file names, from an address or from the stored list, that would leave
// the background folder are refused and logged. Main thread; the steps run as routines on the singleton.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "engine/core/Clock.h"
#include "engine/scene/Routine.h"

class BackgroundResManager : public MonoSingleton<BackgroundResManager> {
public:
    // Failed steps in a row after which a task is given up until the next start.
    static constexpr int MAX_TRIES = 5;

    enum class TaskState { ToBeDownloaded = 0, ToBeUncompressed = 1, ToBeCopied = 2, ToBeExecuted = 3, Finished = 4 };
    static const char* StateName(TaskState state);

    class BackgroundDownloadTask : public std::enable_shared_from_this<BackgroundDownloadTask> {
    public:
        std::string url;  // base address, with its trailing "/"
        std::string md5;
        std::string luaCmd;
        std::string fileName;
        std::string downloadedTime;
        std::string deployedTime;
        bool isFinished = false;
        bool isErrorExist = false;
        int failedTries = 0;  // failed steps in a row
        bool isGivenUp = false;

        TaskState state() const { return _state; }
        void SetState(TaskState state);
        std::string FileFullName() const;
        // The task's own unpack folder under BG_RES_ROOT.
        std::string UnzippedFolder() const;

        // Steps the task until it reaches stopState. A failed step ends the run; with
        // skipOnError a task that ever failed is not run at all.
        engine::Routine Run(TaskState stopState, bool skipOnError);
        // true when the zip is there and matches md5; otherwise back to ToBeDownloaded.
        bool CheckFileStateRight();

    private:
        friend class BackgroundResManager;
        static engine::Routine RunSteps(std::shared_ptr<BackgroundDownloadTask> self, TaskState stopState, bool skipOnError);
        engine::Routine Download(bool* ok);
        bool Uncompress();
        bool CopyToDest();
        bool ExecuteCommand();
        void StepFailed();

        TaskState _state = TaskState::ToBeDownloaded;
    };
    using TaskPtr = std::shared_ptr<BackgroundDownloadTask>;

    // The task list; every operation forwards to the one stored list.
    class BGDTasks {
    public:
        void Add(TaskPtr task) { tasks.push_back(std::move(task)); }
        bool Remove(const TaskPtr& task);
        void Insert(std::size_t index, TaskPtr task) { tasks.insert(tasks.begin() + static_cast<std::ptrdiff_t>(index), std::move(task)); }
        void RemoveAt(std::size_t index) { tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(index)); }
        int IndexOf(const TaskPtr& task) const;
        bool Contains(const TaskPtr& task) const { return IndexOf(task) >= 0; }
        void Clear() { tasks.clear(); }
        void CopyTo(std::vector<TaskPtr>& array, std::size_t arrayIndex) const;
        const TaskPtr& operator[](std::size_t index) const { return tasks.at(index); }
        TaskPtr& operator[](std::size_t index) { return tasks.at(index); }
        std::size_t Count() const { return tasks.size(); }
        bool IsReadOnly() const { return false; }
        auto begin() const { return tasks.begin(); }
        auto end() const { return tasks.end(); }

        std::vector<TaskPtr> tasks;
    };

    static std::string BG_RES_ROOT;
    static std::string TASK_INFO_FILE;
    // The background loop's pause between rounds, in seconds of game time.
    static constexpr float FiveSeconds = 5.f;

    BGDTasks tasks;
    std::function<void(const std::string&)> luaExecutor;

    static void AddTask(const std::string& url, const std::string& luaCmd);
    static void Run();
    static engine::Routine CheckTaskFinished();
    static void SetLuaExecutor(std::function<void(const std::string&)> executor);

    // true while some task still has something to fetch or unpack (or a command to retry).
    bool HasTaskToRun() const;
    void Save() const;
    // Reads TASK_INFO_FILE; tasks with unsafe file names are dropped.
    void Load();
    bool IsRunning() const { return loop_.running(); }

    void Init() override;

private:
    engine::Routine Loop();
    static engine::Routine Deploy(BackgroundResManager* self);
    engine::RoutineHandle loop_;
};
