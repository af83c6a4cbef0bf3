/*
 * Splits the cloth catalogue by gender when the window wakes, then draws one of three tabs from
 * CurrentGenderType. A tab handler sets that type, sends a preview event for the model and calls
 * Refresh, which hides the cells of the other kind, switches button and model, lays the cells and
 * recomputes the red points. The girl and boy tabs share the cells in SkinList, while pets have
 * their own in PetList. Init sorts the lists when the shop opens, and the tab handlers rely on
 * that order.
 */
#include "ui/views/ShopView.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "ui/UIManager.h"
#include "ui/views/CoinView.h"
#include "ui/views/TapView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/UiNodes.h"
#include "ui/widgets/ViewItemRefreshHelper.h"

std::vector<int>& ShopView::CurrentPetClothList() { return PreloadResourceData::PetList; }

void ShopView::Awake() {
    engine::Transform* t = transform();
    CloseBtn = uinodes::Node(t, "Close");
    GirlSkinButton = uinodes::Node(t, "ButtonNode/GirlButton");
    BoySkinButton = uinodes::Node(t, "ButtonNode/BoyButton");
    PetButton = uinodes::Node(t, "ButtonNode/PetButton");
    GirlRed = uinodes::Node(t, "ButtonNode/GirlButton/RedPoint");
    BoyRed = uinodes::Node(t, "ButtonNode/BoyButton/RedPoint");
    PetRed = uinodes::Node(t, "ButtonNode/PetButton/RedPoint");
    BoyModel = uinodes::Node(t, "ModelNode/Boy");
    GirlModel = uinodes::Node(t, "ModelNode/Girl");
    PetModel = uinodes::Node(t, "ModelNode/Pet");
    SkinContent = uinodes::Node(t, "ScrollView/Viewport/Content");

    EventHandle::RegistEvent<EventHandle::Click>(CloseBtn.get(), [this](engine::GameObject*) { OnClose(); });
    // The member pointer lets one lambda serve three tabs. The click area is the Bg child, looked
    // up from the button, so a missing button is skipped first.
    auto wireTab = [this](engine::Transform* button, void (ShopView::*handler)()) {
        if (!button) return;
        EventHandle::RegistEvent<EventHandle::Click>(uinodes::Node(button, "Bg"), [this, handler](engine::GameObject*) { (this->*handler)(); });
    };
    wireTab(GirlSkinButton.get(), &ShopView::OnGirl);
    wireTab(BoySkinButton.get(), &ShopView::OnBoy);
    wireTab(PetButton.get(), &ShopView::OnPet);
    // The events that OnPet sends come back here, which is how the chosen pet reaches the model
    // node. The listener is registered under this window, and OnDestroy removes it by the same
    // owner and event.
    EventListenerManager::RegisterEventListener<int>(this, ConstantDefine::PREVIEW_PET,
                                                     [this](int petId) { CommonHelper::CreatePet(petId, PetModel.get(), true); });

    // Appends, so it must run once per window. A row whose Gender is neither 1 nor 2 lands in
    // neither list, and the ids keep catalogue order until Refresh sorts them.
    for (int id : PreloadResourceData::ClothList) {
        const ClothTemplate* row = ClothTemplate::Tem(id);
        if (!row) continue;
        if (row->Gender == 1) CurrentBoyClothList.push_back(id);
        else if (row->Gender == 2) CurrentGirlClothList.push_back(id);
    }
}

void ShopView::Init(const engine::Args& args) {
    BaseView::Init(args);
    // Index 0 means that no pet is chosen, so no model is made.
    if (const int pet = PlayerData::GetCurrentPetIndex(); pet != 0) CommonHelper::CreatePet(pet, PetModel.get(), true);
    // Tab changes later pass false: the weights depend on id, GetWay and Price, none of which a
    // tab change alters.
    Refresh(true);
    UIManager::OpenWindow<CoinView>();
}

void ShopView::OnDestroy() {
    // The listener captures this window, so leaving it registered would let a later event call
    // into a destroyed object.
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::PREVIEW_PET);
    BaseView::OnDestroy();
}

