#pragma once
// The China edition's real-name reward widget: once the player passed the real-name check
// and a day has gone by, it pays a reward. In this edition it hides and removes itself as
// soon as it starts, so the rest is never reached; it never subscribes to the bridge's
// real-name events, so it has nothing to unsubscribe.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class RealNameAuthentication : public engine::Component {
public:
    static constexpr int RewardNum = 500;

    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::GameObject> getReward;
    engine::Ref<engine::GameObject> tips;
    bool IsAuthentication = false;
    // The widget's scale at start.
    engine::Vector3 localScale{1, 1, 1};

    void Awake() override;
    void Start() override;

    // The widget's button: asks for the real-name check (native action 8001) while the tip
    // shows, else pays.
    void OnButton();
    // The bridge's real-name success and window-closed events.
    void AuthenticationSuccess();
    void UserCloseSDKUI();
    void DoAuthenticationSuccess(bool isclick);
    void GetReward();
    static bool IsShow() { return false; }

private:
    // Scales to the start scale plus d on every axis in 0.5 s, then back the other way.
    void PingPong(float d);
};
