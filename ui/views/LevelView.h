#pragma once
// The level list: every level of the loop, the current one marked; a pick loads it.
#include <vector>

#include "engine/scene/Object.h"
#include "ui/BaseView.h"
#include "ui/widgets/LevelItem.h"

class LevelView : public BaseView {
public:
    engine::Ref<engine::Transform> CloseBtn, ContentNode;
    std::vector<engine::Ref<LevelItem>> LevelItemList;

    void Awake() override;
    void Init(const engine::Args& args) override;
};
