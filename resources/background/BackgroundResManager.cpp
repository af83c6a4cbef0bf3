/*
 * Drives each package through a stored state machine: download, unpack, move into place, run its
 * command. Two routines share the work: Loop takes tasks up to ToBeCopied, and Deploy takes them
 * from there to Finished. Both go through Run, which performs steps until a stop state, a failure
 * or the end. The steps change the state themselves, and the routines save the list after a task's
 * turn, so a restart resumes from the last saved state. Init must have set the paths before a task
 * touches a file.
 */
#include "resources/background/BackgroundResManager.h"

#include "base/Extensions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "base/CryptUtils.h"
#include "base/FileHelper.h"
#include "base/Platform.h"
#include "base/WebRequestDownload.h"
#include "base/ZipHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "resources/bundles/AssetBundleCommon.h"

ENGINE_REGISTER_COMPONENT(BackgroundResManager, engine::Component) {}

namespace fs = std::filesystem;

// Both paths stay empty until Init fills them, and the tasks build their file names from
// BG_RES_ROOT.
std::string BackgroundResManager::BG_RES_ROOT;
std::string BackgroundResManager::TASK_INFO_FILE;

namespace {

// Where an older build unpacked every task; a task stored as unpacked by it still deploys
// from there.
std::string SharedUnzippedFolder() { return BackgroundResManager::BG_RES_ROOT + "unzipped/"; }
std::string DestFolder() { return Platform::PERSISTENT_DATA_PATH() + "/AssetBundle/"; }
std::string Now() { return Extensions::GetTarviDateString(engine::WallClock::LocalNow()); }

}  // namespace

const char* BackgroundResManager::StateName(TaskState state) {
    switch (state) {
        case TaskState::ToBeDownloaded: return "ToBeDownloaded";
        case TaskState::ToBeUncompressed: return "ToBeUncompressed";
        case TaskState::ToBeCopied: return "ToBeCopied";
        case TaskState::ToBeExecuted: return "ToBeExecuted";
        case TaskState::Finished: return "Finished";
    }
    return "?";
}

// ---- task ----

void BackgroundResManager::BackgroundDownloadTask::SetState(TaskState state) {
    // Logged before the assignment because the line needs the old state too.
    engine::Debug::Log(std::string(StateName(_state)) + " -> " + StateName(state));
    _state = state;
}

std::string BackgroundResManager::BackgroundDownloadTask::FileFullName() const { return BG_RES_ROOT + fileName; }

std::string BackgroundResManager::BackgroundDownloadTask::UnzippedFolder() const { return BG_RES_ROOT + "unzipped-" + fileName + "/"; }

// shared_from_this needs a task already owned by a shared_ptr, as AddTask and Load create it.
// RunSteps takes that pointer by value, so the suspended routine keeps the task alive even if it
// leaves the list meanwhile.
engine::Routine BackgroundResManager::BackgroundDownloadTask::Run(TaskState stopState, bool skipOnError) {
    return RunSteps(shared_from_this(), stopState, skipOnError);
}

engine::Routine BackgroundResManager::BackgroundDownloadTask::RunSteps(std::shared_ptr<BackgroundDownloadTask> self, TaskState stopState,
                                                                      bool skipOnError) {
    while (true) {
        // Tested before every step, so a task already at stopState does no work and only waits a
        // frame. A task past its stop state never meets this test and runs on to Finished: one at
        // ToBeExecuted does so even with stopState ToBeCopied.
        if (self->_state == stopState) {
            co_await engine::NextFrame{};
            co_return;
        }
        if (self->isGivenUp) co_return;
        // A failed move leaves the task at ToBeCopied with the error set, so later deploy passes
        // skip it. The flag is not written by Save, so after a restart the move is tried again.
        if (self->isErrorExist && skipOnError) co_return;
        bool ok = true;
        switch (self->_state) {
            // ok lives in this routine's frame, which stays suspended until Download ends, so the
            // pointer remains valid.
            case TaskState::ToBeDownloaded: co_await self->Download(&ok); break;
            case TaskState::ToBeUncompressed:
                ok = self->Uncompress();
                // Unpacking runs without suspending; the wait afterwards puts the next step in a
                // later frame.
                co_await engine::NextFrame{};
                break;
            case TaskState::ToBeCopied:
                ok = self->CopyToDest();
                co_await engine::NextFrame{};
                break;
            case TaskState::ToBeExecuted:
                ok = self->ExecuteCommand();
                co_await engine::NextFrame{};
                break;
            case TaskState::Finished: co_return;
        }
        if (!ok) {
            // The task's turn ends here: it is tried again on a later round, not at once.
            self->StepFailed();
            co_return;
        }
        // A step that went through shows that an earlier error is gone.
        self->failedTries = 0;
        self->isErrorExist = false;
    }
}

