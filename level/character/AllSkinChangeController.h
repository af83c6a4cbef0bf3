/*
 * Declares three components that change how a model looks. Two gather cloth nodes on Awake and
 * then switch outfits by id, one for both genders and one for a single gender with event-driven
 * previews. FigureTest is independent of them and rescales its points every frame.
 */
#pragma once
// Outfit display models of the windows: the suit/pet reward popup's couple, the shop's
// preview figure, and a debug figure.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class AllSkinChangeController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> BoyClothNodeList;
    std::vector<engine::Ref<engine::Transform>> GirlClothNodeList;

    void Awake() override;
    void ChangeCloth(int id);
};

// Compared as numbers with the Gender column of ClothTemplate, so the values must match the table.
enum class GenderType { Boy = 1, Girl = 2 };

class ChangeSkinController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> SkinNodes;
    GenderType CurrentGenderType = GenderType::Boy;
    // The last outfit id asked for, not a position in SkinNodes.
    int CurrentSkinIndex = -1;
    engine::Ref<engine::Animator> Ani;

    void Awake() override;
    void OnDestroy() override;
    void OnChange(int id);
    void ChangeSkin(int id) { OnChange(id); }
};

class FigureTest : public engine::Component {
public:
    float Number = 1;
    std::vector<engine::Ref<engine::Transform>> BreastPoint;
    std::vector<engine::Ref<engine::Transform>> AbdomenPoint;
    std::vector<engine::Ref<engine::Transform>> ButtonPoint;
    std::vector<engine::Ref<engine::Transform>> TrunkPoint;
    std::vector<engine::Ref<engine::Transform>> FingerPoint;

    void Update() override;
};
