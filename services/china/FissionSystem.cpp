/*
 * Runs a player's reward account over signed GET requests: registration, missions, red packets and
 * withdrawals. An operation checks Ready and hands its path and fields to SendGet, which completes
 * and signs the query, and Answer turns the reply into a call of either success or failed.
 * GetUserInfo has to have found or registered a user id before the operations that need one. A
 * withdrawal without a bound WeChat account is parked, the login is opened, and WeChatAuthCallback
 * binds the account and then runs the withdrawal again. The user id, login values and parked
 * withdrawal are static and shared by all calls.
 */
#include "services/china/FissionSystem.h"

#include <algorithm>

#include "base/CryptUtils.h"
#include "base/SettingReader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZNative.h"
#include "platform/NativeClass.h"
#include "platform/ZantProtocol.h"
#include "services/tracking/WebText.h"

ENGINE_REGISTER_COMPONENT(FissionSystem, engine::Component) {
    t.Message(platform::ZantProtocol::kWeChatAuthCallback, &FissionSystem::WeChatAuthCallback);
}

namespace {

using Debug = engine::Debug;
using FaildReason = FissionSystem::FaildReason;

// The pairs whose values name the player's account or carry a login code: never logged.
bool IsSecretPair(const std::string& key) { return key == "user_id" || key == "bind_code"; }

// The paths begin with a slash, so those at the end of the setting are removed: "host//" and
// "/ladder" join as "host/ladder".
std::string BaseUrl() {
    std::string base = SettingReader::ScriptableObject()->FissionBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// The answer's "code" as text: numbers and texts alike; "" when missing.
std::string CodeText(const engine::Json& body) {
    auto it = body.find("code");
    if (it == body.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    // Makes 0 and "0" the same for the comparisons in Answer. Other types keep their JSON text, so
    // 0.0 becomes "0.0" and does not count as success.
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return it->dump();
}

bool HasWechat(const engine::Json& data) {
    // The type is tested first because data may be null when an answer carries none. The two
    // members just have to be present; their values are not examined.
    return data.is_object() && data.contains("wechat_openid") && data.contains("wechat_appid");
}

// Callers may leave a callback empty; calling an empty std::function would throw.
void Call(const FissionSystem::SuccessCallback& success, const engine::Json& data) {
    if (success) success(data);
}

void Call(const FissionSystem::FailedCallback& failed, FaildReason reason) {
    if (failed) failed(reason);
}

// The member names of an answer, for the log: the values hold account ids and codes.
std::string MemberNames(const engine::Json& j) {
    if (!j.is_object()) return j.is_null() ? "null" : std::string(j.type_name());
    std::string names;
    // An answer {"id":5,"name":"x"} is logged as "{id,name}".
    for (auto it = j.begin(); it != j.end(); ++it) names += (names.empty() ? "" : ",") + it.key();
    return "{" + names + "}";
}

}  // namespace

const char* FissionSystem::Name(FaildReason reason) {
    switch (reason) {
        case FaildReason::NetworkNotReachable: return "NetworkNotReachable";
        case FaildReason::SendError: return "SendError";
        case FaildReason::ErrorResponseCode: return "ErrorResponseCode";
        case FaildReason::ServerError: return "ServerError";
        case FaildReason::ServerError_WrongTime: return "ServerError_WrongTime";
        case FaildReason::NotInit: return "NotInit";
    }
    // Reached just by a number cast to the enum that matches none of its values.
    return "";
}

void FissionSystem::Create() {
    if (Inst) return;
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    go->AddComponent<FissionSystem>();
}

void FissionSystem::ResetStatics() {
    Inst = nullptr;
    app_id.clear();
    bind_code.clear();
    userID.clear();
    GetUserInfoCallBack = nullptr;
    // A parked withdrawal is forgotten without its failed callback being called. The id and
    // binding flag in the preferences stay and are read again later.
    ClearPending();
}

void FissionSystem::Awake() {
    Inst = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void FissionSystem::OnDestroy() {
    if (Inst.get() == this) Inst = nullptr;
    inFlight_.clear();
}

// ---------------------------------------------------------------------------------------
// Requests

std::string FissionSystem::QueryText(const std::map<std::string, std::string>& query) {
    std::string text;
    // The map keeps its keys sorted, so the text, and with it the signature, does not depend on
    // the order in which fields were added: b=2 and a=1 always give "a=1&b=2".
    for (const auto& [key, value] : query) text += (text.empty() ? "" : "&") + key + "=" + value;
    return text;
}

std::string FissionSystem::Sign(const std::string& queryText) {
    // The key stands directly before the query text with no separator, and the digest is written
    // as lower-case hex.
    return WebText::LowerHex(CryptUtils::Md5(SettingReader::ScriptableObject()->FissionSignKey + queryText));
}

// When this returns false it has already called failed, so the operations just return; calling
// failed again would report the refusal twice.
bool FissionSystem::Ready(bool needsUser, const FailedCallback& failed) {
    if (!Inst) {
        Debug::LogWarning("FissionSystem: not created; request refused");
        Call(failed, FaildReason::NotInit);
        return false;
    }
    if (needsUser && userID.empty()) {
        Debug::LogWarning("FissionSystem: no user id yet; request refused");
        Call(failed, FaildReason::NotInit);
        return false;
    }
    return true;
}

void FissionSystem::SendGet(const std::string& path, Query query, SuccessCallback success, FailedCallback failed) {
    // Tested before the query is built, so an offline call fails at once, inside the caller's own
    // call.
    if (!TARVI::QZNative::Instance()->IsNetworkAvailable()) {
        Debug::LogError("<color=red>FissionSystem Error is NetworkNotReachable!</color>");
        Call(failed, FaildReason::NetworkNotReachable);
        return;
    }
    // The common fields are added to this function's own copy of the query. They must all be in
    // place before Sign runs, since a field added later would be sent but not signed.
    query["device_id"] = TARVI::QZNative::Instance()->GetDeviceUID();
    query["platform"] = "a";
    query["package_name"] = GetPackageName();
    query["version_code"] = GetVersionCode();
    query["timestamp"] = std::to_string(engine::WallClock::NowUnixMs());
    const std::string sign = Sign(QueryText(query));

    // The signature covers the values as they are; the address carries them encoded.
    std::string sent, logged;
    for (const auto& [key, value] : query) {
        const std::string sep = sent.empty() ? "" : "&";
        sent += sep + key + "=" + WebText::UrlEncode(value);
        // The logged text is built beside the sent one so that account values can be masked. The
        // signature is left out of the log line as well.
        logged += sep + key + "=" + (IsSecretPair(key) ? std::string("***") : WebText::UrlEncode(value));
    }
    const std::string url = BaseUrl() + path;
    Debug::Log("FissionSystem GET " + url + "?" + logged);

    // The signature is appended last and is not part of the text it was made from.
    auto request = engine::WebRequest::Get(url + "?" + sent + "&sign=" + sign);
    request->SetRequestHeader("Content-Type", "application/json");
    // Stored before Send, so the list owns the request while it runs and the handler can find it
    // even if the answer comes at once.
    Inst->inFlight_.push_back(request);
    engine::Ref<FissionSystem> self(Inst.get());
    // The plain pointer serves to find the list entry and is not dereferenced. Capturing the
    // shared pointer in the request's own handler could form a cycle that keeps the request alive.
    engine::WebRequest* raw = request.get();
    request->Send([self, raw, success = std::move(success), failed = std::move(failed)](engine::WebRequest& r) {
        // Once the component is gone the answer is dropped, and neither callback runs.
        if (!self) return;
        // Keep the request alive while its answer is handled, then let it go.
        auto& list = self->inFlight_;
        auto it = std::find_if(list.begin(), list.end(), [raw](const auto& p) { return p.get() == raw; });
        std::shared_ptr<engine::WebRequest> keep;
        if (it != list.end()) {
            keep = *it;
            // Removed before Answer runs, because a callback may send another request and so
            // change this list. The local pointer keeps the request, and the reference to it,
            // valid until Answer returns.
            list.erase(it);
        }
        self->Answer(r, success, failed);
    });
}

// The tests go from the outside in: transport, HTTP status, JSON form, then the service's own
// code. Every path ends in one callback call, and a later test relies on the earlier ones having
// passed.
void FissionSystem::Answer(engine::WebRequest& r, SuccessCallback success, FailedCallback failed) {
    if (!r.error().empty()) {
        Debug::LogError("<color=red>FissionSystem Error is:" + r.error() + "</color>");
        Call(failed, FaildReason::SendError);
        return;
    }
    if (r.responseCode() != 200) {
        Debug::LogError("<color=red>FissionSystem Error is responseCode:" + std::to_string(r.responseCode()) + "</color>");
        Call(failed, FaildReason::ErrorResponseCode);
        return;
    }
    // With exceptions turned off, a malformed text gives a discarded value, which the next test
    // catches.
    const engine::Json body = engine::Json::parse(r.text(), nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Debug::LogError("<color=red>FissionSystem Error is: the answer is not a JSON object</color>");
        Call(failed, FaildReason::ServerError);
        return;
    }
    const std::string code = CodeText(body);
    if (code == "0") {
        auto data = body.find("data");
        if (data != body.end()) {
            Debug::Log("FissionSystem data:" + MemberNames(*data));
            Call(success, *data);
        } else {
            Debug::Log("Success,But No Data!");
            // Success without data passes a null value, so a success callback must check the type
            // before it reads members, as HasWechat does.
            Call(success, engine::Json());
        }
        return;
    }
    auto error = body.find("error");
    Debug::LogError("<color=red>FissionSystem Error is code:" + code + "," + "msg" + ":" +
                    (error != body.end() ? error->dump() : std::string()) + "</color>");
    // The code "-600", sent as a number or as text, is reported as a wrong time; other codes than
    // "0", including a missing one, become ServerError.
    Call(failed, code == "-600" ? FaildReason::ServerError_WrongTime : FaildReason::ServerError);
}

// ---------------------------------------------------------------------------------------
// Operations

void FissionSystem::GuestRegister(SuccessCallback success, FailedCallback failed) {
    // No user id is asked for, as this request is what provides one. It does not store the id from
    // the answer; GetUserInfo does that.
    if (!Ready(false, failed)) return;
    SendGet("/app_login/api/v1/register", {}, std::move(success), std::move(failed));
}

void FissionSystem::GetUserInfo(SuccessCallback success, FailedCallback failed) {
    if (!Ready(false, failed)) return;
    // The stored id replaces the one in memory. With none stored, userID is empty and the
    // operations that need it are refused until the registration has been answered.
    userID = engine::PlayerPrefs::GetString(USERIDNAME, "");
    if (!userID.empty()) {
        SendGet("/app_login/api/v1/user_info", {{"user_id", userID}}, std::move(success), std::move(failed));
        return;
    }
    GetUserInfoCallBack = std::move(success);
    // The failure callback is needed twice: by the request itself and for a registration answered
    // without an id. The copy must be made before failed is moved away below.
    FailedCallback onFailed = failed;
    SuccessCallback registered = [onFailed](const engine::Json& data) {
        // An account without an id is no account: nothing is stored.
        const engine::Json* id = data.is_object() && data.contains("id") ? &data["id"] : nullptr;
        std::string text;
        // The id may come as text or as an integer: "42" and 42 are both stored as "42". Other
        // types leave the text empty and count as no id.
        if (id && id->is_string()) text = id->get<std::string>();
        else if (id && id->is_number_integer()) text = std::to_string(id->get<long long>());
        if (text.empty()) {
            Debug::LogError("<color=red>FissionSystem Error is: the registration has no id</color>");
            GetUserInfoCallBack = nullptr;
            Call(onFailed, FaildReason::ServerError);
            return;
        }
        // The id is set and saved before the callback runs, so the callback can already start
        // operations that need a user.
        userID = text;
        engine::PlayerPrefs::SetString(USERIDNAME, userID);
        if (HasWechat(data)) engine::PlayerPrefs::SetInt(BINDWECHAT, 1);
        engine::PlayerPrefs::Save();
        // Taken out and cleared first, so the callback may call GetUserInfo again without losing
        // the callback it sets there.
        SuccessCallback done = std::move(GetUserInfoCallBack);
        GetUserInfoCallBack = nullptr;
        Call(done, data);
    };
    GuestRegister(std::move(registered), std::move(failed));
}

void FissionSystem::BindWechat(SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    // app_id and bind_code come from the last WeChat login, so this belongs after
    // WeChatAuthCallback has set them.
    SendGet("/app_login/api/v1/bind", {{"app_id", app_id}, {"user_id", userID}, {"bind_type", "wechat"}, {"bind_code", bind_code}},
            std::move(success), std::move(failed));
}

void FissionSystem::GetLadderInfo(SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    SendGet("/ladder/api/v1/mission/get", {{"user_id", userID}}, std::move(success), std::move(failed));
}

void FissionSystem::GetLadderPercent(SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    SendGet("/ladder/api/v1/packet/get", {{"user_id", userID}, {"ladder_id", ladder_id}}, std::move(success), std::move(failed));
}

void FissionSystem::SubmitLadderPercent(const std::string& packet_id, SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    SendGet("/ladder/api/v1/mission/submit",
            {{"user_id", userID}, {"ladder_id", ladder_id}, {"packet_id", packet_id}, {"mission_id", mission_id}}, std::move(success),
            std::move(failed));
}

void FissionSystem::LadderWithdraw(const std::string& packet_id, SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    // Without a binding the call parks itself and returns with neither callback called yet. After
    // the binding it is called again with the same arguments, finds the stored flag and goes on to
    // the request.
    if (!IsBindWechat()) {
        StartPending(&FissionSystem::LadderWithdraw, packet_id, std::move(success), std::move(failed));
        return;
    }
    SendGet("/withdraw/api/v1/ladder_withdraw",
            {{"user_id", userID}, {"ladder_id", ladder_id}, {"packet_id", packet_id}, {"user_degree", "0"}, {"pay_remark", ""}},
            std::move(success), std::move(failed));
}

void FissionSystem::GetStimulateInfo(SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    SendGet("/mission/api/v1/get_info", {{"user_id", userID}}, std::move(success), std::move(failed));
}

void FissionSystem::SubmitStimulate(const std::string& mission, SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    SendGet("/mission/api/v1/submit", {{"user_id", userID}, {"mission_id", mission}}, std::move(success), std::move(failed));
}

void FissionSystem::GetRedPacketInfo(SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    SendGet("/withdraw/api/v1/get_info", {{"user_id", userID}}, std::move(success), std::move(failed));
}

void FissionSystem::RedPacketWithdraw(const std::string& mission, SuccessCallback success, FailedCallback failed) {
    if (!Ready(true, failed)) return;
    // Takes the same detour as LadderWithdraw, with the mission id parked in place of the packet
    // id.
    if (!IsBindWechat()) {
        StartPending(&FissionSystem::RedPacketWithdraw, mission, std::move(success), std::move(failed));
        return;
    }
    SendGet("/withdraw/api/v1/request_wxpay_withdraw", {{"user_id", userID}, {"mission_id", mission}, {"pay_remark", ""}},
            std::move(success), std::move(failed));
}

// ---------------------------------------------------------------------------------------
// WeChat binding

bool FissionSystem::IsBindWechat() { return engine::PlayerPrefs::GetInt(BINDWECHAT, 0) == 1; }

void FissionSystem::DoWeChatLogin() {
    platform::NativeClass(platform::ZantProtocol::kClassName).CallStatic(platform::ZantProtocol::kDoWeChatLogin);
}

void FissionSystem::StartPending(PendingOperation operation, const std::string& id, SuccessCallback success, FailedCallback failed) {
    // There is room for one parked withdrawal, and a new one takes the place of the old. The slot
    // is filled before the login opens, so that the answer finds it.
    BindWechatDoSomeThing = std::move(operation);
    BindWechatCallBack_id = id;
    BindWechatCallBack_Success = std::move(success);
    BindWechatCallBack_Failed = std::move(failed);
    DoWeChatLogin();
}

void FissionSystem::ClearPending() {
    BindWechatDoSomeThing = nullptr;
    BindWechatCallBack_id.clear();
    BindWechatCallBack_Success = nullptr;
    BindWechatCallBack_Failed = nullptr;
}

void FissionSystem::FailPending(FaildReason reason) {
    // The callback is taken out before the slot is cleared, and called last, so it may itself
    // start a new withdrawal. With nothing parked this has no further effect.
    FailedCallback failed = std::move(BindWechatCallBack_Failed);
    ClearPending();
    Call(failed, reason);
}

void FissionSystem::WeChatAuthCallback(const std::string& json) {
    const engine::Json answer = engine::Json::parse(json, nullptr, false);
    Debug::Log("微信端获取数据:" + (answer.is_discarded() ? std::string("(not JSON)") : MemberNames(answer)));
    // A missing member, a value that is not text and an answer that is not an object all give "",
    // so a broken answer ends in the same branch as a cancelled login.
    auto text = [&answer](const char* key) {
        auto it = answer.is_object() ? answer.find(key) : answer.end();
        return answer.is_object() && it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string appid = text("appid");
    const std::string code = text("code");
    if (appid.empty() || code.empty()) {
        // A cancelled or broken login: the withdrawal waiting for it ends here.
        Debug::LogError("<color=red>FissionSystem Error is: the WeChat login gave no appid or code</color>");
        FailPending(FaildReason::ServerError);
        return;
    }
    // Set before BindWechat is called below, which reads both to build its query.
    app_id = appid;
    bind_code = code;
    SuccessCallback bound = [](const engine::Json& data) {
        if (!HasWechat(data)) {
            Debug::LogError("<color=red>FissionSystem Error is: the binding answer has no WeChat account</color>");
            FailPending(FaildReason::ServerError);
            return;
        }
        // Stored before the parked withdrawal runs: it tests IsBindWechat again, and without the
        // flag it would park itself and open the login once more.
        engine::PlayerPrefs::SetInt(BINDWECHAT, 1);
        engine::PlayerPrefs::Save();
        PendingOperation operation = std::move(BindWechatDoSomeThing);
        // Copied, because ClearPending empties the shared string before the operation uses it.
        const std::string id = BindWechatCallBack_id;
        SuccessCallback success = std::move(BindWechatCallBack_Success);
        FailedCallback failed = std::move(BindWechatCallBack_Failed);
        // The slot is emptied before the operation runs, so anything parked during that run is
        // kept.
        ClearPending();
        // The operation is empty when the login was opened without a withdrawal waiting; the
        // binding is stored all the same.
        if (operation) operation(id, std::move(success), std::move(failed));
    };
    // A failed binding ends the waiting withdrawal too, so it cannot run after it was
    // reported failed.
    FailedCallback bindFailed = [](FaildReason reason) { FailPending(reason); };
    // A refusal by Ready also goes through bindFailed, so a missing user id ends the parked
    // withdrawal with NotInit.
    BindWechat(std::move(bound), std::move(bindFailed));
}