void BackgroundResManager::BackgroundDownloadTask::StepFailed() {
    ++failedTries;
    // With MAX_TRIES at 5, failures 1 to 4 return here and the fifth gives the task up. A
    // successful step in between sets the count back to 0.
    if (failedTries < MAX_TRIES) return;
    isGivenUp = true;
    engine::Debug::LogError("BackgroundResManager: task " + url + fileName + " failed " + std::to_string(failedTries) +
                            " times in a row in state " + StateName(_state) + "; given up");
}

engine::Routine BackgroundResManager::BackgroundDownloadTask::Download(bool* ok) {
    WebRequestDownload request(url);
    co_await request.StartYield(BG_RES_ROOT, fileName, 0, nullptr, nullptr, 0);
    if (request.errorCode() != WebRequestDownload::ErrorCodeEnum::None) {
        engine::Debug::LogWarning("BackgroundResManager: download of " + url + fileName + " failed: " +
                                  WebRequestDownload::ErrorCodeName(request.errorCode()));
        *ok = false;
        co_return;
    }
    // The sum is taken from the file that arrived, so CheckFileStateRight can later tell whether
    // the zip has changed since this download.
    md5 = CryptUtils::Md5FromFile(FileFullName());
    downloadedTime = Now();
    SetState(TaskState::ToBeUncompressed);
}

// Success moves on to ToBeCopied. On failure the state depends on the zip: CheckFileStateRight
// leaves an unchanged one at ToBeUncompressed for another try and sends a missing or changed one
// back to ToBeDownloaded.
bool BackgroundResManager::BackgroundDownloadTask::Uncompress() {
    bool ok = false;
    std::error_code ec;
    // What an earlier, failed unpack left must not be deployed with this one.
    fs::remove_all(UnzippedFolder(), ec);
    try {
        ok = ZipHelper::UnzipFile(FileFullName(), UnzippedFolder());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("BackgroundResManager: unzip of ") + FileFullName() + " failed: " + e.what());
    }
    if (ok) {
        SetState(TaskState::ToBeCopied);
        return true;
    }
    // Called for its effect on the state; the result is not needed because the step has failed
    // either way.
    CheckFileStateRight();
    isErrorExist = true;
    return false;
}

// Moves the unpacked files into the asset-bundle folder. A failed move keeps the state at
// ToBeCopied, while a missing unpack folder sets it back to ToBeUncompressed. Both count as a
// failed step and set isErrorExist.
bool BackgroundResManager::BackgroundDownloadTask::CopyToDest() {
    bool ok = false;
    std::error_code ec;
    try {
        std::string unzipped = UnzippedFolder();
        if (!fs::is_directory(unzipped, ec) && fs::is_directory(SharedUnzippedFolder(), ec)) unzipped = SharedUnzippedFolder();
        if (fs::is_directory(unzipped, ec)) {
            // A partial move is thrown so that it ends in the same handler as a file system
            // exception, before the state can advance.
            if (!Extensions::MoveDirectory(unzipped, DestFolder())) throw std::runtime_error("not every file could be moved");
            SetState(TaskState::ToBeExecuted);
            deployedTime = Now();
            ok = true;
        } else {
            SetState(TaskState::ToBeUncompressed);
            isErrorExist = true;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("BackgroundResManager: deploying ") + fileName + " failed: " + e.what());
        isErrorExist = true;
    }
    // The zip goes whether or not the move worked. A task set back to ToBeUncompressed therefore
    // finds no zip on its next turn, and CheckFileStateRight sends it on to ToBeDownloaded.
    fs::remove(FileFullName(), ec);
    return ok;
}

