#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/BundlePopView.h"
#include "ui/views/CoinLevelView.h"
#include "ui/views/IapShopView.h"
#include "ui/views/SkinRewardView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"

namespace {

class PopupsTest : public uitest::WindowsTest {
protected:
    using Reply = platform::FakePlatform::Reply;
    // Videos are ready; one starts and stays on screen until the test ends it.
    void VideoStaysOpen() {
        fake->SetAnswer(kVideoReady, "1");
        fake->ReplyTo(kShowVideo, {Reply{std::nullopt, "", kVideoStarted}});
    }
};

TEST_F(PopupsTest, ARewardPopupWithoutAValidIdLeavesItsSureButtonInert) {
    for (bool pet : {false, true}) {
        SCOPED_TRACE(pet ? "pet" : "suit");
        logs.Clear();
        VideosGrant(true);
        const int shown = VideosShown();
        auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(0, true, pet));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(logs.Count(pet ? "宠物ID = 0数据出错" : "服装套数ID = 0数据出错"), 1) << logs.Dump();
        Click(popup, "Node/ShowNode/Btns/SureBtn");
        EXPECT_EQ(VideosShown(), shown);
        EXPECT_FALSE(popup->IsClick);
        EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), popup);
        UIManager::CloseWindow<SkinRewardView>(true);
        Step();
    }
}

TEST_F(PopupsTest, ARewardPopupForAnIdTheTablesLackLogsAndCloses) {
    for (bool pet : {false, true}) {
        SCOPED_TRACE(pet ? "pet" : "suit");
        logs.Clear();
        ASSERT_NE(UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(999, true, pet)), nullptr);
        Step(2);
        EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), nullptr);
        EXPECT_EQ(logs.Count(pet ? "no PetTemplate row 999" : "no SuitClothTemplate row 999"), 1) << logs.Dump();
    }
}

TEST_F(PopupsTest, NoThanksOnAPetTryOnStillAdvancesTheRewardIndex) {
    ASSERT_EQ(engine::PlayerPrefs::GetInt(ConstantDefine::RESULT_REWARD_SKIN_INDEX, 1), 1);
    auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(2, true, true));
    Click(popup, "Node/ShowNode/Btns/NoThanks");
    EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantDefine::RESULT_REWARD_SKIN_INDEX, 1), 2);
}

TEST_F(PopupsTest, GrantedPetVideoOwnsDressesAndClosesThreeSecondsLater) {
    VideosGrant(true);
    auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(2, true, true));
    Click(popup, "Node/ShowNode/Btns/SureBtn");
    EXPECT_TRUE(PlayerData::CheckPetOwn(2));
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 2);
    EXPECT_GT(popup->PetModel->childCount(), 0);  // the pet's model is shown
    EXPECT_TRUE(popup->GettenNode->gameObject()->activeSelf());
    StepSeconds(3.1f);
    EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), nullptr);
}

TEST_F(PopupsTest, CoinLevelSureEntersTheBonusLevel) {
    PlayerData::SetCurrentLevelIndex(5);
    VideosGrant(true);
    auto* offer = UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7));
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsNextInto);
    Click(offer, "Node/Btns/SureBtn");
    EXPECT_EQ(UIManager::GetWindow<CoinLevelView>(), nullptr);
    EXPECT_TRUE(GameLogic::IsRewardLevel);
    EXPECT_EQ(GameLogic::CurrentRewardLevelIndex, 7);
    EXPECT_FALSE(ScenesApiManager::ShowStartView);
    EXPECT_TRUE(LoadedLevel(7)) << logs.Dump();
}

TEST_F(PopupsTest, CoinLevelNoThanksGoesOnByTheNextRoadAndHomeByTheCloseRoad) {
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next road" : "close road");
        PlayerData::SetCurrentLevelIndex(next ? 5 : 6);
        auto* offer = next ? UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7))
                           : UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7, false));
        Click(offer, "Node/Btns/NoThanks");
        EXPECT_EQ(ScenesApiManager::ShowStartView, !next);
        EXPECT_TRUE(LoadedLevel(next ? 5 : 6)) << logs.Dump();
        EXPECT_FALSE(GameLogic::IsRewardLevel);
        UIManager::CloseAllWindows(true);
        Step();
    }
}

