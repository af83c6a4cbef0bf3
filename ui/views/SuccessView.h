#pragma once
// The win window: pays the level's coins, advances the level and the reward-suit progress,
// offers the coin multiplier wheel for a rewarded video, and leads to the next level, the
// bonus offer or the start screen.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/BaseView.h"

class SuccessView : public BaseView {
public:
    engine::Ref<engine::Transform> NextButton, CloseBtn, RewardButton, TurntableNode, PassLevelCoinNode, SkinProgressNode;
    engine::Ref<engine::Animation> ArrowAnimation;
    std::vector<engine::Ref<engine::Transform>> MultiplyPoints;
    engine::Ref<engine::Text> PassCoinCount, RewardCoinCount, SkinProgressTxt;
    engine::Ref<engine::Image> BoySkinFrame, BoySkinProgressBar, GirlSkinFrame, GirlSkinProgressBar;
    engine::Ref<engine::RectTransform> CrossPromoNode;
    int LastLevelIndex = -1;
    int CoinMultiply = 1;
    bool IsGrowSkin = false;
    bool IsClick = false;
    // The multiplier video was granted: the reward is paid once.
    bool IsRewarded = false;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void Update() override;
    void Close() override;
    void OnDestroy() override;

    void RefreshRewardCount();
    void RefreshSkin();
    void SetProgressSkinIcon(int suitId);

private:
    void ShowSkinProgressGrowth();
    void OfferEarnedSuit(int suitId);
    void OnReward();
    void OnNext();
    void OnClose();
    void ToNext(CopperHearthHelper::LevelStartType startType);
    int BonusLevel() const;

    engine::tween::Tween growTween_;
    int earnedSuit_ = 0;   // a suit earned by the growth and not yet offered
    bool offerQueued_ = false;  // waiting for an open suit popup to close
};