bool BackgroundResManager::BackgroundDownloadTask::ExecuteCommand() {
    try {
        // An empty command counts as done, so such a task finishes without an executor being set.
        if (!luaCmd.empty()) {
            BackgroundResManager* manager = Instance();
            // Caught below like an error from the command itself: the state stays ToBeExecuted, so
            // the command can be tried again.
            if (!manager || !manager->luaExecutor) throw std::runtime_error("no command executor");
            manager->luaExecutor(luaCmd);
        }
        SetState(TaskState::Finished);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("BackgroundResManager: command of ") + fileName + " failed: " + e.what());
        isErrorExist = true;
        return false;
    }
}

bool BackgroundResManager::BackgroundDownloadTask::CheckFileStateRight() {
    std::error_code ec;
    const std::string file = FileFullName();
    if (fs::is_regular_file(file, ec)) {
        if (CryptUtils::Md5FromFile(file) == md5) return true;
        // The mismatched file is deleted, so the next download starts without it.
        SetState(TaskState::ToBeDownloaded);
        fs::remove(file, ec);
        return false;
    }
    SetState(TaskState::ToBeDownloaded);
    return false;
}

// ---- list ----

bool BackgroundResManager::BGDTasks::Remove(const TaskPtr& task) {
    const int index = IndexOf(task);
    if (index < 0) return false;
    RemoveAt(static_cast<std::size_t>(index));
    return true;
}

int BackgroundResManager::BGDTasks::IndexOf(const TaskPtr& task) const {
    // Compares pointers, not fields: two tasks with equal contents are different entries.
    const auto it = std::find(tasks.begin(), tasks.end(), task);
    return it == tasks.end() ? -1 : static_cast<int>(it - tasks.begin());
}