TEST_F(PopupsTest, CoinLevelNoThanksDuringAPendingVideoLoadsOneScene) {
    PlayerData::SetCurrentLevelIndex(6);
    VideoStaysOpen();
    std::vector<std::string> loaded;
    const auto token = engine::SceneManager::sceneLoaded().Add([&loaded](engine::Scene& scene) { loaded.push_back(scene.name()); });
    auto* offer = UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7, false));
    Click(offer, "Node/Btns/SureBtn");
    ASSERT_TRUE(offer->IsClick);
    // The video ends with its reward in the very frame of the no-thanks click.
    const engine::Vector2 at = CenterOf(offer->NoThanks.get());
    engine::Input::InjectPointerDown(at);
    Step();
    engine::Input::InjectPointerUp(at);
    fake->SendCallback(Reply{std::nullopt, "", kVideoRewarded});
    fake->SendCallback(Reply{std::nullopt, "", kVideoClosed});
    Step(3);
    engine::SceneManager::sceneLoaded().Remove(token);
    // Whichever choice came first, one scene load follows.
    EXPECT_EQ(loaded.size(), 1u) << logs.Dump();
}

}  // namespace

namespace {

class StoreTest : public uitest::WindowsTest {
protected:
    static bool Active(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
};

TEST_F(StoreTest, CellsShowWhatCanStillBeBought) {
    const struct {
        bool bundleBought, adsRemoved;
        bool bundleShown, noAdsShown;
    } cases[] = {{false, false, true, true}, {true, false, false, true}, {false, true, true, false}, {true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("bundle bought ") + (c.bundleBought ? "yes" : "no") + ", ads removed " + (c.adsRemoved ? "yes" : "no"));
        engine::PlayerPrefs::SetInt("ShopBundle", c.bundleBought ? 1 : 0);
        engine::PlayerPrefs::SetInt("isRemovedAds", c.adsRemoved ? 1 : 0);
        auto* store = UIManager::OpenWindow<IapShopView>();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->ShopItemList.size(), 2u);
        IapShopItem* bundle = store->ShopItemList[0].get();
        IapShopItem* noAds = store->ShopItemList[1].get();
        EXPECT_EQ(bundle->gameObject()->name(), "ShopBundle");
        EXPECT_EQ(bundle->gameObject()->activeSelf(), c.bundleShown);
        EXPECT_EQ(noAds->gameObject()->activeSelf(), c.noAdsShown);
        if (c.bundleShown) {
            EXPECT_EQ(bundle->CoinTip->text(), "X 12000");
            EXPECT_EQ(bundle->SkinTip->text(), "SKIN X 4");
            EXPECT_EQ(bundle->PetTip->text(), "PET X 2");
            EXPECT_EQ(bundle->PriceTxt->text(), "$1.99");
            EXPECT_TRUE(Active(bundle->BundleNode.get()));
            EXPECT_FALSE(Active(bundle->AdsNode.get()));
        }
        if (c.noAdsShown) {
            EXPECT_EQ(noAds->PriceTxt->text(), "$0.99");
            EXPECT_TRUE(Active(noAds->AdsNode.get()));
            EXPECT_FALSE(Active(noAds->BundleNode.get()));
        }
        UIManager::CloseWindow<IapShopView>(true);
        Step();
    }
    const struct {
        std::string ids;
        int count;
    } lists[] = {{"", 0}, {"3", 1}, {"3,7", 2}, {"2,9,20,22", 4}};
    for (const auto& l : lists) EXPECT_EQ(IapShopItem::CountIds(l.ids), l.count) << l.ids;
    EXPECT_EQ(IapShopItem::PriceText(4.99f), "$4.99");
    EXPECT_EQ(IapShopItem::PriceText(2.f), "$2");
}

TEST_F(StoreTest, StoreBuysThroughThePurchaseManagerAndClosesToTheStartScreen) {
    auto* store = UIManager::OpenWindow<IapShopView>();
    logs.Clear();
    Click(store, "ScrollView/Viewport/Content/ShopBundle/BuyBtn");
    // The purchase manager takes the request; with no store helper in this test it stops there.
    EXPECT_TRUE(logs.Contains("IabHelper Java Object is NULL.")) << logs.Dump();
    Click(store, "Close");
    EXPECT_EQ(UIManager::GetWindow<IapShopView>(), nullptr);
    EXPECT_NE(UIManager::GetWindow<TapView>(), nullptr);
}

TEST_F(StoreTest, BundleOfferBuysPopBundleOrClosesOnNoThanks) {
    auto* offer = UIManager::OpenWindow<BundlePopView>();
    ASSERT_NE(offer, nullptr);
    logs.Clear();
    Click(offer, "Node/Btns/SureBtn");
    EXPECT_TRUE(logs.Contains("IabHelper Java Object is NULL.")) << logs.Dump();
    EXPECT_NE(UIManager::GetWindow<BundlePopView>(), nullptr);  // not bought: the offer stays
    Click(offer, "Node/Btns/NoThanks");
    EXPECT_EQ(UIManager::GetWindow<BundlePopView>(), nullptr);
}

}  // namespace
