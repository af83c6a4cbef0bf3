/*
 * Drives the reward, bonus-level and store windows by clicking their nodes by path, then reads the
 * result from the open windows, the player's records, the log and the loaded scene. The outcome of
 * a video or purchase has to be set before the click that starts it, and frames are stepped
 * afterwards because answers and closing windows take effect over later frames. PopupsTest gets
 * its videos from the fake platform, while StoreTest installs a desktop platform with a store of
 * its own. Tests that loop over cases close their windows and step a frame between passes, so one
 * case does not see the windows of the last.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/FramePhase.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/Common.h"
#include "gamedata/tables/StoreTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "platform/BridgeProtocol.h"
#include "platform/desktop/DesktopPlatform.h"
#include "services/iap/IapManager.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/BundlePopView.h"
#include "ui/views/CoinLevelView.h"
#include "ui/views/CoinView.h"
#include "ui/views/IapShopView.h"
#include "ui/views/SkinRewardView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"

namespace {

// Fixture for the popups that offer a reward for a video; to the shared window helpers it adds a
// video that does not end by itself.
class PopupsTest : public uitest::WindowsTest {
protected:
    using Reply = platform::FakePlatform::Reply;
    // Videos are ready; one starts and stays on screen until the test ends it.
    void VideoStaysOpen() {
        // The reply carries the started message and neither a reward nor a close, so the popup
        // that asked stays waiting until a test sends those itself.
        fake->SetAnswer(kVideoReady, "1");
        fake->ReplyTo(kShowVideo, {Reply{std::nullopt, "", kVideoStarted}});
    }
};

// Id 0 stands for no reward. Videos are set to be granted, so if the sure button did anything the
// count of videos shown would rise; the window must also stay open and not be marked as clicked.
TEST_F(PopupsTest, ARewardPopupWithoutAValidIdLeavesItsSureButtonInert) {
    for (bool pet : {false, true}) {
        SCOPED_TRACE(pet ? "pet" : "suit");
        logs.Clear();
        VideosGrant(true);
        // The count runs on across both passes, so it is compared with its value just before the
        // click and not with zero.
        const int shown = VideosShown();
        auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(0, true, pet));
        ASSERT_NE(popup, nullptr);
        // The messages say in Chinese that the data for pet id 0, or for suit id 0, is wrong; the
        // third argument chooses between the two.
        EXPECT_EQ(logs.Count(pet ? "宠物ID = 0数据出错" : "服装套数ID = 0数据出错"), 1) << logs.Dump();
        Click(popup, "Node/ShowNode/Btns/SureBtn");
        EXPECT_EQ(VideosShown(), shown);
        EXPECT_FALSE(popup->IsClick);
        EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), popup);
        UIManager::CloseWindow<SkinRewardView>(true);
        Step();
    }
}

// Opening with an unknown id still returns a window; it closes itself within the next two frames,
// so the pointer is checked for null and then not kept.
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

// The stored index counts from 1, which is also the fallback given to GetInt. Reading 2 at the end
// therefore proves that a value was written, even on a pet offer that was turned down.
TEST_F(PopupsTest, NoThanksOnAPetTryOnStillAdvancesTheRewardIndex) {
    ASSERT_EQ(engine::PlayerPrefs::GetInt(ConstantDefine::RESULT_REWARD_SKIN_INDEX, 1), 1);
    auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(2, true, true));
    Click(popup, "Node/ShowNode/Btns/NoThanks");
    EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantDefine::RESULT_REWARD_SKIN_INDEX, 1), 2);
}

// The grant takes effect at the click, while the window stays up to show what was won. Stepping
// 3.1 seconds passes the three-second wait by a small margin, after which popup no longer points
// to an open window and must not be used.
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

TEST_F(PopupsTest, ASuitIsOfferedOnTheCheeringCoupleAndOwnedOnceTheVideoIsGranted) {
    VideosGrant(true);
    // Suit 3 is the boy's cloth 3 and the girl's cloth 10, both the third outfit.
    auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(3, false, false));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->PetModel->gameObject()->activeSelf());
    EXPECT_FALSE(popup->PetTitleNode->gameObject()->activeSelf());
    EXPECT_TRUE(popup->SkinTitleNode->gameObject()->activeSelf());
    engine::Transform* figure = popup->SkinModel.get();
    // Exactly one outfit of each figure may be visible. The names carry two digits, so i = 3 looks
    // for Role_Man03 and Role_Woman03, and n has room for two digits and the terminator.
    for (int i = 1; i <= ConstantDefine::MaxSkinCount; ++i) {
        char n[3];
        std::snprintf(n, sizeof n, "%02d", i);
        EXPECT_EQ(figure->Find(std::string("Role_Man") + n)->gameObject()->activeSelf(), i == 3) << n;
        EXPECT_EQ(figure->Find(std::string("Role_Woman") + n)->gameObject()->activeSelf(), i == 3) << n;
    }
    // The window needs a frame to run before the animator reports the state it plays.
    Step();
    auto* animator = figure->gameObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Action_6");
    const engine::Vector3 before = figure->localPosition();
    Step(10);
    EXPECT_NE(figure->localPosition().y, before.y);  // the figure hops

    Click(popup, "Node/ShowNode/Btns/SureBtn");
    // One suit id yields two cloth ids, so both halves have to be owned and worn: 3 for the boy
    // and 10 for the girl.
    EXPECT_TRUE(PlayerData::CheckSkinOwn(3));
    EXPECT_TRUE(PlayerData::CheckSkinOwn(10));
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), 3);
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), 10);
    EXPECT_TRUE(popup->GettenNode->gameObject()->activeSelf());
    EXPECT_FALSE(popup->ShowNode->gameObject()->activeSelf());
    StepSeconds(3.1f);
    EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), nullptr);
}

// The current level is 5 and the offer is for bonus level 7, so loading 7 shows that the offer and
// not the player's progress chose the scene. With the second argument left out the view takes the
// next road.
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
        // The two passes use different levels, 5 and 6, so the scene loaded in the first pass
        // cannot satisfy the check in the second.
        PlayerData::SetCurrentLevelIndex(next ? 5 : 6);
        auto* offer = next ? UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7))
                           : UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7, false));
        Click(offer, "Node/Btns/NoThanks");
        // Going on to the next level skips the start view; coming home by the close road shows it.
        EXPECT_EQ(ScenesApiManager::ShowStartView, !next);
        EXPECT_TRUE(LoadedLevel(next ? 5 : 6)) << logs.Dump();
        EXPECT_FALSE(GameLogic::IsRewardLevel);
        UIManager::CloseAllWindows(true);
        Step();
    }
}

// The platform ends the pending video, with its reward, later in the very frame the
// no-thanks click is handled (the window is closed but not yet gone): the choice already
// made stands, and no second scene load follows it.
TEST_F(PopupsTest, CoinLevelNoThanksWhileThePendingVideoEndsKeepsItsOwnSceneLoad) {
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next road" : "close road");
        PlayerData::SetCurrentLevelIndex(6);
        GameLogic::IsRewardLevel = false;
        VideoStaysOpen();
        auto* offer = next ? UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7))
                           : UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7, false));
        Click(offer, "Node/Btns/SureBtn");
        // The sure click has started the video and its end is still awaited, which is the state
        // the no-thanks click must interrupt.
        ASSERT_TRUE(offer->IsClick);
        bool delivered = false;
        // Runs late in the frame and waits until the no-thanks click has requested its scene load;
        // only then are the reward and the close sent, in that order. The delivered flag keeps
        // them from being sent again in a later frame.
        const int system = engine::Engine::AddSystem(engine::FramePhase::PostLate, 0, [&delivered] {
            if (delivered || !engine::SceneManager::IsLoadPending()) return;
            delivered = true;
            YHApplication* app = YHApplication::AppInstance().get();
            app->Native_Callback(platform::BridgeProtocol::CallbackText(0, "", kVideoRewarded));
            app->Native_Callback(platform::BridgeProtocol::CallbackText(0, "", kVideoClosed));
        });
        Click(offer, "Node/Btns/NoThanks");
        // The system holds a reference to the local flag, so it is removed before the flag goes
        // out of scope, and ahead of the assertion, which could leave the test early.
        engine::Engine::RemoveSystem(system);
        ASSERT_TRUE(delivered);
        Step(2);
        // Had the late reward been honoured, the bonus flag would be set and the scene of level 7
        // would be active instead of that of level 6.
        EXPECT_FALSE(GameLogic::IsRewardLevel);
        EXPECT_EQ(ScenesApiManager::ShowStartView, !next);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), LevelTemplate::Tem(6)->SceneName) << logs.Dump();
        UIManager::CloseAllWindows(true);
        Step();
    }
}

}  // namespace

namespace {

// The store windows against the desktop store, whose purchases end as each test sets.
class StoreTest : public uitest::WindowsTest {
protected:
    // The base sets up dataDir and its own platform first. The desktop platform then takes over,
    // and IapManager is reset and initialised after that so that it works with the desktop store;
    // the frames let its start-up run.
    void SetUp() override {
        WindowsTest::SetUp();
        desktop = std::make_shared<platform::DesktopPlatform>(dataDir);
        platform::Platform::Install(desktop);
        IapManager::Reset();
        IapManager::Init(IapManager::SDKType::Adjust);
        Step(3);
    }
    // The order is the reverse of SetUp: purchases are dropped while the platform is still in
    // place, and the fixture's own hold on it goes last.
    void TearDown() override {
        IapManager::Reset();
        WindowsTest::TearDown();
        desktop.reset();
    }
    // Sets how later purchases end, so call it before the click on the buy button. The delay
    // matters for the "late" outcome.
    void Outcome(const std::string& outcome, int lateFrames = 30) {
        desktop->store().settings().outcome = outcome;
        desktop->store().settings().lateFrames = lateFrames;
    }
    // A missing node counts as inactive, and a hidden parent is not taken into account.
    static bool Active(engine::Transform* t) { return t && t->gameObject()->activeSelf(); }
    // The bundle's coins, outfits and pets are the player's.
    static bool BundleGranted(int coinsBefore) {
        // The coins must match exactly, so a bundle credited twice fails: with the 12000 coins
        // shown on its cell, 100 coins must become 12100 and not 24100. The outfits and the pet
        // are samples of the bundle's contents.
        const StoreTemplate* row = StoreTemplate::Tem("ShopBundle");
        return PlayerData::CoinCount() == coinsBefore + row->CoinCount && PlayerData::CheckShopBundleBought() &&
               PlayerData::CheckSkinOwn(2) && PlayerData::CheckSkinOwn(22) && PlayerData::CheckPetOwn(8);
    }

    // Shared with the installed platform, so a changed setting reaches the store in use.
    std::shared_ptr<platform::DesktopPlatform> desktop;
};

TEST_F(StoreTest, CellsShowWhatCanStillBeBought) {
    // All four combinations of the two flags: each flag hides its own cell and leaves the other as
    // it was.
    const struct {
        bool bundleBought, adsRemoved;
        bool bundleShown, noAdsShown;
    } cases[] = {{false, false, true, true}, {true, false, false, true}, {false, true, true, false}, {true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("bundle bought ") + (c.bundleBought ? "yes" : "no") + ", ads removed " + (c.adsRemoved ? "yes" : "no"));
        // The flags are written before the window opens, since its cells are expected to be right
        // from the start.
        engine::PlayerPrefs::SetInt("ShopBundle", c.bundleBought ? 1 : 0);
        engine::PlayerPrefs::SetInt("isRemovedAds", c.adsRemoved ? 1 : 0);
        auto* store = UIManager::OpenWindow<IapShopView>();
        ASSERT_NE(store, nullptr);
        // An assertion that stops the test, because the two lines after it index the list.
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
    // The lists are separated by commas: "3,7" counts 2, and an empty text counts 0 and not 1.
    const struct {
        std::string ids;
        int count;
    } lists[] = {{"", 0}, {"3", 1}, {"3,7", 2}, {"2,9,20,22", 4}};
    for (const auto& l : lists) EXPECT_EQ(IapShopItem::CountIds(l.ids), l.count) << l.ids;
    // Prices keep their cents when they have some and drop a trailing zero part: 2 becomes "$2",
    // not "$2.00".
    EXPECT_EQ(IapShopItem::PriceText(4.99f), "$4.99");
    EXPECT_EQ(IapShopItem::PriceText(2.f), "$2");
}

// How the store's answer ends a bundle purchase in the store window; "late" answers 30
// frames after the buy.
TEST_F(StoreTest, TheStoreWindowsBundleIsGrantedOnceAndLeavesForTheStartScreen) {
    // For "twice" the balance must still be that of a single grant, which the exact comparison in
    // BundleGranted checks.
    const struct {
        const char* outcome;
        bool granted;
    } cases[] = {{"bought", true}, {"twice", true}, {"late", true}, {"cancelled", false}, {"failed", false}, {"pending", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        Outcome(c.outcome);
        auto* store = UIManager::OpenWindow<IapShopView>();
        ASSERT_NE(store, nullptr);
        // Read anew in each pass, because the coins of earlier granted cases remain in the
        // balance.
        const int coins = PlayerData::CoinCount();
        Click(store, "ScrollView/Viewport/Content/ShopBundle/BuyBtn");
        Step(5);
        // Five of the 30 frames have passed, so nothing may be granted yet and the store must
        // still be open; 30 more make 35, past the delay. The text is wrapped in std::string
        // because comparing two char pointers would compare addresses.
        if (std::string(c.outcome) == "late") {
            EXPECT_EQ(PlayerData::CoinCount(), coins);
            EXPECT_NE(UIManager::GetWindow<IapShopView>(), nullptr);
            Step(30);
        }
        EXPECT_EQ(BundleGranted(coins), c.granted) << logs.Dump();
        EXPECT_EQ(UIManager::GetWindow<IapShopView>() == nullptr, c.granted);
        EXPECT_EQ(UIManager::GetWindow<TapView>() != nullptr, c.granted);
        if (!c.granted) {
            EXPECT_EQ(PlayerData::CoinCount(), coins);
        }
        // The next case buys again from a fresh start.
        UIManager::CloseAllWindows(true);
        // Clearing the flags makes the bundle purchasable again. Outfits and pets stay owned, so
        // in the later refused cases it is the coins and the bought flag that show nothing was
        // granted.
        engine::PlayerPrefs::SetInt("ShopBundle", 0);
        engine::PlayerPrefs::SetInt("isRemovedAds", 0);
        Step();
    }
}

// A cancelled purchase comes first and the same cell is then bought in the same window, so a
// refusal must leave the button usable. Owning the ad removal must not count as owning the bundle.
TEST_F(StoreTest, RemovingAdsHidesItsCellAndKeepsTheStoreOpen) {
    auto* store = UIManager::OpenWindow<IapShopView>();
    IapShopItem* bundle = store->ShopItemList[0].get();
    IapShopItem* noAds = store->ShopItemList[1].get();
    Outcome("cancelled");
    Click(store, "ScrollView/Viewport/Content/NoAds/BuyBtn");
    Step(5);
    EXPECT_FALSE(Common::IsAdsRemoved());
    EXPECT_TRUE(noAds->gameObject()->activeSelf());
    Outcome("bought");
    Click(store, "ScrollView/Viewport/Content/NoAds/BuyBtn");
    Step(5);
    EXPECT_TRUE(Common::IsAdsRemoved()) << logs.Dump();
    EXPECT_EQ(UIManager::GetWindow<IapShopView>(), store);
    EXPECT_FALSE(noAds->gameObject()->activeSelf());
    EXPECT_TRUE(bundle->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerData::CheckShopBundleBought());
    Click(store, "Close");
    EXPECT_EQ(UIManager::GetWindow<IapShopView>(), nullptr);
    EXPECT_NE(UIManager::GetWindow<TapView>(), nullptr);
}

TEST_F(StoreTest, TheBundleOfferClosesOnceBoughtAndTheCounterShowsTheCoins) {
    // The counter is opened before the purchase, so it has to pick up the new balance while it is
    // already on screen.
    auto* counter = UIManager::OpenWindow<CoinView>();
    ASSERT_NE(counter, nullptr);
    auto* offer = UIManager::OpenWindow<BundlePopView>();
    ASSERT_NE(offer, nullptr);
    const int coins = PlayerData::CoinCount();
    for (const char* outcome : {"cancelled", "failed"}) {
        SCOPED_TRACE(outcome);
        Outcome(outcome);
        Click(offer, "Node/Btns/SureBtn");
        Step(5);
        EXPECT_EQ(UIManager::GetWindow<BundlePopView>(), offer);  // not bought: the offer stays
        EXPECT_EQ(PlayerData::CoinCount(), coins);
    }
    Outcome("bought");
    Click(offer, "Node/Btns/SureBtn");
    Step(5);
    EXPECT_EQ(UIManager::GetWindow<BundlePopView>(), nullptr);
    EXPECT_TRUE(BundleGranted(coins)) << logs.Dump();
    EXPECT_EQ(counter->ShownCoins(), PlayerData::CoinCount());
    EXPECT_EQ(counter->CoinText->text(), std::to_string(PlayerData::CoinCount()));
}

TEST_F(StoreTest, TheBundleOfferClosesOnNoThanks) {
    auto* offer = UIManager::OpenWindow<BundlePopView>();
    Click(offer, "Node/Btns/NoThanks");
    EXPECT_EQ(UIManager::GetWindow<BundlePopView>(), nullptr);
}

}  // namespace
