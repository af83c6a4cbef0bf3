#pragma once
// The love value and the outfits of a runner's model in normal levels.
#include <vector>

#include "engine/scene/Component.h"
#include "gamedata/ConstantDefine.h"

class CharacterBaseController;

class FigureChangeHelper : public engine::Component {
public:
    engine::Ref<CharacterBaseController> Owner;
    float CurrentFigureWeight = ConstantDefine::OriginalLove;  // 0 to MaxLove
    int CurrentLoveIndex = 0;  // tens digit of the value, 0 to 11
    std::vector<engine::Ref<engine::Transform>> BoyClothNodeList;
    std::vector<engine::Ref<engine::Transform>> GirlClothNodeList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeWeight(float change);
    void CalculateLoveIndex(bool checkLast);
    void ChangeCloth(int id, bool ignoreNpc);
    void OnChangeCloth(int id) { ChangeCloth(id, true); }
    void DoChangeSkin(int id);
    void ChangeBoyCloth(int clothIndex);
    void ChangeGirlCloth(int clothIndex);
    float GetCurrentFigureWeight() const { return CurrentFigureWeight; }
    int GetCurrentLoveIndex() const { return CurrentLoveIndex; }

    // Fills the two lists with the model's outfit nodes "Role_Man01".."Role_Man14" and
    // "Role_Woman01".."Role_Woman14" (null where a node is missing).
    static void FindClothNodes(engine::Transform* model, std::vector<engine::Ref<engine::Transform>>& boys,
                               std::vector<engine::Ref<engine::Transform>>& girls);
    // Shows exactly node clothIndex (1-based) of the list.
    static void ShowClothNode(const std::vector<engine::Ref<engine::Transform>>& nodes, int clothIndex);
    // Shows the outfit of a cloth id on the gender's list; false for an unknown id.
    static bool ShowCloth(int clothId, const std::vector<engine::Ref<engine::Transform>>& boys,
                          const std::vector<engine::Ref<engine::Transform>>& girls);
};
