#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}
class CharacterBaseController;

// A door or pole across the track that breaks with a love penalty (tags "Door", "Pole").
class BrokenController : public engine::Component {
public:
    engine::Ref<engine::Animator> Ani;
    float LoveAddCount = -10;
    bool IsHit = false;

    // Only the first runner through pays the penalty.
    void Broken(CharacterBaseController& runner);
};

// Wind that lifts the runner (tag "Wind").
class CharacterFlyController : public engine::Component {
public:
    float FlyLocalHeight = 5;
    bool ChangeNeedRecover = false;
};

// A coin multiplier gate of the extend run (tag "Multiple").
class MultipleController : public engine::Component {
public:
    float Multiple = 1;
};