// The bonus of 100000 puts the two default skins first, the 10000 puts GetWay 2 rows next, and the
// rest follow by price. Id 12 with GetWay 2 weighs 9988; with another GetWay and a price of 500 it
// weighs -512, and at 800 it weighs -812, so cheaper comes first. Among equal prices the lower id
// leads.
int ShopView::ClothWeight(int id, const ClothTemplate& row) {
    const int bonus = (id == ConstantDefine::DefaultBoySkinIndex || id == ConstantDefine::DefaultGirlSkinIndex) ? 100000 : 0;
    return row.GetWay == 2 ? bonus - id + 10000 : bonus - id - row.Price;
}

// The same scale as for clothes but without a default bonus: pet 3 weighs 9997 with GetWay 2, and
// -2003 with another GetWay at a price of 2000.
int ShopView::PetWeight(int id, const PetTemplate& row) { return row.GetWay == 2 ? 10000 - id : -id - row.Price; }

void ShopView::SortByWeight(std::vector<int>& ids, const std::function<int(int)>& weight) {
    // Writing i + 1 < size keeps an empty list from underflowing the unsigned count. Weights 5, 9,
    // 7 become 9, 5, 7 after the first pass and 9, 7, 5 after the second. The weight is computed
    // anew for both sides of a comparison, so it must give the same answer for the same id
    // throughout.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            if (weight(ids[i]) < weight(ids[j])) std::swap(ids[i], ids[j]);
        }
    }
}

// Hands RefreshItem two callbacks, one that makes a cell for an id and one that redraws a cell for
// an id. New cells are appended to the same vector that was passed in, which is how they are found
// again on the next refresh.
template <class Item>
void ShopView::LayCells(std::vector<engine::Ref<Item>>& cells, const std::vector<int>& ids, const std::shared_ptr<engine::Prefab>& prefab) {
    ViewItemRefreshHelper::RefreshItem<Item, int>(
        cells, ids,
        [this, &cells, &prefab](const int& id) {
            engine::GameObject* go = prefab ? engine::Content::Instantiate(*prefab, SkinContent.get(), false) : nullptr;
            Item* item = go ? go->GetComponent<Item>() : nullptr;
            // Without a prefab or without the item component no cell is recorded, so the vector
            // can hold fewer cells than there are ids.
            if (!item) return;
            go->SetName(std::to_string(id));
            go->transform()->SetLocalScale({1, 1, 1});
            // SetData gets the shop and then the id, whereas the later Refresh gets the id alone,
            // so the id sits at position 1 here and at position 0 there.
            item->SetData(engine::Args::Of(this, id));
            cells.emplace_back(item);
        },
        [](Item& item, const int& id) { item.Refresh(engine::Args::Of(id)); });
}

void ShopView::Refresh(bool needResort) {
    if (needResort) {
        // A row missing from the table sorts last.
        auto cloth = [](int id) {
            const ClothTemplate* row = ClothTemplate::Tem(id);
            return row ? ClothWeight(id, *row) : INT_MIN;
        };
        SortByWeight(CurrentGirlClothList, cloth);
        SortByWeight(CurrentBoyClothList, cloth);
        SortByWeight(CurrentPetClothList(), [](int id) {
            const PetTemplate* row = PetTemplate::Tem(id);
            return row ? PetWeight(id, *row) : INT_MIN;
        });
    }
    switch (CurrentGenderType) {
        case GenderType::Girl:
        case GenderType::Boy: {
            const bool girl = CurrentGenderType == GenderType::Girl;
            // Both kinds of cell live under SkinContent, so pet cells left visible would show
            // among the skins.
            for (auto& cell : PetList) {
                if (cell) cell->Hide();
            }
            ShowTab(girl ? GirlSkinButton.get() : BoySkinButton.get(), girl ? GirlModel.get() : BoyModel.get());
            LayCells(SkinList, girl ? CurrentGirlClothList : CurrentBoyClothList, PreloadResourceData::SkinItemPrefab);
            break;
        }
        case GenderType::Pet:
            for (auto& cell : SkinList) {
                if (cell) cell->Hide();
            }
            ShowTab(PetButton.get(), PetModel.get());
            LayCells(PetList, CurrentPetClothList(), PreloadResourceData::PetItemPrefab);
            break;
    }
    // Runs on every refresh and for the three tabs together, since their buttons are visible at
    // the same time whichever tab is open.
    RefreshRedPoints();
}

