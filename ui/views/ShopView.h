#pragma once
// The skin and pet shop: the girl's outfits, the boy's outfits and the pets, each sold for
// coins or for a rewarded video, with a preview model per tab, cells in a fixed order and a
// red point on a tab where something is affordable. Owned and dressed states live in
// PlayerData, so the shop itself keeps nothing but the previewed item.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "ui/BaseView.h"
#include "ui/widgets/ShopItem.h"

namespace engine {
class Prefab;
}
class ClothTemplate;
class PetTemplate;

class ShopView : public BaseView {
public:
    enum class GenderType { Boy = 1, Girl = 2, Pet = 3 };

    engine::Ref<engine::Transform> CloseBtn, GirlSkinButton, BoySkinButton, PetButton, GirlRed, BoyRed, PetRed;
    engine::Ref<engine::Transform> BoyModel, GirlModel, PetModel, SkinContent;
    std::vector<int> CurrentBoyClothList, CurrentGirlClothList;
    GenderType CurrentGenderType = GenderType::Girl;
    std::vector<engine::Ref<SkinItem>> SkinList;
    std::vector<engine::Ref<PetItem>> PetList;
    // The unowned item being previewed; kept while the process lives.
    static inline int CurrentChooseIndex = -1;

    // The pet list is the catalogue's own: sorting it reorders it for every reader.
    static std::vector<int>& CurrentPetClothList();

    void Awake() override;
    void Init(const engine::Args& args) override;
    void OnDestroy() override;

    void Refresh(bool needResort);
    void RefreshPreview(bool isPet);

    // The fixed weights that order the cells, highest first.
    static int ClothWeight(int id, const ClothTemplate& row);
    static int PetWeight(int id, const PetTemplate& row);
    // An exchange sort in place into descending weight.
    static void SortByWeight(std::vector<int>& ids, const std::function<int(int)>& weight);

private:
    void OnGirl();
    void OnBoy();
    void OnPet();
    void OnClose();
    void ShowTab(engine::Transform* chosenButton, engine::Transform* shownModel);
    void RefreshRedPoints();
    template <class Item>
    void LayCells(std::vector<engine::Ref<Item>>& cells, const std::vector<int>& ids, const std::shared_ptr<engine::Prefab>& prefab);
};
