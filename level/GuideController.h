#pragma once
// The tutorial steps of a level scene: the runners walk to the start node, stand while the
// player aims and throws at the target, then walk on.
#include "engine/scene/Component.h"

class PlayerController;
class NpcController;

class GuideController : public engine::Component {
public:
    enum class GuideStep {
        CheckStart = 0,  // walking toward the start node
        WaitAim = 1,     // runners stand; the player must aim and throw
        ReadyShoot = 2,  // aimed at the tutorial target in the drag-aim mode
        Finished = 3,    // the tutorial throw was made
    };

    engine::Ref<PlayerController> Player;
    engine::Ref<NpcController> Npc;
    engine::Ref<engine::Transform> StartNode;
    engine::Ref<engine::Transform> TargetNode;
    bool IsFinished = false;  // the closing has been scheduled

    static inline bool RunningGuide = false;
    static inline GuideStep CurrentStep = GuideStep::CheckStart;
    static inline bool IsAimed = false;

    void Start() override;
    void Update() override;
    void CloseGuide();
};
