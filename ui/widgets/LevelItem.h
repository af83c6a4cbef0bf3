#pragma once
// A cell of the level list: one level number; a click picks that level.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/widgets/IBaseItem.h"

class LevelItem : public engine::Component, public IBaseItem {
public:
    int CurrentLevelIndex = -1;
    engine::Ref<engine::Transform> ClickButton, SelectNode;

    void Awake() override;
    void SetData(const engine::Args& args) override { Refresh(args); }
    void Refresh(const engine::Args& args) override;
    void Hide() override;

private:
    void OnPick();
};
