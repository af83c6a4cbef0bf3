/*
 * Links the game to a real-name check on the platform side. Requests go out as static calls on a
 * native class, and the answers come back as messages to the component, so Create must have run
 * before an answer can be received. One pair of callbacks and the checkPending_ flag describe the
 * check in progress; a passed check is kept in the preferences and so outlasts the run.
 */
#include "services/china/AntiAddictSystem.h"

#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/NativeClass.h"
#include "platform/ZantProtocol.h"

using platform::ZantProtocol;

ENGINE_REGISTER_COMPONENT(AntiAddictSystem, engine::Component) {
    t.Message(ZantProtocol::kIdAuthSuccess, &AntiAddictSystem::IdAuthSuccess)
        .Message(ZantProtocol::kIdAuthFailed, &AntiAddictSystem::IdAuthFailed)
        .Message(ZantProtocol::kClearDataFinish, &AntiAddictSystem::ClearDataFinish)
        .Message(ZantProtocol::kPlayRestricted, &AntiAddictSystem::PlayRestricted)
        .Message(ZantProtocol::kJuvenilesAntiAddictNotify, &AntiAddictSystem::JuvenilesAntiAddictNotify);
}

namespace {
platform::NativeClass Zant() { return platform::NativeClass(ZantProtocol::kClassName); }
}  // namespace

void AntiAddictSystem::Create() {
    if (Inst) return;
    engine::GameObject::Create(kObjectName)->AddComponent<AntiAddictSystem>();
}

// Waiting callbacks are dropped without being called, and the stored result of the check stays.
void AntiAddictSystem::ResetStatics() {
    Inst = nullptr;
    DoAuthentication_Success = nullptr;
    DoAuthentication_Failed = nullptr;
    checkPending_ = false;
}

void AntiAddictSystem::Awake() {
    Inst = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AntiAddictSystem::OnDestroy() {
    if (Inst.get() == this) Inst = nullptr;
}

bool AntiAddictSystem::IsAuthentication() { return engine::PlayerPrefs::GetInt(kAuthenticationKey, 0) == 1; }

// The stored result is tested first, so a player who has passed causes no native call.
bool AntiAddictSystem::IsOpenAuthenticationUiStartApp() { return !IsAuthentication() && IsOpenAuthentication(); }

bool AntiAddictSystem::IsOpenAuthentication() { return Zant().CallStaticBool(ZantProtocol::kIsAllowIdAuth); }

bool AntiAddictSystem::IsOpenWriteOff() { return Zant().CallStaticBool(ZantProtocol::kIsAllowWriteOff); }

void AntiAddictSystem::DoAuthentication(const std::string& name, const std::string& idNum, std::function<void()> Success,
                                        std::function<void()> Failed) {
    // An incomplete identity fails at once, before the shared state is touched, so a check already
    // in progress keeps its callbacks.
    if (name.empty() || idNum.empty()) {
        if (Failed) Failed();
        return;
    }
    DoAuthentication_Success = std::move(Success);
    DoAuthentication_Failed = std::move(Failed);
    // The flag and callbacks are set before the native call, so an answer that arrives during the
    // call is accepted.
    checkPending_ = true;
    engine::Json identity = engine::Json::object();
    identity["name"] = name;
    identity["idNum"] = idNum;
    // With the replace handler, bytes that are not valid UTF-8 become the replacement character;
    // the default handler would throw.
    Zant().CallStatic(ZantProtocol::kDoIdAuth, {identity.dump(-1, ' ', false, engine::Json::error_handler_t::replace)});
}

void AntiAddictSystem::OpenAuthentication() {
    // Without the flag the window's answer would be ignored. No callbacks are taken here, so the
    // caller learns the result from IsAuthentication.
    checkPending_ = true;
    Zant().CallStatic(ZantProtocol::kMedDoIdAuth);
}

void AntiAddictSystem::ClearData() {
    // The stored pass is withdrawn at once, without waiting for the component; the other
    // preferences go when ClearDataFinish arrives.
    engine::PlayerPrefs::SetInt(kAuthenticationKey, 0);
    engine::PlayerPrefs::Save();
    Zant().CallStatic(ZantProtocol::kClearData);
}

void AntiAddictSystem::IdAuthSuccess(const std::string&) {
    if (!checkPending_) {
        engine::Debug::LogWarning("AntiAddictSystem: IdAuthSuccess without a check in progress; ignored");
        return;
    }
    checkPending_ = false;
    engine::PlayerPrefs::SetInt(kAuthenticationKey, 1);
    engine::PlayerPrefs::Save();
    // The callback is taken out and the shared state cleared before it runs, so it can start a new
    // check without that check's callbacks being wiped afterwards.
    auto success = std::move(DoAuthentication_Success);
    DoAuthentication_Success = nullptr;
    DoAuthentication_Failed = nullptr;
    if (success) success();
}

void AntiAddictSystem::IdAuthFailed(const std::string&) {
    if (!checkPending_) {
        engine::Debug::LogWarning("AntiAddictSystem: IdAuthFailed without a check in progress; ignored");
        return;
    }
    // A failure leaves the stored result untouched; it writes no 0.
    checkPending_ = false;
    auto failed = std::move(DoAuthentication_Failed);
    DoAuthentication_Success = nullptr;
    DoAuthentication_Failed = nullptr;
    if (failed) failed();
}

void AntiAddictSystem::ClearDataFinish(const std::string&) {
    engine::PlayerPrefs::DeleteAll();
    // Saved before Quit, so that the deletion does not depend on what happens during shutdown.
    engine::PlayerPrefs::Save();
    engine::Application::Quit();
}
