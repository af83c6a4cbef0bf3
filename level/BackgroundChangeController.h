#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "level/GameLogic.h"

// Switches the scenery and the player's gear marks when the heaven/hell mode is chosen.
class BackgroundChangeController : public engine::Component {
public:
    engine::Ref<engine::Transform> HeavenNode;
    engine::Ref<engine::Transform> HellNode;
    engine::Ref<engine::Transform> NormalNode;
    engine::Ref<engine::Transform> DisplayGearNode;
    engine::Ref<engine::Transform> HideGearNode;
    std::vector<engine::Ref<engine::GameObject>> PlayerRoadList;

    void Awake() override;
    void OnDestroy() override;
    void OnChangeLevel(LevelChangeType type);
};
