// The reward gears' video offers: a hit stops the game while a rewarded video plays, every
// answer lets it run again, and only an earned reward pays (the aircraft's coins, the
// balloon's cloth). The flying base removes both from a level at once; these tests keep one
// alive on purpose to reach what the offer does.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Prefab.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/RewardSkinTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "level/LevelObjects.h"
#include "level/gears/AerocraftController.h"
#include "level/gears/BalloonController.h"
#include "level/items/ClothController.h"
#include "tests/level/LevelTest.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/widgets/MessageBox.h"

namespace {

using engine::Json;
using leveltest::Child;
using leveltest::Comp;
using leveltest::Obj;

class RewardGearTest : public uitest::WindowsTest {
protected:
    // An aircraft (its gear under a parent, with the drop point and the box) at z = 10.
    AerocraftController* Aircraft(bool keep) {
        Json coin = Obj("Coin");
        coin["tag"] = "Coin";
        Comp(coin, "CoinController");
        coinPrefab = leveltest::MakePrefab(coin);
        Json root = Obj("Aircraft", {1.5f, 4, 10});
        Json gear = Obj("Gear");
        Comp(gear, "BoxCollider");
        Comp(gear, "AerocraftController");
        Child(gear, Obj("DargPoint", {0, -1, 0}));
        Child(root, gear);
        Json box = Obj("BoxNode");
        Child(box, Obj("Box"));
        Child(root, box);
        engine::GameObject* made = engine::Content::InstantiateJson(root, "test aircraft");
        auto* aircraft = made->transform()->Find("Gear")->GetComponent<AerocraftController>();
        aircraft->DragPrefab = coinPrefab;
        if (keep) Keep(*aircraft);
        return aircraft;
    }
    // Takes the gear out of the parent that its creation removes, so it outlives the frame.
    static void Keep(BaseController& gear) {
        gear.transform()->SetParent(nullptr, true);
        gear.ParentNode = gear.transform();
    }
    static int Coins() { return static_cast<int>(engine::GameObject::FindObjectsOfType<CoinController>().size()); }
    static void Hit(BaseController& gear) { gear.CollisionEnterFunc(engine::Collision{}); }

    std::shared_ptr<engine::Prefab> coinPrefab;
};

TEST_F(RewardGearTest, AnEarnedVideoStartsTheAircraftsFlightAndItsCoinDrops) {
    VideosGrant(true);
    AerocraftController* aircraft = Aircraft(true);
    Hit(*aircraft);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(VideosShown(), 1);
    ASSERT_TRUE(aircraft->StartFly);
    EXPECT_FLOAT_EQ(aircraft->TargetZ, 10 + aircraft->FlyDistance);
    EXPECT_FALSE(aircraft->GetComponent<engine::Collider>()->enabled());
    const int before = Coins();
    StepSeconds(1.05f);
    EXPECT_GE(Coins() - before, 2);  // one every 0.5 s
    for (auto* coin : engine::GameObject::FindObjectsOfType<CoinController>()) EXPECT_EQ(coin->CoinNumber, aircraft->CoinRate);
}

struct Answer {
    const char* name;
    bool ready, granted;
    bool toast;  // the failure toast shows
};

class RewardGearAnswerTest : public RewardGearTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(RewardGearAnswerTest, AVideoNotEarnedPaysNothingAndTheGameRunsAgain) {
    const Answer& a = GetParam();
    if (a.ready) VideosGrant(a.granted);
    AerocraftController* aircraft = Aircraft(true);
    Hit(*aircraft);
    StepSeconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(aircraft->StartFly);
    EXPECT_TRUE(aircraft->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(engine::GameObject::FindObjectOfType<MessageBox>() != nullptr, a.toast);
}

INSTANTIATE_TEST_SUITE_P(Answers, RewardGearAnswerTest,
                         ::testing::Values(Answer{"NotEarned", true, false, true}, Answer{"NotReady", false, false, true}),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

TEST_F(RewardGearTest, AGearRemovedWhileItsVideoPlaysPaysNothingWhenItIsEarned) {
    VideosGrant(true);
    AerocraftController* aircraft = Aircraft(false);  // gone at the end of this frame, as in play
    Hit(*aircraft);
    StepSeconds(1.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<AerocraftController>(), nullptr);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(RewardGearTest, TheBalloonOffersTheClothOfTheSuitThePickerNames) {
    Json root = Obj("Balloon", {1.5f, 4, 10});
    Json gear = Obj("Gear");
    Comp(gear, "BoxCollider");
    Comp(gear, "BalloonController");
    Child(gear, Obj("ClothPoint"));
    Child(root, gear);
    engine::GameObject* made = engine::Content::InstantiateJson(root, "test balloon");
    auto* balloon = made->transform()->Find("Gear")->GetComponent<BalloonController>();
    Keep(*balloon);
    balloon->CreateOffer();
    // The picker moved its cursor to the suit it offers; the balloon carries that suit's cloth.
    ASSERT_NE(balloon->CurrentId, -1);
    const int cloth = level::SuitShownCloth(level::SuitCloths(balloon->CurrentId, "test"));
    const ClothTemplate* row = ClothTemplate::Tem(cloth);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(balloon->ClothObj);
    EXPECT_EQ(balloon->ClothObj->name(), row->Prefab + "(Clone)");
    EXPECT_EQ(balloon->ClothObj->transform()->parent(), balloon->ClothPoint.get());
    EXPECT_FALSE(logs.Contains("ClothTemplate配置表不存在ID为"));
    EXPECT_NEAR(balloon->ClothObj->transform()->localEulerAngles().y, 180, 1e-3);
}

}  // namespace
