/*
 * Delivers level bundles by id, from a disk cache or by download. LoadRes is the entry: it joins a
 * download already queued for the id, parks the request in WaitLoadList until the configuration is
 * ready, serves a cached file through LoadLocalRes, or appends to ServerloadList. The LoadWebRes
 * coroutine works that queue from the front, and LoadNextRes advances it. GameSetting remembers
 * the MD5 last installed for a level; it must equal the configured one for the cached file to
 * count. Static methods reach the queues through Inst.
 */
#include "resources/levels/ResManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/CryptUtils.h"
#include "base/FileHelper.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "gamedata/GameSetting.h"
#include "resources/levels/NetWorkListen.h"

ENGINE_REGISTER_COMPONENT(ResManager, engine::Component) {}

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Just the first resource of a level is used. Null means there is no configuration or its list is
// empty.
const LevelResources* FirstResource(const ResManager::ResItem& item) {
    return item.config && !item.config->resources.empty() ? &item.config->resources.front() : nullptr;
}

}  // namespace

// Records the configured MD5 as the installed one, so call it after the file has been written.
void ResManager::ResItem::SetMD5() const {
    if (const LevelResources* r = FirstResource(*this)) GameSetting::SetConfig("LevelMD5_" + std::to_string(config->id), r->md5);
}

std::string ResManager::ResItem::GetMD5(int id) { return GameSetting::GetConfig("LevelMD5_" + std::to_string(id), ""); }

