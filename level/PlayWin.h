#pragma once
// The clips of the result timelines; each acts once, when its clip starts.
#include <string>

#include "engine/anim/PlayableBehaviour.h"

// Opens the result window ("Victory" or "Failed").
class PlayWin : public engine::PlayableBehaviour {
public:
    std::string Result;
    void OnBehaviourPlay() override;
};

// Stops the onlookers turning.
class OverLookAt : public engine::PlayableBehaviour {
public:
    void OnBehaviourPlay() override;
};

// Fires an animator trigger on a runner's model.
class SetAniTrigger : public engine::PlayableBehaviour {
public:
    bool IsPlayer = true;
    std::string TriggerName;
    void OnBehaviourPlay() override;
};
