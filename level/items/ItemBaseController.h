#pragma once
#include "engine/scene/Component.h"

// Base of the pickups placed along the course (trigger objects found by their tag).
class ItemBaseController : public engine::Component {
public:
    engine::Ref<engine::GameObject> ContainNode;  // holds the visible model

    void SetContainNodeVisible(bool visible);
    // Items a gear creates spin by their own animation component.
    void SetRotation();
};

class FoodBaseController : public ItemBaseController {
public:
    float ChangeWeightNumber = 0;
};

// Food: changes the value at once (tag "Food").
class ImmediatelyChangeWeight : public FoodBaseController {};
