#pragma once
// The bonus (reward) level offer of the win window: a rewarded video enters the bonus
// level; no-thanks goes on to the next level or back to the start screen. A guide video
// shows what the bonus level is like.
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VideoPlayer.h"
#include "ui/BaseView.h"

class CoinLevelView : public BaseView {
public:
    engine::Ref<engine::Transform> SureButton, NoThanks;
    engine::Ref<engine::RawImage> MovieTexture;
    engine::Ref<engine::VideoPlayer> MovieVideo;
    int CurrentRewardLevelIndex = 0;
    // Reached by the win window's next road (else by its close road).
    bool IsNextInto = true;
    bool IsClick = false;
    // A road has started its scene load: the other road (a video granted after no-thanks,
    // or a second no-thanks) loads nothing more.
    bool IsLeaving = false;

    void Awake() override;
    // [bonus level number, optional IsNextInto]
    void Init(const engine::Args& args) override;

private:
    void OnSure();
    void OnNoThanks();
    void EnterRewardLevel();
};
