/*
 * Keeps a body weight within its limits and copies it to the body meshes, and separately switches
 * which cloth objects are shown.
 */
#include "level/character/BodyChangeHelper.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(BodyChangeHelper, engine::Component) {
    t.Field("ChangeSkinList", &BodyChangeHelper::ChangeSkinList)
        .Field("ClothNodeList", &BodyChangeHelper::ClothNodeList)
        .Field("CurrentFigureWeight", &BodyChangeHelper::CurrentFigureWeight);
}

void BodyChangeHelper::ChangeWeight(float change) {
    CurrentFigureWeight += change;
    // Clamped before the meshes are refreshed: weight 5 with a change of -8 shows 0.
    if (CurrentFigureWeight > ConstantDefine::MaxWeight) CurrentFigureWeight = ConstantDefine::MaxWeight;
    else if (CurrentFigureWeight < 0) CurrentFigureWeight = 0;
    RefreshWeight();
}

void BodyChangeHelper::RefreshWeight() {
    for (auto& mesh : ChangeSkinList) {
        if (mesh) mesh->SetBlendShapeWeight(0, CurrentFigureWeight);
    }
}

// Hides every node first, so the indexes are the complete new outfit. An empty list shows none,
// and indexes outside the list are skipped.
void BodyChangeHelper::ChangeCloth(const std::vector<int>& indexes) {
    for (auto& node : ClothNodeList) {
        if (node) node->SetActive(false);
    }
    for (int i : indexes) {
        if (i >= 0 && i < static_cast<int>(ClothNodeList.size()) && ClothNodeList[i]) ClothNodeList[i]->SetActive(true);
    }
}
