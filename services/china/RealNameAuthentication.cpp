/*
 * Removes its own component at the start; the rest is a reward flow built on a stored date. A
 * passed check reaches DoAuthenticationSuccess, which picks the tip or the reward from
 * IsAuthentication and that date. The tip doubles as state: OnButton asks for the check while it
 * is active and otherwise goes straight to GetReward, which destroys the whole object.
 */
#include "services/china/RealNameAuthentication.h"

#include "engine/core/Args.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gamedata/GameSetting.h"
#include "native/QZNative.h"
#include "services/china/StoredTime.h"
#include "services/tracking/CopperHearthHelper.h"

ENGINE_REGISTER_COMPONENT(RealNameAuthentication, engine::Component) {
    t.Field("Button", &RealNameAuthentication::Button)
        .Field("RewardText", &RealNameAuthentication::RewardText)
        .Field("getReward", &RealNameAuthentication::getReward)
        .Field("tips", &RealNameAuthentication::tips)
        .Method("OnButton", &RealNameAuthentication::OnButton)
        .Method("AuthenticationSuccess", &RealNameAuthentication::AuthenticationSuccess)
        .Method("UserCloseSDKUI", &RealNameAuthentication::UserCloseSDKUI)
        .Method("GetReward", &RealNameAuthentication::GetReward);
}

namespace {
// One event name serves every step, told apart by its argument: 0 when the check is asked for, 1
// when it is passed, 2 when the reward is taken, 3 when the date is first stored.
constexpr const char* kCertification = "certification";
constexpr const char* kDateKey = "AuthenticationSuccessDate";

void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}
}  // namespace

// Hidden from the first drawn frame on; it leaves at its start.
void RealNameAuthentication::Awake() {
    localScale = transform()->localScale();
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
}

void RealNameAuthentication::Start() { engine::Object::Destroy(this); }

void RealNameAuthentication::OnButton() {
    if (!tips || !tips->activeSelf()) {
        GetReward();
        return;
    }
    CopperHearthHelper::Track(kCertification, engine::Args::Of(0));
    TARVI::QZNative::Instance()->CallAction_Void(8001, "");
}

void RealNameAuthentication::AuthenticationSuccess() {
    // Must come before DoAuthenticationSuccess, which otherwise shows the tip and returns.
    IsAuthentication = true;
    GameSetting::SetConfig("IsAuthenticationSuccess", 1);
    DoAuthenticationSuccess(true);
    CopperHearthHelper::Track(kCertification, engine::Args::Of(1));
}

// Writes the key that DoAuthenticationSuccess reads, so closing the window starts the wait for the
// next day afresh.
void RealNameAuthentication::UserCloseSDKUI() { GameSetting::SetConfig(kDateKey, StoredTime::NowText()); }

void RealNameAuthentication::DoAuthenticationSuccess(bool isclick) {
    Show(tips, false);
    Show(getReward, false);
    if (!IsAuthentication) {
        Show(tips, true);
        return;
    }
    const std::string stored = GameSetting::GetConfig(kDateKey, "");
    if (stored.empty()) {
        Show(tips, true);
        GameSetting::SetConfig(kDateKey, StoredTime::NowText());
        CopperHearthHelper::Track(kCertification, engine::Args::Of(3));
        return;
    }
    // A date that cannot be read counts as today's: the reward waits rather than pays twice.
    const auto date = StoredTime::Parse(stored);
    // The wait ends at local midnight, not after 24 hours: a date stored at 23:50 passes at 00:10,
    // while one stored at 00:05 waits until the next midnight.
    if (!date || *date > StoredTime::TodayMidnightMs()) {
        Show(tips, true);
        if (isclick) TARVI::QZNative::Instance()->ShowMessageBox("明天登陆游戏即可领取奖励！");
        return;
    }
    if (isclick) {
        GetReward();
        return;
    }
    Show(getReward, true);
    PingPong(0.2f);
}

void RealNameAuthentication::GetReward() {
    CopperHearthHelper::Track(kCertification, engine::Args::Of(2));
    GameSetting::SetConfig("IsGetReward", 1);
    engine::Object::Destroy(gameObject());
}

void RealNameAuthentication::PingPong(float d) {
    engine::Ref<RealNameAuthentication> self(this);
    // The target is always worked out from the start scale, so the swing does not drift: with a
    // start scale of 1 and d of 0.2 it goes to 1.2, then 0.8, then 1.2 again, until the widget is
    // gone.
    engine::tween::DOScale(transform(), localScale + engine::Vector3(d, d, d), 0.5f)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete([self, d] {
            if (self) self->PingPong(-d);
        });
}
