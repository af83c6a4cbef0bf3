/*
 * Drives the shop window through simulated clicks and compares its cells, marks and models with
 * the player's saved state. A test sets coins first where the opening picture depends on them,
 * opens the shop, then clicks through the fixture's helpers, which find cells by id. Purchases
 * land in PlayerData, while the framed choice sits in a static of ShopView, so both the widgets
 * and that shared state are checked. Clicks run frames by themselves; a direct change to the coins
 * needs a refresh of the open window before its marks follow.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/CoinView.h"
#include "ui/views/ShopView.h"
#include "ui/views/TapView.h"

namespace {

class ShopViewTest : public uitest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // The choice is static and outlives the window, so without this reset an item picked in
        // one test would still be chosen when the next one opens the shop.
        ShopView::CurrentChooseIndex = -1;
    }
    static bool Active(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
    // The shown cells of the open tab, in order.
    template <class Item>
    static std::vector<Item*> Shown(const std::vector<engine::Ref<Item>>& cells) {
        std::vector<Item*> shown;
        for (const auto& c : cells) {
            if (c && c->gameObject()->activeSelf()) shown.push_back(c.get());
        }
        return shown;
    }
    static std::vector<int> Ids(const std::vector<SkinItem*>& cells) {
        std::vector<int> ids;
        for (auto* c : cells) ids.push_back(c->Id());
        return ids;
    }
    void ClickTab(ShopView* shop, const std::string& button) { Click(shop, "ButtonNode/" + button + "/Bg"); }
    // Scrolls the cell to the middle of the list, then clicks its node at path.
    void ClickCell(ShopView* shop, int id, const std::string& path) {
        // Each cell's object is named after its item id, which is what makes this lookup and the
        // click path below work.
        engine::Transform* cell = shop->SkinContent->Find(std::to_string(id));
        // A failed assertion leaves only this helper; the calling test runs on, so its later
        // expectations may fail as well.
        ASSERT_NE(cell, nullptr) << "no cell " << id;
        engine::Transform* viewport = shop->SkinContent->parent();
        const engine::Vector2 at = CenterOf(cell), middle = CenterOf(viewport);
        engine::Vector3 p = shop->SkinContent->position();
        // Shifts the whole content by the distance from the cell to the viewport's middle. A cell
        // at y 300 in a viewport centred at 900 moves the content by +600. Only y changes, and the
        // click then measures the node's position again.
        shop->SkinContent->SetPosition({p.x, p.y + (middle.y - at.y), p.z});
        Click(shop, "ScrollView/Viewport/Content/" + std::to_string(id) + "/" + path);
    }
};

TEST_F(ShopViewTest, ListsFollowTheFixedWeights) {
    auto* shop = UIManager::OpenWindow<ShopView>();
    ASSERT_NE(shop, nullptr);
    // The expected orders are written out, so a change to the outfit or pet tables that alters a
    // weight must be matched here.
    EXPECT_EQ(shop->CurrentBoyClothList, (std::vector<int>{7, 2, 6, 20, 27, 1, 3, 15, 16, 19}));
    EXPECT_EQ(shop->CurrentGirlClothList, (std::vector<int>{14, 9, 13, 22, 28, 8, 10, 18, 17, 21}));
    EXPECT_EQ(PreloadResourceData::PetList, (std::vector<int>{1, 2, 8, 5, 6, 7, 3, 4}));
    // Compares addresses, not contents: the accessor must hand out the preloaded list itself and
    // not a copy.
    EXPECT_EQ(&ShopView::CurrentPetClothList(), &PreloadResourceData::PetList);
    // The shop opens on the girl tab with one cell per girl outfit, in list order.
    EXPECT_EQ(Ids(Shown(shop->SkinList)), shop->CurrentGirlClothList);

    // Weights: the default outfit first, then video items by id, then coin items by id + price.
    const struct {
        int id, getWay, price, weight;
    } cloths[] = {{7, 1, 5000, 100000 - 7 - 5000}, {14, 1, 5000, 100000 - 14 - 5000}, {2, 2, 5000, 10000 - 2}, {3, 1, 2000, -2003}};
    for (const auto& c : cloths) {
        ClothTemplate row;
        row.GetWay = c.getWay;
        row.Price = c.price;
        EXPECT_EQ(ShopView::ClothWeight(c.id, row), c.weight) << "cloth " << c.id;
    }
    const struct {
        int id, getWay, price, weight;
    } pets[] = {{1, 2, 5000, 9999}, {5, 1, 800, -805}, {9, 0, 0, -9}};
    // Pets have no default entry: video pet 1 gets 10000 - 1 = 9999, coin pet 5 gets -(5 + 800) =
    // -805, and a row with neither way of sale is weighted like a coin item.
    for (const auto& c : pets) {
        PetTemplate row;
        row.GetWay = c.getWay;
        row.Price = c.price;
        EXPECT_EQ(ShopView::PetWeight(c.id, row), c.weight) << "pet " << c.id;
    }
}

TEST_F(ShopViewTest, CellsShowTheirPriceAndWayOfSale) {
    // Set before opening, so the cells are first drawn with this balance.
    PlayerData::SetCoinCount(3200);
    auto* shop = UIManager::OpenWindow<ShopView>();
    for (SkinItem* cell : Shown(shop->SkinList)) {
        const ClothTemplate* row = ClothTemplate::Tem(cell->Id());
        SCOPED_TRACE("cloth " + std::to_string(cell->Id()));
        if (PlayerData::CheckSkinOwn(cell->Id())) {
            EXPECT_FALSE(Active(cell->ButtonNode.get()));
            // An owned cell hides its purchase buttons, and only the outfit being worn carries the
            // frame.
            EXPECT_EQ(Active(cell->ChooseFrame.get()), cell->Id() == PlayerData::GetCurrentGirlSkinIndex());
            continue;
        }
        EXPECT_TRUE(Active(cell->ButtonNode.get()));
        EXPECT_TRUE(Active(cell->BuyButton.get()));
        EXPECT_EQ(Active(cell->VideoButton.get()), row->GetWay == 2);
        EXPECT_EQ(Active(cell->CoinButton.get()), row->GetWay == 1);
        if (row->GetWay == 1) {
            // The limit is inclusive: a price equal to the balance still counts as affordable. The
            // node is checked for coin items only.
            EXPECT_EQ(Active(cell->CanBuyNode.get()), row->Price <= 3200);
        }
        EXPECT_EQ(cell->PriceTxt->text(), std::to_string(row->Price));
        ASSERT_NE(cell->Icon->sprite(), nullptr);
        EXPECT_EQ(engine::Resources::PathOf(cell->Icon->sprite().get()), "UI/SkinIcon/" + row->Icon);
    }
}

TEST_F(ShopViewTest, BuyingWithCoinsPaysDressesAndMovesTheFrame) {
    PlayerData::SetCoinCount(2500);
    auto* shop = UIManager::OpenWindow<ShopView>();
    // Pins the table price that the sums below rest on: 2500 - 2000 leaves 500.
    ASSERT_EQ(ClothTemplate::Tem(10)->Price, 2000);
    ClickCell(shop, 10, "BuyBtn");
    EXPECT_EQ(PlayerData::CoinCount(), 500);
    // The coin window has to follow the purchase as well, not just the stored balance.
    EXPECT_EQ(UIManager::GetWindow<CoinView>()->ShownCoins(), 500);
    EXPECT_TRUE(PlayerData::CheckSkinOwn(10));
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 10);
    for (SkinItem* cell : Shown(shop->SkinList)) EXPECT_EQ(Active(cell->ChooseFrame.get()), cell->Id() == 10) << cell->Id();

    // Too few coins: a toast and nothing changes.
    logs.Clear();
    ClickCell(shop, 18, "BuyBtn");
    EXPECT_FALSE(PlayerData::CheckSkinOwn(18));
    EXPECT_EQ(PlayerData::CoinCount(), 500);

    // Owned and dressed survive a restart.
    UIManager::CloseAllWindows(true);
    // Clearing the flag makes Init load the stored data again, which stands in for a restart of
    // the game.
    PlayerData::IsInit = false;
    PlayerData::Init();
    EXPECT_TRUE(PlayerData::CheckSkinOwn(10));
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 10);
    shop = UIManager::OpenWindow<ShopView>();
    ASSERT_NE(shop, nullptr);
    Step();
    for (SkinItem* cell : Shown(shop->SkinList)) {
        if (cell->Id() == 10) {
            EXPECT_FALSE(Active(cell->ButtonNode.get()));
        }
    }
}

// The chosen tab's mark and the dressed cell's frame lie over the tab's label and the cell's
// picture: they must leave the middle of what they mark in sight.
TEST_F(ShopViewTest, ChoiceMarksLeaveWhatTheyMarkVisible) {
    auto* shop = UIManager::OpenWindow<ShopView>();
    ASSERT_NE(shop, nullptr);
    std::vector<engine::Transform*> marks;
    for (const char* tab : {"GirlButton", "BoyButton", "PetButton"}) marks.push_back(shop->transform()->Find(std::string("ButtonNode/") + tab + "/Choose"));
    ASSERT_FALSE(shop->SkinList.empty());
    marks.push_back(shop->SkinList.front()->ChooseFrame.get());
    for (engine::Transform* mark : marks) {
        ASSERT_NE(mark, nullptr);
        auto* image = mark->gameObject()->GetComponent<engine::Image>();
        // The checks short-circuit from left to right, so a missing image or sprite fails here
        // before the texture is dereferenced below.
        ASSERT_TRUE(image && image->sprite() && image->sprite()->texture()) << mark->gameObject()->name();
        const auto& texture = *image->sprite()->texture();
        // Samples the alpha of the centre texel; a filled picture used as a mark would be opaque
        // there and cover the label or item.
        EXPECT_LT(texture.GetPixel(texture.width() / 2, texture.height() / 2).a, 0.1f) << mark->parent()->gameObject()->name() << "/" << mark->gameObject()->name();
    }
}

TEST_F(ShopViewTest, VideoItemIsOwnedOnlyWhenTheVideoIsGranted) {
    auto* shop = UIManager::OpenWindow<ShopView>();
    ASSERT_EQ(ClothTemplate::Tem(9)->GetWay, 2);
    // The video still runs but its reward is refused, so the click must change nothing that is
    // owned.
    VideosGrant(false);
    ClickCell(shop, 9, "BuyBtn");
    EXPECT_FALSE(PlayerData::CheckSkinOwn(9));
    VideosGrant(true);
    ClickCell(shop, 9, "BuyBtn");
    EXPECT_TRUE(PlayerData::CheckSkinOwn(9));
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 9);
    // The refused showing counts too: one for each click.
    EXPECT_EQ(VideosShown(), 2);
}

TEST_F(ShopViewTest, PreviewOfAnUnownedItemFramesItWithoutBuying) {
    auto* shop = UIManager::OpenWindow<ShopView>();
    int previewed = -1;
    auto* listener = engine::GameObject::Create("Listener");
    // Registered before the click, since the event is sent while the click is handled. The
    // starting value -1 is no item id, so 13 can only come from the event.
    EventListenerManager::RegisterEventListener<int>(listener, ConstantDefine::PREVIEW_SKIN, [&previewed](int id) { previewed = id; });
    ClickCell(shop, 13, "PreviewBtn");
    EXPECT_EQ(previewed, 13);
    EXPECT_EQ(ShopView::CurrentChooseIndex, 13);
    EXPECT_FALSE(PlayerData::CheckSkinOwn(13));
    // The frame follows the previewed item even though another outfit is still the one being worn.
    for (SkinItem* cell : Shown(shop->SkinList)) EXPECT_EQ(Active(cell->ChooseFrame.get()), cell->Id() == 13) << cell->Id();
}

TEST_F(ShopViewTest, TabsReuseCellsAndPetTabWithoutAPetPreviewsPetOne) {
    // One coin short of 800, so no tab has anything affordable and all three red marks must be
    // off.
    PlayerData::SetCoinCount(799);
    auto* shop = UIManager::OpenWindow<ShopView>();
    // The cheapest unowned coin item of each tab costs 800.
    EXPECT_FALSE(Active(shop->GirlRed.get()));
    EXPECT_FALSE(Active(shop->BoyRed.get()));
    EXPECT_FALSE(Active(shop->PetRed.get()));
    const std::size_t cells = shop->SkinList.size();
    ClickTab(shop, "BoyButton");
    // Both outfit lists hold ten entries, so the switch needs no new cell.
    EXPECT_EQ(shop->SkinList.size(), cells);  // the girl cells were reused
    EXPECT_EQ(Ids(Shown(shop->SkinList)), shop->CurrentBoyClothList);
    EXPECT_TRUE(Active(shop->BoyModel.get()));
    EXPECT_FALSE(Active(shop->GirlModel.get()));

    // Index 0 means that no pet is owned as the current one; the choice of pet 1 below depends on
    // it.
    ASSERT_EQ(PlayerData::GetCurrentPetIndex(), 0);
    ClickTab(shop, "PetButton");
    EXPECT_TRUE(Shown(shop->SkinList).empty());
    // Pets have their own cell list, so the outfit cells are all hidden instead of being reused.
    EXPECT_EQ(Shown(shop->PetList).size(), PreloadResourceData::PetList.size());
    EXPECT_EQ(ShopView::CurrentChooseIndex, 1);
    for (PetItem* cell : Shown(shop->PetList)) EXPECT_EQ(Active(cell->ChooseFrame.get()), cell->Id() == 1) << cell->Id();

    // 800 coins light the pet tab (pet 5) and both outfit tabs.
    PlayerData::SetCoinCount(800);
    // The balance was changed behind the window's back, so the red marks are only worked out again
    // by this call.
    shop->Refresh(false);
    EXPECT_TRUE(Active(shop->PetRed.get()));
    EXPECT_TRUE(Active(shop->BoyRed.get()));
    EXPECT_TRUE(Active(shop->GirlRed.get()));
    ClickCell(shop, 5, "BuyBtn");
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 5);
    EXPECT_EQ(PlayerData::CoinCount(), 0);
    // Pet 5 cost the whole 800, and with 0 coins left no other pet is affordable.
    EXPECT_FALSE(Active(shop->PetRed.get()));

    Click(shop, "Close");
    EXPECT_EQ(UIManager::GetWindow<ShopView>(), nullptr);
    // Closing the shop must leave the player on the tap window and not on an empty screen.
    EXPECT_NE(UIManager::GetWindow<TapView>(), nullptr);
}

}  // namespace

namespace {

TEST_F(ShopViewTest, DraggingThePreviewModelTurnsIt) {
    auto* shop = UIManager::OpenWindow<ShopView>();
    engine::Transform* girl = shop->GirlModel.get();
    const engine::Vector2 at = CenterOf(girl);
    engine::Input::InjectPointerDown(at);
    // Each pointer event gets its own frame, so press, drag and release are seen one after
    // another.
    Step();
    engine::Input::InjectPointerMove({at.x + 30, at.y});
    Step();
    engine::Input::InjectPointerUp({at.x + 30, at.y});
    Step();
    // 30 pixels are 3 axis units: a turn of -30 degrees about the model's own vertical axis.
    engine::Transform* want = engine::GameObject::Create("Want")->transform();
    // The expected rotation is built with the engine's own Rotate, so the test needs no quaternion
    // formula of its own.
    want->Rotate({0, -30, 0});
    auto same = [](const engine::Quaternion& a, const engine::Quaternion& b) {
        // Compares component by component within 0.001. A quaternion and its negation describe the
        // same turn but would count as different here.
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f && std::abs(a.w - b.w) < 1e-3f;
    };
    EXPECT_TRUE(same(girl->localRotation(), want->localRotation()));
    // Had the drag still been active, this further 30 pixels would have turned the model to -60
    // degrees.
    engine::Input::InjectPointerMove({at.x + 60, at.y});
    Step();
    EXPECT_TRUE(same(girl->localRotation(), want->localRotation()));  // released: no more turning
}

}  // namespace
