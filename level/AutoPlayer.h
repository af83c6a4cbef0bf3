#pragma once
// A scripted player for headless runs (the tests and the executable's --autoplay mode): it
// presses the start screen's button, confirms the heaven/hell choice, taps at the player's
// bad gears ahead while the level runs, and in the last frames before the destination
// settles the outcome it was asked for by moving both runners' values to the ends of their
// range. Everything
// it does goes through input and the level's own operations, frame by frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class PlayerController;
class NpcController;
class NoncentralBaseController;

class AutoPlayer : public engine::Component {
public:
    enum class Goal { Win, Lose };
    enum class Outcome {
        None = 0,  // no result window yet
        Won = 1,   // the win window opened
        Lost = 2,  // the lose window opened
    };

    Goal goal = Goal::Win;
    Outcome outcome = Outcome::None;
    float tapInterval = 0.5f;  // seconds between taps at gears

    // A persistent scripted player with the goal; the current one when it exists.
    static AutoPlayer* Create(Goal goal);
    // Loads the level of the index from its start screen, as the loading bar would.
    static void LoadLevel(int index);

    void Update() override;

private:
    void Click(const engine::Vector2& screenPoint);
    bool ClickNode(engine::Transform* node);
    void PlayLevel();
    engine::Ref<PlayerController> player_;  // of the level being played
    engine::Ref<NpcController> npc_;
    std::vector<engine::Ref<NoncentralBaseController>> gears_;
    bool releasePending_ = false;
    engine::Vector2 pressedAt_{0, 0};
    float sinceTap_ = 0;
};