// The MD5 becomes a file name, so exactly 32 hex digits are required; this keeps separators and
// dots out of the path. The case is kept as given.
std::optional<std::string> ResManager::CachePath(const std::string& md5) {
    if (md5.size() != 32 || !std::all_of(md5.begin(), md5.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        engine::Debug::LogError("ResManager: refused a level file name that is not an MD5: " + md5);
        return std::nullopt;
    }
    return engine::Application::persistentDataPath().string() + "/Res/" + md5;
}

void ResManager::Init(std::function<void()> success, std::function<void()> failed, std::function<void(const std::string&)> loadStart,
                      std::function<void(const std::string&)> loadFailed, std::function<void(const std::string&)> loadSuccess) {
    // A second call before Reset returns here, and its callbacks are dropped.
    if (IsInit) return;
    IsInit = true;
    engine::GameObject* res = engine::GameObject::Create("ResManager");
    engine::GameObject::DontDestroyOnLoad(res);
    res->AddComponent<ResManager>();
    engine::GameObject* api = engine::GameObject::Create("WebApi");
    engine::GameObject::DontDestroyOnLoad(api);
    api->AddComponent<WebApi>();
    InitSuccessCall = std::move(success);
    InitFaildCall = std::move(failed);
    VH_LoadStart = std::move(loadStart);
    VH_LoadFaild = std::move(loadFailed);
    VH_LoadSuccess = std::move(loadSuccess);
}

// Clears the static state so that Init can run again. The game objects Init created are not
// destroyed here.
void ResManager::Reset() {
    Inst = nullptr;
    InitSuccessCall = nullptr;
    InitFaildCall = nullptr;
    VH_LoadStart = nullptr;
    VH_LoadFaild = nullptr;
    VH_LoadSuccess = nullptr;
    IsInit = false;
    IsReady = false;
    RetryDelaySeconds = 1.f;
}

void ResManager::OnDestroy() {
    // The check keeps a late destroy of an old instance from clearing a newer one.
    if (Inst == this) Inst = nullptr;
}

void ResManager::InitFaild() {
    if (auto call = std::move(InitFaildCall)) {
        // A moved-from std::function has an unspecified state, so it is cleared explicitly. Doing
        // so before the call means the callback runs once at most.
        InitFaildCall = nullptr;
        call();
    }
    // Requests that waited for the configuration now fail, once each.
    if (Inst) {
        // The list is taken out first, so a callback that calls LoadRes again adds to the fresh
        // list and not to the one being walked.
        auto waiting = std::move(Inst->WaitLoadList);
        Inst->WaitLoadList.clear();
        for (auto& item : waiting) {
            for (auto& f : item.FailedCall) f(FailedType::LoadFailed);
        }
    }
}

void ResManager::ConfigIsReady() {
    engine::Debug::Log("---------------读取服务器配置完毕!!");
    NetWorkListen::Close();
    // Must be set before the replay below, or LoadRes would park the same requests again.
    IsReady = true;
    if (!Inst) return;
    auto waiting = std::move(Inst->WaitLoadList);
    Inst->WaitLoadList.clear();
    // Each request starts over with its id, so its configuration is looked up afresh. A waiting
    // item has at most one callback of each kind, since LoadRes merges callbacks only in
    // ServerloadList; taking the front loses none.
    for (auto& item : waiting) {
        LoadRes(std::stoi(item.name), item.CheakLoadNext, item.loadType, item.branchCode,
                item.SuccessCall.empty() ? nullptr : item.SuccessCall.front(), item.LoadingCall.empty() ? nullptr : item.LoadingCall.front(),
                item.FailedCall.empty() ? nullptr : item.FailedCall.front());
    }
    if (InitSuccessCall) InitSuccessCall();
}

// True when an MD5 is stored for the level, its file exists and it equals the configured one. A
// new MD5 in the configuration therefore makes the old file count as absent.
bool ResManager::IsCached(const ResItem& item) {
    const LevelResources* r = FirstResource(item);
    if (!r) return false;
    const std::string stored = ResItem::GetMD5(item.config->id);
    auto path = stored.empty() ? std::nullopt : CachePath(stored);
    std::error_code ec;
    return path && fs::exists(*path, ec) && stored == r->md5;
}

// The order of the checks matters: join a queued download, wait for the configuration, reject a
// missing one or an app version that is too low, try the cache, then download. Failures reach the
// caller through the failed callback.
void ResManager::LoadRes(int id, bool loadNext, LoadResType type, BranchCode branch, SuccessCallback success, LoadingCallback loading,
                         FailedCallback failed) {
    const std::string name = std::to_string(id);
    if (Inst) {
        // Matched by id alone. The callbacks join the queued entry, so one download answers
        // several callers, and the small progress value shows that the request was taken.
        for (auto& queued : Inst->ServerloadList) {
            if (queued.name != name) continue;
            if (success) queued.SuccessCall.push_back(success);
            if (failed) queued.FailedCall.push_back(failed);
            if (loading) {
                queued.LoadingCall.push_back(loading);
                loading(0.01f);
            }
            return;
        }
    }
    ResItem item;
    item.name = name;
    if (success) item.SuccessCall.push_back(success);
    if (loading) item.LoadingCall.push_back(loading);
    if (failed) item.FailedCall.push_back(failed);
    item.loadType = type;
    item.branchCode = branch;
    item.CheakLoadNext = loadNext;
    item.config = WebApi::GetWebApiLevelConfig(id, static_cast<int>(type), static_cast<int>(branch));

    if (!IsReady && type == LoadResType::Main && Inst) {
        // The stage list comes with the configuration: wait for it, and report only then.
        engine::Debug::Log("------配置还未读取成功!放入等待队列");
        Inst->WaitLoadList.push_back(std::move(item));
        return;
    }
    const LevelResources* r = FirstResource(item);
    if (!r) {
        for (auto& f : item.FailedCall) f(FailedType::LoadFailed);
        engine::Debug::Log("<color=red>获取不到下载配置:" + name + "</color>");
        return;
    }
    if (WebApi::CompareVersions(engine::Application::version(), item.config->min_app_version) < 0) {
        for (auto& f : item.FailedCall) f(FailedType::LowVersion);
        engine::Debug::Log("<color=red>" + name + "当前版本低于:" + item.config->min_app_version + "</color>");
        return;
    }
    const std::string stored = ResItem::GetMD5(item.config->id);
    if (auto path = stored.empty() ? std::nullopt : CachePath(stored)) {
        engine::Debug::Log("检测资源是否下载:" + *path);
        std::error_code ec;
        if (fs::exists(*path, ec)) {
            // The stored MD5 names the file on disk. If it still matches, the file is used;
            // otherwise the file is outdated and removed, since the new version is saved under
            // another name.
            if (stored == r->md5) {
                if (Inst) Inst->LoadLocalRes(item);
                if (loadNext) LoadNextIDRes(id, type, branch);
                return;
            }
            fs::remove(*path, ec);
        }
    }
    // Types other than Main get this far before the configuration is ready, so a cached copy can
    // serve them early; without one they wait too.
    if (!IsReady) {
        engine::Debug::Log("------配置还未读取成功!放入等待队列");
        if (Inst) Inst->WaitLoadList.push_back(std::move(item));
        return;
    }
    if (VH_LoadStart) VH_LoadStart(name);
    const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    if (online && Inst) {
        // Only a request that finds nothing loading starts the loop; later ones are picked up by
        // the loop already running. The item is moved into the queue, so the code after that uses
        // the parameters.
        const bool idle = !Inst->IsLoading;
        Inst->ServerloadList.push_back(std::move(item));
        if (idle) {
            Inst->StartCoroutine(Inst->LoadWebRes());
            if (loadNext) LoadNextIDRes(id, type, branch);
        } else if (loading) {
            loading(0.f);
        }
        return;
    }
    const FailedType why = Inst ? FailedType::NetNotReachable : FailedType::LoadFailed;
    engine::Debug::Log(Inst ? "<color=red>未连接网络</color>" : "<color=red>资源下载器未初始化</color>");
    if (failed) failed(why);
    if (VH_LoadFaild) VH_LoadFaild(name);
}

// True means the file is already cached, and then no callback runs. False means either that there
// is no configuration or that the request went to LoadRes, with the outcome left to the callbacks.
bool ResManager::CheakAndLoad(int id, bool loadNext, LoadResType type, BranchCode branch, SuccessCallback success, LoadingCallback loading,
                              FailedCallback failed) {
    ResItem probe;
    probe.config = WebApi::GetWebApiLevelConfig(id, static_cast<int>(type), static_cast<int>(branch));
    if (!probe.config) {
        if (failed) failed(FailedType::LoadFailed);
        engine::Debug::Log("<color=red>CheakAndLoad--------------没有关卡配置!</color>");
        return false;
    }
    if (IsCached(probe)) return true;
    LoadRes(id, loadNext, type, branch, std::move(success), std::move(loading), std::move(failed));
    return false;
}

engine::Routine ResManager::LoadWebRes() {
    for (;;) {
        if (ServerloadList.empty()) {
            IsLoading = false;
            co_return;
        }
        IsLoading = true;
        // Safe to dereference, because LoadRes queues an item only after FirstResource returned a
        // record for it.
        const std::string address = FirstResource(ServerloadList.front())->url;
        engine::Debug::Log("LoadRes...........................下载！！:" + address);
        auto request = engine::WebRequest::Get(address);
        request->Send();
        while (!request->isDone()) {
            // The queue can be emptied while the coroutine is suspended, so it is tested again
            // before the front is touched.
            if (ServerloadList.empty()) co_return;
            for (auto& l : ServerloadList.front().LoadingCall) l(request->downloadProgress());
            co_await engine::NextFrame{};
        }
        if (ServerloadList.empty()) co_return;
        // Both references point into the head of the queue, so neither may be used once
        // LoadNextRes has popped it.
        ResItem& item = ServerloadList.front();
        const LevelResources& res = *FirstResource(item);
        // An error status such as 404 still delivers a body, so the response code is tested as
        // well as the error text.
        const bool fetched = request->error().empty() && request->responseCode() < 400;
        const std::string md5 = fetched ? Lower(CryptUtils::Md5(request->data())) : std::string();
        auto path = CachePath(res.md5);
        // The bytes must hash to the configured MD5 before they are saved; both sides are lowered
        // because hex digits may come in either case.
        if (fetched && path && md5 == Lower(res.md5)) {
            if (VH_LoadSuccess) VH_LoadSuccess(item.name);
            FileHelper::ConfirmDirectory(fs::path(*path).parent_path().string());
            FileHelper::WriteBytesToFile(*path, request->data());
            engine::Debug::Log("LoadRes..........................写入成功:" + item.name);
            item.SetMD5();
            engine::Debug::Log("LoadRes...........................设置版本成功！！");
            if (!item.SuccessCall.empty()) {
                // The bundle is opened just when someone wants it, and the callbacks share it. It
                // is unloaded right after the last one, so they must take what they need before
                // returning, and cope with null.
                auto bundle = engine::AssetBundle::LoadFromMemory(request->data());
                for (auto& s : item.SuccessCall) s(item.config->id, bundle);
                if (bundle) bundle->Unload(false);
            }
            engine::Debug::Log("LoadRes...........................返回数据成功！！");
            LoadNextRes();
            continue;
        }
        engine::Debug::Log("<color='red'>" + address + "LoadRes...........................下载错误" + request->error() + "</color>");
        // The item stays at the head and is tried again up to ReloadNum times. With a
        // RetryDelaySeconds of 1 the pauses are 1 s, then 2 s. An MD5 that CachePath refused is
        // not retried, as no download could match it.
        if (path && item.loadNum < ReloadNum) {
            ++item.loadNum;
            // A pause before each new try, longer each time.
            co_await engine::WaitForSecondsRealtime{RetryDelaySeconds * static_cast<float>(item.loadNum)};
            continue;
        }
        if (VH_LoadFaild) VH_LoadFaild(item.name);
        for (auto& f : item.FailedCall) f(FailedType::LoadFailed);
        LoadNextRes();
    }
}

// Drops the finished head, then serves followers that are cached by now. With 5, 6, 7 queued and
// just 6 cached, it drops 5, serves and drops 6, and leaves 7 in front. When nothing is left, the
// empty queue ends the loop.
void ResManager::LoadNextRes() {
    while (ServerloadList.size() > 1) {
        ServerloadList.pop_front();
        if (!IsCached(ServerloadList.front())) return;  // the download loop takes it next
        LoadLocalRes(ServerloadList.front());
    }
    IsLoading = false;
    ServerloadList.clear();
}

// Prefers a bundle held in memory over the file. Without a success callback nothing is opened, as
// having the file is enough. Progress callbacks get 1 in either case.
void ResManager::LoadLocalRes(ResItem& item) {
    auto held = loadResList.find(item.name);
    if (held != loadResList.end()) {
        if (!item.SuccessCall.empty()) {
            for (auto& s : item.SuccessCall) s(item.config->id, held->second);
            // This erases the entry that held points to, so held must not be used afterwards.
            FreeLoadRes(item.config->id);
        }
        engine::Debug::Log("LoadRes...........................读取内存中资源成功:" + item.name);
    } else if (!item.SuccessCall.empty()) {
        auto path = CachePath(FirstResource(item)->md5);
        auto bundle = path ? engine::AssetBundle::LoadFromFile(*path) : nullptr;
        for (auto& s : item.SuccessCall) s(item.config->id, bundle);
        if (bundle) bundle->Unload(false);
        engine::Debug::Log("LoadRes...........................读取本地资源成功:" + item.name);
    }
    for (auto& l : item.LoadingCall) l(1.f);
}

void ResManager::FreeLoadRes(int id) {
    if (!Inst) return;
    auto it = Inst->loadResList.find(std::to_string(id));
    if (it == Inst->loadResList.end()) return;
    if (it->second) it->second->Unload(false);
    Inst->loadResList.erase(it);
}

// The parameters are taken by value, so the coroutine keeps its own callback and share of the
// bundle during the wait.
engine::Routine ResManager::SendSucessCall(SuccessCallback callback, int id, std::shared_ptr<engine::AssetBundle> bundle) {
    co_await engine::WaitForSeconds{0.5f};
    if (callback) callback(id, bundle);
}

// Requests the following levels without callbacks: id 7 with a count of 3 asks for 8, 9 and 10.
// Passing false for loadNext keeps these requests from asking for more in turn.
void ResManager::LoadNextIDRes(int id, LoadResType type, BranchCode branch) {
    const int count = WebApi::GetDownloadStageCount();
    for (int next = id + 1; next <= id + count; ++next) LoadRes(next, false, type, branch, nullptr, nullptr, nullptr);
}

std::shared_ptr<engine::Prefab> ResManager::LoadBuiltInLevel(int id) {
    if (id > MaxBuiltInLevelID) return nullptr;
    // Starts fetching the levels after the built-in ones once few of those remain. If
    // MaxBuiltInLevelID were 20 and the reserve 3, level 17 would be the first to trigger it,
    // since 20 - 17 = 3.
    if (WebApi::GetMinStageReserver() >= MaxBuiltInLevelID - id) LoadNextIDRes(MaxBuiltInLevelID, LoadResType::Main, BranchCode::None);
    return engine::Resources::Load<engine::Prefab>(std::string(BuiltInLevelName) + std::to_string(id));
}
