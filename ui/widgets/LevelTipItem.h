#pragma once
// One cell of the stage strip: a level of the current stage, finished, current or ahead.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "ui/widgets/IBaseItem.h"

class LevelTemplate;

class LevelTipItem : public engine::Component, public IBaseItem {
public:
    const LevelTemplate* Config = nullptr;
    engine::Ref<engine::Transform> AdditionNode, CoinNode, SpecialNode, FinishedNode, AniNode, AniWin, AniFailed;
    engine::Ref<engine::Image> CurrentNode;

    void Awake() override;
    void SetData(const engine::Args& args) override { Refresh(args); }
    void Refresh(const engine::Args& args) override;
    void Hide() override;
    void ShowOverAni(bool isVictory);
    // The level of the cell, or -1 before it has one.
    int GetCurrentIndex() const;
};
