#pragma once
// The body weight of a runner's model in reward and special levels, shown as blend shape 0
// of the body meshes.
#include <vector>

#include "engine/scene/Component.h"
#include "gamedata/ConstantDefine.h"

namespace engine {
class SkinnedMeshRenderer;
}

class BodyChangeHelper : public engine::Component {
public:
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ChangeSkinList;
    std::vector<engine::Ref<engine::GameObject>> ClothNodeList;
    float CurrentFigureWeight = ConstantDefine::OriginalWeight;  // 0 to MaxWeight
    int CurrentLoveIndex = 0;

    void ChangeWeight(float change);
    void RefreshWeight();
    void ChangeCloth(const std::vector<int>& indexes);
    float GetCurrentFigureWeight() const { return CurrentFigureWeight; }
    int GetCurrentLoveIndex() const { return CurrentLoveIndex; }
};