// Goes through the whole set of buttons and models, so the previous tab is switched off in the
// same pass and need not be remembered.
void ShopView::ShowTab(engine::Transform* chosenButton, engine::Transform* shownModel) {
    for (engine::Transform* button : {GirlSkinButton.get(), BoySkinButton.get(), PetButton.get()}) {
        if (button) uinodes::SetActive(uinodes::Node(button, "Choose"), button == chosenButton);
    }
    for (engine::Transform* model : {GirlModel.get(), BoyModel.get(), PetModel.get()}) uinodes::SetActive(model, model == shownModel);
}

void ShopView::RefreshRedPoints() {
    const int coins = PlayerData::CoinCount();
    auto affordableCloth = [coins](const std::vector<int>& ids) {
        for (int id : ids) {
            const ClothTemplate* row = ClothTemplate::Tem(id);
            // A red point needs an unowned row with GetWay 1 whose price is covered; an exact
            // match counts, so 500 coins light a price of 500. GetWay 2 rows do not light it.
            if (row && !PlayerData::CheckSkinOwn(id) && row->GetWay == 1 && row->Price <= coins) return true;
        }
        return false;
    };
    uinodes::SetActive(BoyRed.get(), affordableCloth(CurrentBoyClothList));
    uinodes::SetActive(GirlRed.get(), affordableCloth(CurrentGirlClothList));
    bool pet = false;
    for (int id : CurrentPetClothList()) {
        const PetTemplate* row = PetTemplate::Tem(id);
        if (row && !PlayerData::CheckPetOwn(id) && row->GetWay == 1 && row->Price <= coins) pet = true;
    }
    uinodes::SetActive(PetRed.get(), pet);
}

// Redraws the preview state of existing cells without laying or sorting anything. A reference may
// be empty, hence the check before the call.
void ShopView::RefreshPreview(bool isPet) {
    if (isPet) {
        for (auto& cell : PetList) {
            if (cell) cell->RefreshPreview();
        }
    } else {
        for (auto& cell : SkinList) {
            if (cell) cell->RefreshPreview();
        }
    }
}

void ShopView::OnGirl() {
    // A click on the open tab does nothing, so it neither resets the preview nor redraws the
    // cells.
    if (CurrentGenderType == GenderType::Girl) return;
    CurrentGenderType = GenderType::Girl;
    // Sends the current girl skin, not one that was being previewed. The type is set beforehand
    // because Refresh chooses list and model by it.
    EventListenerManager::SendEvent(ConstantDefine::PREVIEW_SKIN, PlayerData::GetCurrentGirlSkinIndex());
    Refresh(false);
}

void ShopView::OnBoy() {
    if (CurrentGenderType == GenderType::Boy) return;
    CurrentGenderType = GenderType::Boy;
    EventListenerManager::SendEvent(ConstantDefine::PREVIEW_SKIN, PlayerData::GetCurrentBoySkinIndex());
    Refresh(false);
}

void ShopView::OnPet() {
    if (CurrentGenderType == GenderType::Pet) return;
    CurrentGenderType = GenderType::Pet;
    // With a current pet, the preview event goes out first and the cells follow. Without one the
    // order turns round: RefreshPreview walks PetList, which Refresh fills, so the cells must
    // exist before pet 1 can be marked.
    if (const int pet = PlayerData::GetCurrentPetIndex(); pet != 0) {
        EventListenerManager::SendEvent(ConstantDefine::PREVIEW_PET, pet);
        Refresh(false);
        return;
    }
    Refresh(false);
    // Pet 1 is previewed, not granted: no player data is written here. The index is set before
    // RefreshPreview so that the cells redraw with the new choice in place.
    CurrentChooseIndex = 1;
    EventListenerManager::SendEvent(ConstantDefine::PREVIEW_PET, 1);
    RefreshPreview(true);
}

void ShopView::OnClose() {
    UIManager::CloseWindow<ShopView>(true);
    // Init opened the coin window together with the shop, so it is closed together with it too.
    UIManager::CloseWindow<CoinView>(true);
    UIManager::OpenWindow<TapView>();
}

ENGINE_REGISTER_COMPONENT(ShopView, BaseView) {}
