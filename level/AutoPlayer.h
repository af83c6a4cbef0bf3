#pragma once
// A scripted player for headless runs (the tests and the executable's --autoplay mode): it
// presses the start screen's button, confirms the heaven/hell choice and then plays the
// level the way a user does, with taps injected into the engine's input: it throws bags at
// the gears whose hit brings good things into the player's lane or bad things into the
// rival's (or, to lose, the other way round). The runners keep to their lanes, so the gears
// are how a player chooses what reaches it; the rival plays by its own AI and the level's
// own finish decides the result.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class PlayerController;
class NpcController;
class GearBaseController;
class BaseController;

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
    // How far ahead of the player's runner (in z) a gear is worth a throw.
    float nearestAhead = 3.f;
    float farthestAhead = 30.f;
    // Seconds a gear is left alone after a throw at it, so the bag in flight lands before
    // the gear is judged again (a second bag would flip it back).
    float rethrowDelay = 1.2f;

    // A persistent scripted player with the goal; the current one when it exists.
    static AutoPlayer* Create(Goal goal);
    // Loads the level of the index from its start screen, as the loading bar would (ending a
    // tutorial the scene it replaces was running).
    static void LoadLevel(int index);
    // Whether a hit on the gear, as it stands now, serves the goal.
    static bool WorthAThrow(const BaseController& gear, Goal goal);

    void Update() override;

private:
    struct Thrown {
        engine::Ref<BaseController> gear;
        float at = 0;  // level time of the throw, seconds
    };

    void Click(const engine::Vector2& screenPoint);
    bool ClickNode(engine::Transform* node);
    void PlayLevel();
    // The gears worth a throw now, nearest first.
    std::vector<BaseController*> Candidates(float z) const;
    bool RecentlyThrownAt(const BaseController* gear) const;
    // The rival is scanning and will throw at the gear at the point before it passes.
    bool RivalAboutToHit(const engine::Vector3& at) const;

    engine::Ref<PlayerController> player_;  // of the level being played
    engine::Ref<NpcController> rival_;
    std::vector<engine::Ref<BaseController>> gears_;
    std::vector<Thrown> thrown_;
    bool releasePending_ = false;
    engine::Vector2 pressedAt_{0, 0};
    float levelTime_ = 0;
};