void BackgroundResManager::BGDTasks::CopyTo(std::vector<TaskPtr>& array, std::size_t arrayIndex) const {
    // Grows the array only when it is too short. With 2 elements, arrayIndex 1 and 3 tasks, it is
    // resized to 4; element 0 stays and elements 1 to 3 are overwritten.
    if (array.size() < arrayIndex + tasks.size()) array.resize(arrayIndex + tasks.size());
    std::copy(tasks.begin(), tasks.end(), array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
}

// ---- manager ----

void BackgroundResManager::Init() {
    BG_RES_ROOT = Platform::PERSISTENT_DATA_PATH() + "/AssetBundle/background/";
    TASK_INFO_FILE = BG_RES_ROOT + "task_info.json";
    std::error_code ec;
    // A first start has no stored list, so the missing file is passed over without the error Load
    // might log.
    if (fs::exists(TASK_INFO_FILE, ec)) Load();
}

void BackgroundResManager::AddTask(const std::string& url, const std::string& luaCmd) {
    if (url.empty()) return;
    BackgroundResManager* self = Instance();
    if (!self) return;
    const std::size_t slash = url.rfind('/');
    auto task = std::make_shared<BackgroundDownloadTask>();
    // The address is cut after its last slash: "a/b/c.zip" gives url "a/b/" and fileName "c.zip".
    // Without a slash, url is empty and the whole text is the file name.
    task->url = slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
    task->fileName = slash == std::string::npos ? url : url.substr(slash + 1);
    task->luaCmd = luaCmd;
    if (!assetbundle::Common::IsSafeName(task->fileName, "task file")) return;
    for (const TaskPtr& t : self->tasks) {
        if (t->url == task->url) return;
    }
    // Adding does not start the loop. If it has already ended, Run must be called again for the
    // new task to be fetched.
    self->tasks.Add(std::move(task));
}

void BackgroundResManager::Run() {
    BackgroundResManager* self = Instance();
    // One loop at a time: a second one would step the same tasks and write the same files.
    if (!self || self->IsRunning()) return;
    self->loop_ = self->StartCoroutine(self->Loop());
}

void BackgroundResManager::SetLuaExecutor(std::function<void(const std::string&)> executor) {
    if (BackgroundResManager* self = Instance()) self->luaExecutor = std::move(executor);
}

engine::Routine BackgroundResManager::CheckTaskFinished() { return Deploy(Instance()); }

// Static and given the manager as a parameter because the routine may be started on another host.
// The weak-style check through the Ref before each Save covers a manager that goes away while a
// task is awaited.
engine::Routine BackgroundResManager::Deploy(BackgroundResManager* self) {
    if (!self) co_return;
    engine::Ref<BackgroundResManager> manager(self);
    // A copy, because tasks may be added while a step is awaited, which could invalidate iterators
    // into the live list.
    const std::vector<TaskPtr> list = self->tasks.tasks;
    for (const TaskPtr& task : list) {
        if (task->state() != TaskState::ToBeCopied) continue;
        co_await task->Run(TaskState::Finished, true);
        if (BackgroundResManager* m = manager.get()) m->Save();
    }
    co_await engine::NextFrame{};
}

// ToBeExecuted counts as work, which lets the loop retry a command that failed in the deploy pass.
bool BackgroundResManager::HasTaskToRun() const {
    // Tasks at ToBeCopied wait for the deploy pass; finished and given-up ones are done.
    return std::any_of(tasks.begin(), tasks.end(), [](const TaskPtr& t) {
        return !t->isGivenUp && t->state() != TaskState::ToBeCopied && t->state() != TaskState::Finished;
    });
}

engine::Routine BackgroundResManager::Loop() {
    while (true) {
        if (tasks.Count() == 0 || !HasTaskToRun()) co_return;
        // Iterating a copy keeps the round valid when AddTask grows the list during a wait; tasks
        // added meanwhile join the next round.
        const std::vector<TaskPtr> round = tasks.tasks;
        for (const TaskPtr& task : round) {
            if (task->state() != TaskState::Finished) co_await task->Run(TaskState::ToBeCopied, false);
            // Saving after each task rather than after the round means an interrupted round loses
            // at most the progress of the task in hand.
            Save();
        }
        co_await engine::WaitForSeconds{FiveSeconds};
    }
}

void BackgroundResManager::Save() const {
    FileHelper::ConfirmDirectory(BG_RES_ROOT);
    engine::Json list = engine::Json::array();
    for (const TaskPtr& t : tasks) {
        // The error flag, the failure count and isGivenUp are left out, so a given-up task gets a
        // full set of tries after a restart.
        list.push_back({{"url", t->url},
                        {"md5", t->md5},
                        {"luaCmd", t->luaCmd},
                        {"fileName", t->fileName},
                        {"downloadedTime", t->downloadedTime},
                        {"deployedTime", t->deployedTime},
                        {"_state", static_cast<int>(t->state())}});
    }
    engine::Json j;
    j["tasks"] = std::move(list);
    if (!FileHelper::WriteTextToFile(TASK_INFO_FILE, j.dump())) engine::Debug::LogError("BackgroundResManager: cannot write " + TASK_INFO_FILE);
}

void BackgroundResManager::Load() {
    const std::string text = FileHelper::ReadFileAllText(TASK_INFO_FILE);
    // Filled on the side and moved into tasks only at the end, so an exception halfway leaves the
    // current list untouched.
    BGDTasks loaded;
    try {
        const engine::Json j = engine::Json::parse(text);
        for (const engine::Json& e : j.at("tasks")) {
            auto task = std::make_shared<BackgroundDownloadTask>();
            task->url = e.value("url", std::string());
            task->md5 = e.value("md5", std::string());
            task->luaCmd = e.value("luaCmd", std::string());
            task->fileName = e.value("fileName", std::string());
            task->downloadedTime = e.value("downloadedTime", std::string());
            task->deployedTime = e.value("deployedTime", std::string());
            const int state = e.value("_state", 0);
            if (!assetbundle::Common::IsSafeName(task->fileName, "task file")) continue;
            // Valid values are 0 to 4. A 5 would match no case in RunSteps, where ok would stay
            // true and the loop would spin without ever yielding.
            if (state < 0 || state > static_cast<int>(TaskState::Finished)) {
                engine::Debug::LogError("BackgroundResManager: refused stored task " + task->fileName + " in state " + std::to_string(state));
                continue;
            }
            task->_state = static_cast<TaskState>(state);
            loaded.Add(std::move(task));
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError("BackgroundResManager: cannot read " + TASK_INFO_FILE + ": " + e.what());
        return;
    }
    tasks = std::move(loaded);
}
