#pragma once
// The China edition's cash-out client: a guest account on the maker's cash-out service,
// its reward ladder, missions and red packets, and WeChat withdrawals. Every request is a
// signed GET; answers come back through the caller's success callback (the answer's "data",
// or null when it has none) or its failure callback. Only Create makes the component, and
// the game does not call it. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/Component.h"

namespace engine {
class WebRequest;
}

class FissionSystem : public engine::Component {
public:
    enum class FaildReason {
        NetworkNotReachable = 0,
        SendError = 1,              // the transport failed
        ErrorResponseCode = 2,      // an HTTP status other than 200
        ServerError = 3,            // a "code" other than "0", or an answer that cannot be used
        ServerError_WrongTime = 4,  // "code" "-600": the device clock is off
        NotInit = 5,                // no component, or no user id yet
    };
    static const char* Name(FaildReason reason);

    using SuccessCallback = std::function<void(const engine::Json& data)>;
    using FailedCallback = std::function<void(FaildReason reason)>;
    // A withdrawal kept until a WeChat account is bound: (id, success, failed).
    using PendingOperation = std::function<void(const std::string& id, SuccessCallback, FailedCallback)>;

    static constexpr const char* kObjectName = "FissionSystem";
    static constexpr const char* mission_id = "rewardvideo";
    static constexpr const char* ladder_id = "mirelark_test";
    static constexpr const char* USERIDNAME = "FissionSystem_uid";
    static constexpr const char* BINDWECHAT = "BINDWECHAT";

    static inline engine::Ref<FissionSystem> Inst;
    static inline std::string app_id;
    static inline std::string bind_code;
    static inline std::string userID;
    static inline SuccessCallback GetUserInfoCallBack;
    static inline PendingOperation BindWechatDoSomeThing;
    static inline std::string BindWechatCallBack_id;
    static inline SuccessCallback BindWechatCallBack_Success;
    static inline FailedCallback BindWechatCallBack_Failed;

    static void Create();
    // Tests: statics back to their start values.
    static void ResetStatics();

    static void GuestRegister(SuccessCallback success, FailedCallback failed);
    static void GetUserInfo(SuccessCallback success, FailedCallback failed);
    static void BindWechat(SuccessCallback success, FailedCallback failed);
    static void GetLadderInfo(SuccessCallback success, FailedCallback failed);
    static void GetLadderPercent(SuccessCallback success, FailedCallback failed);
    static void SubmitLadderPercent(const std::string& packet_id, SuccessCallback success, FailedCallback failed);
    static void LadderWithdraw(const std::string& packet_id, SuccessCallback success, FailedCallback failed);
    static void GetStimulateInfo(SuccessCallback success, FailedCallback failed);
    static void SubmitStimulate(const std::string& mission, SuccessCallback success, FailedCallback failed);
    static void GetRedPacketInfo(SuccessCallback success, FailedCallback failed);
    static void RedPacketWithdraw(const std::string& mission, SuccessCallback success, FailedCallback failed);

    static bool IsBindWechat();
    static void DoWeChatLogin();
    static int GetMaxPassLevel() { return 0; }
    static std::string GetGameName() { return {}; }
    static std::string GetPackageName() { return "com.tolva.hollowpeakquorvel"; }
    static std::string GetVersionCode() { return "1120"; }

    // From the platform side once the WeChat login ends: {"appid": ..., "code": ...}.
    void WeChatAuthCallback(const std::string& json);

    // The query text that is signed and sent: every pair as key=value, sorted by key,
    // joined by "&", values as they are.
    static std::string QueryText(const std::map<std::string, std::string>& query);
    // Lower-case MD5 of the signing key followed by the query text.
    static std::string Sign(const std::string& queryText);

    void Awake() override;
    void OnDestroy() override;

private:
    using Query = std::map<std::string, std::string>;
    static void SendGet(const std::string& path, Query query, SuccessCallback success, FailedCallback failed);
    void Answer(engine::WebRequest& request, SuccessCallback success, FailedCallback failed);
    // The component is there (and, when needsUser, a user id is known); else NotInit.
    static bool Ready(bool needsUser, const FailedCallback& failed);
    static void StartPending(PendingOperation operation, const std::string& id, SuccessCallback success, FailedCallback failed);
    static void FailPending(FaildReason reason);
    static void ClearPending();

    std::vector<std::shared_ptr<engine::WebRequest>> inFlight_;
};
