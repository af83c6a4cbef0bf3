// Pickups along the course, the buff list's rules, love and outfits.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "level/GameLogic.h"
#include "level/buffs/BuffBase.h"
#include "level/character/FigureChangeHelper.h"
#include "level/character/PlayerController.h"
#include "level/items/BrokenController.h"
#include "level/npc/NpcController.h"
#include "tests/level/LevelTest.h"

namespace {

using engine::Json;
using leveltest::Comp;
using leveltest::LevelTest;

// Carries no data; it is just the owner under which a test registers and later removes its
// callback.
struct Listener : engine::Object {};

class PickupTest : public LevelTest {
protected:
    // Touches a pickup built from JSON, as the physics contact would.
    void Touch(CharacterBaseController* runner, const Json& pickup) {
        // Calls the contact handler directly, so neither position nor a physics step matters, and
        // the effect can be checked on the next line.
        engine::GameObject* go = Spawn(pickup);
        runner->OnTriggerEnter(*go->GetComponent<engine::Collider>());
    }
    // In these tests a positive change gives a GainWeight buff and a negative one LostWeight. The
    // reject list holds the numbers of the buff kinds it does not go together with.
    static Json Buff(float change, float duration, float interval, std::vector<int> reject = {}) {
        return Pickup("Buff", "GraduallyChangeWeight",
                      {{"ChangeWeightNumber", change}, {"Duration", duration}, {"Interval", interval}, {"RejectBuffTypeList", reject}},
                      {0, 0, 0});
    }
    FigureChangeHelper* Love(CharacterBaseController* r) { return r->FigureChangeController.get(); }
};

// Pickups sit at x = 1.5 for the player and x = -1.5 for the rival, the lanes on which Runner
// places them, so real contacts decide who gets what.
TEST_F(PickupTest, RunnersPickUpFoodCoinsAndBreakDoorsAlongTheCourse) {
    BuildCourse(40, {Pickup("Food", "ImmediatelyChangeWeight", {{"ChangeWeightNumber", 12}}, {1.5f, 0, 3}),
                     Pickup("Coin", "CoinController", {{"CoinNumber", 10}}, {1.5f, 0, 5}),
                     Pickup("Coin", "CoinController", {{"CoinNumber", 7}}, {-1.5f, 0, 5}),
                     Pickup("Door", "BrokenController", {{"LoveAddCount", -10}}, {1.5f, 0, 7})});
    Listener hud;
    int coinsSeen = 0;
    // The callback writes to a local variable, so it must be removed before the test returns; the
    // last line does that.
    EventListenerManager::RegisterEventListener(&hud, ConstantDefine::LEVEL_CHANGE_COIN,
                                                [&](engine::Vector3, int coins) { coinsSeen += coins; });
    GameLogic::ImmediateStartGame();
    while (player->transform()->position().z < 9) Step(1, 0.02f);
    Step(2);

    // Runners start at 40: the food adds 12 and the door takes 10, which leaves 42.
    EXPECT_FLOAT_EQ(player->GetWeight(), 40 + 12 - 10);
    EXPECT_FLOAT_EQ(npc->GetWeight(), 40);
    // 10 from the player's coin and 7 from the rival's.
    EXPECT_EQ(GameLogic::CurrentLevelAddCoinCount, 17);  // the rival's coin counts too
    EXPECT_EQ(coinsSeen, 17);
    EXPECT_EQ(engine::GameObject::Find("Food"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Coin"), nullptr);
    // Food and coins vanish when taken, but a broken door stays in the scene, so a second contact
    // with it is possible.
    ASSERT_NE(engine::GameObject::Find("Door"), nullptr);
    auto* door = engine::GameObject::Find("Door")->GetComponent<BrokenController>();
    EXPECT_TRUE(door->IsHit);
    door->Broken(*npc);  // a broken door costs the second runner nothing
    EXPECT_FLOAT_EQ(npc->GetWeight(), 40);
    EventListenerManager::UnregisterEventListener(&hud, ConstantDefine::LEVEL_CHANGE_COIN);
}

// Sets the phase flags by hand. The same pickup is ignored while just GameToResult is set, and
// counts once GameToExtend is set as well.
TEST_F(PickupTest, ContactsAfterTheFinishCountOnlyDuringTheExtendRun) {
    BuildCourse();
    GameLogic::ImmediateStartGame();
    Step();
    GameLogic::GameToResult = true;
    Touch(player, Pickup("Multiple", "MultipleController", {{"Multiple", 3}}, {0, 0, 0}));
    EXPECT_EQ(GameLogic::ExtendMultiple, 1.f);
    GameLogic::GameToExtend = true;
    Touch(player, Pickup("Multiple", "MultipleController", {{"Multiple", 3}}, {0, 0, 0}));
    EXPECT_EQ(GameLogic::ExtendMultiple, 3.f);
}

TEST_F(PickupTest, ASecondPickupOfARunningKindRestartsItAndRejectedKindsAreUsedUp) {
    BuildCourse();
    GameLogic::ImmediateStartGame();
    Step();
    Touch(player, Buff(2, 1.0f, 0.5f));
    ASSERT_EQ(player->GetBuffCount(), 1);
    // Uses up 0.6 s of the 1 s, leaving about 0.4 s, so the later jump back to 1.0 can only be a
    // restart.
    StepSeconds(0.6f, 0.05f);
    BuffBase* love = player->GetBuffByType(BuffType::GainWeight);
    ASSERT_NE(love, nullptr);
    EXPECT_LT(love->CurrentDuration, 0.5f);
    // If this pickup replaced the running buff, its duration would be 9 and its change 5; both
    // checks below would fail.
    Touch(player, Buff(5, 9.f, 0.1f));  // same kind: the running buff restarts, its values stay
    EXPECT_EQ(player->GetBuffCount(), 1);
    EXPECT_FLOAT_EQ(love->CurrentDuration, 1.0f);
    EXPECT_FLOAT_EQ(love->ChangeNumber, 2.f);

    // The love buff is still running and is on this pickup's reject list, so no second buff is
    // added.
    Touch(player, Buff(-3, 1.f, 0.1f, {0}));  // a hate pickup that rejects love buffs
    EXPECT_EQ(player->GetBuffCount(), 1);
    EXPECT_EQ(player->GetBuffByType(BuffType::LostWeight), nullptr);
}

TEST_F(PickupTest, BuffsTickOnTheirIntervalAndTheLastFrameDoesNotTick) {
    BuildCourse();
    GameLogic::ImmediateStartGame();
    Step();
    Touch(player, Buff(1, 1.f, 0.25f));
    // 1 s in frames of 0.25 s: ticks at 0.25, 0.5 and 0.75; at 1 s it expires without a
    // tick and leaves the list on the next update.
    Step(4, 0.25f);
    EXPECT_EQ(player->GetBuffCount(), 1);
    // Expired but still listed: the buff is first marked, then taken out on the following update,
    // so the count lags one frame behind.
    EXPECT_TRUE(player->GetBuffByType(BuffType::GainWeight)->CanRemove);
    Step(1, 0.25f);
    EXPECT_EQ(player->GetBuffCount(), 0);
    // Three ticks of 1 on the starting 40; a tick on the expiring frame would give 44.
    EXPECT_FLOAT_EQ(player->GetWeight(), 43);

    Touch(player, Buff(1, 0, 0.25f));  // no time at all: ends on its first update, no tick
    Step(2, 0.25f);
    EXPECT_EQ(player->GetBuffCount(), 0);
    EXPECT_FLOAT_EQ(player->GetWeight(), 43);
}

TEST_F(PickupTest, ABuffPickupInAHeavenOrHellModeIsUsedUpWithoutEffect) {
    BuildCourse();
    GameLogic::ImmediateStartGame();
    Step();
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, LevelChangeType::Heaven);
    // The mode itself adds this buff, so the count to hold from here on is one, not zero.
    ASSERT_EQ(player->GetBuffCount(), 1);  // the endless love boost
    Touch(player, Buff(-5, 3, 0.1f));
    EXPECT_EQ(player->GetBuffCount(), 1);
    Step();
    EXPECT_EQ(engine::GameObject::Find("Buff"), nullptr);
    Step(3, 0.1f);
    EXPECT_FLOAT_EQ(player->GetWeight(), ConstantDefine::MaxLove);
}

TEST_F(PickupTest, LoveStaysWithinItsBoundsAndItsIndexFollowsTheTensDigit) {
    BuildCourse();
    struct Case {
        float change;
        float value;
        int index;
    };
    // The cases run on one runner and build on each other: 40 + 9.9 = 49.9, + 0.1 = 50, + 500 is
    // held at 119, and - 1000 at 0. Their order must be kept.
    const Case cases[] = {{9.9f, 49.9f, 4}, {0.1f, 50, 5}, {500, 119, 11}, {-1000, 0, 0}};
    for (const Case& c : cases) {
        player->ChangeWeight(c.change);
        EXPECT_NEAR(player->GetWeight(), c.value, 1e-4) << c.change;
        EXPECT_EQ(Love(player)->CurrentLoveIndex, c.index) << c.change;
    }
}

// Both ids stay at -1, meaning no try-on, through the rival's changes, the blocked ones and the
// suit not for sale. The allowed changes come last, because they set the ids for good.
TEST_F(PickupTest, OnlyThePlayersVisibleOutfitAndPetChangesRecordATryOn) {
    BuildCourse();
    Step();
    npc->ChangeClothBySuitId(1);
    npc->ChangePetById(3);
    EXPECT_EQ(GameLogic::TryOnSkinId, -1);
    EXPECT_EQ(GameLogic::TryOnPetId, -1);

    // Written directly instead of through the event, so no mode buff or scenery change comes with
    // it.
    GameLogic::CurrentLevelChangeType = LevelChangeType::Hell;  // outfit changes are blocked
    player->ChangeClothBySuitId(1);
    player->ChangePetById(3);
    EXPECT_EQ(GameLogic::TryOnSkinId, -1);
    EXPECT_EQ(GameLogic::TryOnPetId, -1);

    GameLogic::CurrentLevelChangeType = LevelChangeType::Normal;
    player->ChangeClothBySuitId(4);  // a suit nobody buys: no try-on
    EXPECT_EQ(GameLogic::TryOnSkinId, -1);
    player->ChangeClothBySuitId(1);
    player->ChangePetById(3);
    EXPECT_EQ(GameLogic::TryOnSkinId, 1);
    EXPECT_EQ(GameLogic::TryOnPetId, 3);
}

TEST_F(PickupTest, TwoPetsInOneFrameLeaveOnePetOnTheRunner) {
    BuildCourse();
    Step();
    player->ChangePetById(3);
    player->ChangePetById(4);
    ASSERT_NE(player->PetPointNode, nullptr);
    // Checked before a frame has run, so the first pet must leave the node at once and not at the
    // end of the frame.
    EXPECT_EQ(player->PetPointNode->childCount(), 1);
    Step();
    EXPECT_EQ(player->PetPointNode->childCount(), 1);
}

TEST_F(PickupTest, AnUnknownStoredClothIdIsSkippedWithALogLine) {
    // Stored after SetUp has initialised the player's data and before the course is built, so the
    // runner meets the unknown id while dressing.
    PlayerData::SetCurrentBoySkinIndex(77);
    BuildCourse();
    Step();
    EXPECT_TRUE(logs.Contains("unknown cloth id 77, skipped"));
    // The girl outfit stored beside it (cloth 14, outfit node 7) is still shown.
    EXPECT_TRUE(Love(player)->GirlClothNodeList[6]->gameObject()->activeSelf());
}

TEST_F(PickupTest, AModeChangeEndsALoveBuffWithoutItsPoseAndKeepsLoveAtTheTop) {
    BuildCourse();
    GameLogic::ImmediateStartGame();
    Step();
    Touch(player, Buff(3, 5, 0.1f));
    ASSERT_NE(player->GetBuffByType(BuffType::GainWeight), nullptr);
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, LevelChangeType::Hell);
    // The pickup's buff is gone and the mode's own has taken its place, so the count is one before
    // and after.
    EXPECT_EQ(player->GetBuffCount(), 1);
    EXPECT_EQ(GameLogic::CurrentLevelChangeType, LevelChangeType::Hell);
    Step(2, 0.1f);
    EXPECT_FLOAT_EQ(player->GetWeight(), ConstantDefine::MaxLove);
}

}  // namespace
