#pragma once
// The HUD of a running level: caption, stage strip (shown at the end), the two love bars
// that follow the runners, the coin count with coins flying in, the couple's dialog and a
// skip button that shows after 8 s of play.
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GameLogic.h"
#include "ui/BaseView.h"
#include "ui/widgets/LevelTipItem.h"

class GameView : public BaseView {
public:
    engine::Ref<engine::Transform> LevelNode, LevelGridNode, LevelGrid, LoveProgressNode, NpcLoveProgress, PlayerLoveProgress,
        NpcLine, PlayerLine, NpcLowPoint, NpcHighPoint, PlayerLowPoint, PlayerHighPoint, NpcProgressNode, PlayerProgressNode,
        CoinFlyNode, CoinFlyTarget, SkipBtn, GirlDialogNode, BoyDialogNode, RewardTip;
    engine::Ref<engine::Text> LevelTxt, LevelInfo, CoinTxt;
    engine::Ref<engine::Image> LeftStageIcon, RightStageIcon, NpcProgressImage, PlayerProgressImage;
    std::vector<engine::Ref<LevelTipItem>> LevelTipList;
    float NpcMaxDistance = 0, PlayerMaxDistance = 0;
    int CurrentCoinCount = 0;
    bool IsShowSkip = false;
    float CurrentTime = 0;
    bool IsClick = false;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void Update() override;
    void OnDestroy() override;

    void SetProgressVisible(bool visible);
    void SetNpcProgressVisible(bool visible);
    void ResetNpcProgressScale();
    void OverShowLevelTipAni(bool isVictory);
    void RefreshLove(ControllerType type, float value);

private:
    static bool ShowsLoveBars();
    void OnFlyCoin(const engine::Vector3& worldPos, int coins);
    void OnShowDialog(const engine::Vector3& girlPos, const engine::Vector3& boyPos, const std::string& girlText,
                      const std::string& boyText);
    void OnSkip();
};
