/*
 * Grows the panel in if the offer stands, and after a countdown reveals the close button.
 * IsShowRate decides at the start, on a tap of the open button and on each return to the game, so
 * an offer can lapse while the panel is up. Going to the background stores the time; coming back
 * compares it with the clock if IsClick is set. RATE_KEY in the preferences then ends the offer
 * for later runs too, while HasClose lasts only as long as the process.
 */
#include "services/china/FiveStarRate.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "native/QZNative.h"
#include "services/china/StoredTime.h"

ENGINE_REGISTER_RECORD(RewardModel) {
    t.Field("ifButtShow", &RewardModel::ifButtShow).Field("buttCloseCountdown", &RewardModel::buttCloseCountdown);
}

ENGINE_REGISTER_COMPONENT(FiveStarRate, engine::Component) {
    t.Field("GoldImg", &FiveStarRate::GoldImg)
        .Field("close", &FiveStarRate::close)
        .Field("open", &FiveStarRate::open)
        .Field("jiangliNum", &FiveStarRate::jiangliNum)
        .Method("OnOpen", &FiveStarRate::OnOpen)
        .Method("OnClose", &FiveStarRate::OnClose);
}

bool FiveStarRate::IsShowRate() {
    TARVI::QZNative* bridge = TARVI::QZNative::Instance();
    const std::string channel = bridge->GetChannelName();
    if (channel != "OPPO" && channel != "VIVO" && channel != "TAPTAP") return false;
    if (HasClose || engine::PlayerPrefs::GetInt(RATE_KEY, 0) == 1) return false;
    // Each call that gets this far replaces data; an empty result counts as no offer.
    data = engine::JsonMapper::FromJson<RewardModel>(bridge->CallAction_Retstr(148, ""));
    return data && data->ifButtShow;
}

// Hidden from the first drawn frame on: the panel only grows in once the offer is known.
void FiveStarRate::Awake() {
    // The scale must be read before it is zeroed, because Run grows the panel back to it.
    localScale_ = transform()->localScale();
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
}

void FiveStarRate::Start() { StartCoroutine(Run()); }

engine::Routine FiveStarRate::Run() {
    if (close) close->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    if (!IsShowRate()) {
        engine::Object::Destroy(gameObject());
        co_return;
    }
    if (jiangliNum) jiangliNum->SetText(std::to_string(RewardNum));
    engine::tween::DOScale(transform(), localScale_, 0.3f);
    co_await engine::WaitForSeconds{0.3f};

    Bind(open, &FiveStarRate::OnOpen);
    // A return to the game during the wait above runs IsShowRate again and may leave data empty;
    // the wait is then 5 seconds.
    co_await engine::WaitForSeconds{static_cast<float>(data ? data->buttCloseCountdown : REWARD_TIME)};
    if (close) {
        Bind(close, &FiveStarRate::OnClose);
        engine::tween::DOScale(close->transform(), 1.f, 0.5f);
    }
}

// Outside the routine: GCC 12 miscompiles lambdas made inside a coroutine body.
void FiveStarRate::Bind(const engine::Ref<engine::Button>& button, void (FiveStarRate::*handler)()) {
    if (!button) return;
    engine::Ref<FiveStarRate> self(this);
    button->onClick().Add([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

void FiveStarRate::OnOpen() {
    TARVI::QZNative* bridge = TARVI::QZNative::Instance();
    if (!bridge->IsNetworkAvailable()) {
        bridge->ShowMessageBox("网络未连接");
        return;
    }
    if (!IsShowRate()) return;
    // OnApplicationPause judges a return only while this is set.
    IsClick = true;
    bridge->OpenURL(kStoreUrl, false);
}

void FiveStarRate::OnClose() {
    engine::Ref<FiveStarRate> self(this);
    engine::tween::DOScale(transform(), 0.f, 0.3f).OnComplete([self] {
        HasClose = true;
        if (self) engine::Object::Destroy(self->gameObject());
    });
}

void FiveStarRate::OnApplicationPause(bool pause) {
    if (pause) {
        engine::PlayerPrefs::SetString(RATE_TIME_KEY, StoredTime::NowText());
        engine::PlayerPrefs::Save();
        return;
    }
    if (!IsShowRate() || !IsClick) return;
    // Cleared before the time is checked, so each trip to the store is judged once and a return
    // that is too early needs another tap.
    IsClick = false;
    const auto away = StoredTime::Parse(engine::PlayerPrefs::GetString(RATE_TIME_KEY, ""));
    // Leaving at 1,000,000 ms and returning at 1,004,999 gives 4,999, short of the 5,000 needed;
    // returning at 1,005,000 passes. A missing or unreadable time counts as too early.
    if (away && engine::WallClock::NowUnixMs() - *away >= REWARD_TIME * 1000LL) {
        engine::PlayerPrefs::SetInt(RATE_KEY, 1);
        engine::PlayerPrefs::Save();
        engine::Object::Destroy(gameObject());
        engine::Debug::Log("===> Reward 5 star rate");
        return;
    }
    TARVI::QZNative::Instance()->ShowMessageBox("评论失败，请完成五星好评后领取！");
}
