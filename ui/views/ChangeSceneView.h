#pragma once
// The heaven/hell choice before an addition level: a swinging arrow picks the side, sure
// starts the level in it.
#include "engine/anim/Animation.h"
#include "engine/scene/Object.h"
#include "level/GameLogic.h"
#include "ui/BaseView.h"

class ChangeSceneView : public BaseView {
public:
    engine::Ref<engine::Transform> SureBtn, NoThanksBtn, AngleIconNode, DevilIconNode, VideoIcon, TitleNormal, TitleBound;
    engine::Ref<engine::Animation> ArrowAni;
    LevelChangeType CurrentLevelChangeType = LevelChangeType::Heaven;
    bool IsTapInto = false;
    int CurrentRewardLevelIndex = 0;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void Update() override;

private:
    void OnSure();
};
