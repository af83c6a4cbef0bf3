// Bag hits on the two-state gears: each hit of a new bag changes the gear (its state, or for
// handrails and turntables its side) and shows it; the player's hits count by side, the
// rival's count nothing; a bag that already hit something changes nothing more.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "level/GameLogic.h"
#include "level/character/BagController.h"
#include "level/gears/DoorController.h"
#include "level/gears/DryerController.h"
#include "level/gears/GroupController.h"
#include "level/gears/HandrailController.h"
#include "level/gears/LifterController.h"
#include "level/gears/TurntableController.h"
#include "tests/level/LevelTest.h"

namespace {

using engine::Json;
using leveltest::Child;
using leveltest::Comp;
using leveltest::LevelTest;
using leveltest::Obj;

class GearHitTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameLogic::HitPlayerMarkCount = GameLogic::HitNpcMarkCount = 0;
    }
    // A gear of the type under a parent holding the nodes the gears look up beside them.
    template <class T>
    T* Gear(const char* type, int stand, int state) {
        Json root = Obj(std::string(type) + "Root", {1.5f, 0, 12});
        for (const char* name : {"DoorNode", "Trick", "Pole", "DownPos", "BlanketNode", "Carpet"}) Child(root, Obj(name));
        Child(root, Obj("UpPos", {0, 4, 0}));
        Json cylinder = Obj("Cylinder");
        Child(cylinder, Obj("FoodNode"));
        Child(root, cylinder);
        Json food = Obj("FoodNode");
        Json good = Obj("BeneficialFood");
        Child(good, Obj("Cake"));
        Child(food, good);
        Json bad = Obj("HarmfulFood");
        Child(bad, Obj("Bomb"));
        Child(food, bad);
        Child(root, food);
        Json gear = Obj("Gear", {0, 2, 0});
        Comp(gear, "BoxCollider");
        Comp(gear, type, {{"Stand", stand}, {"State", state}});
        Child(gear, Obj("Green"));
        Child(gear, Obj("Red"));
        Child(root, gear);
        T* made = Spawn(root)->transform()->Find("Gear")->template GetComponent<T>();
        Step();
        return made;
    }
    // A new bag of the owner touching the gear.
    static void Hit(BaseController& gear, ControllerType owner) { HitWith(gear, NewBag(owner)); }
    static BagController* NewBag(ControllerType owner) {
        Json bag = Obj("Bag");
        bag["tag"] = "Bag";
        Comp(bag, "Rigidbody", {{"useGravity", false}});
        Comp(bag, "SphereCollider", {{"radius", 0.2}});
        Comp(bag, "BagController");
        auto* made = engine::Content::InstantiateJson(bag, "test bag")->GetComponent<BagController>();
        made->SetOwnerType(owner);
        return made;
    }
    static void HitWith(BaseController& gear, BagController* bag) {
        engine::Collision c;
        c.gameObject = bag->gameObject();
        c.collider = bag->GetComponent<engine::Collider>();
        c.transform = bag->transform();
        gear.OnCollisionEnter(c);
    }
    static bool Shown(const engine::Ref<engine::GameObject>& node) { return node && node->activeSelf(); }
};

TEST_F(GearHitTest, ADoorSwingsOpenWhenGoodAndCountsThePlayersHitsBySide) {
    auto* door = Gear<DoorController>("DoorController", 0, 1);
    EXPECT_FALSE(Shown(door->GreenNode));
    Hit(*door, ControllerType::Player);
    EXPECT_EQ(door->State, MarkState::Beneficial);
    EXPECT_TRUE(Shown(door->GreenNode));
    EXPECT_FALSE(Shown(door->RedNode));
    EXPECT_NEAR(door->TargetRot.y, -0.7f, 1e-6);
    EXPECT_EQ(GameLogic::HitPlayerMarkCount, 1);
    StepSeconds(2);
    EXPECT_NEAR(std::abs(glm::dot(door->RotNode->localRotation(), glm::normalize(door->TargetRot))), 1.f, 1e-5);

    // The rival's bag flips it back and counts nothing; a bag that already hit is spent.
    BagController* rivals = NewBag(ControllerType::Npc);
    HitWith(*door, rivals);
    EXPECT_EQ(door->State, MarkState::Harmful);
    HitWith(*door, rivals);
    EXPECT_EQ(door->State, MarkState::Harmful);
    EXPECT_EQ(GameLogic::HitPlayerMarkCount, 1);
    EXPECT_EQ(GameLogic::HitNpcMarkCount, 0);
}

TEST_F(GearHitTest, DryersLiftersAndCarpetsShowTheirGoodStateAfterAHit) {
    auto* dryer = Gear<DryerController>("DryerController", 1, 1);
    Hit(*dryer, ControllerType::Player);
    EXPECT_TRUE(Shown(dryer->TrickNode));
    EXPECT_TRUE(Shown(dryer->GreenNode));
    EXPECT_EQ(GameLogic::HitNpcMarkCount, 1);

    auto* lifter = Gear<LifterController>("LifterController", 0, 1);
    ASSERT_TRUE(lifter->IsGoodItem);  // no food template: counted as good
    EXPECT_FLOAT_EQ(lifter->TargetPos.y, 4);  // bad state: good food lifted away
    Hit(*lifter, ControllerType::Player);
    EXPECT_FLOAT_EQ(lifter->TargetPos.y, 0);
    StepSeconds(2);
    EXPECT_NEAR(lifter->transform()->position().y, 0, 1e-3);

    auto* carpet = Gear<GroupController>("GroupController", 2, 1);
    Hit(*carpet, ControllerType::Player);
    EXPECT_TRUE(carpet->BeneficialFoodNode->gameObject()->activeSelf());
    EXPECT_FALSE(carpet->HarmfulFoodNode->gameObject()->activeSelf());
    carpet->DoChangeColorOverturn();
    EXPECT_FALSE(carpet->BeneficialFoodNode->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(carpet->GreenNode));
    EXPECT_EQ(GameLogic::HitPlayerMarkCount, 1);  // the neutral carpet counts nothing
}

TEST_F(GearHitTest, HandrailsAndTurntablesSwingToTheOtherSideAndKeepTheirState) {
    auto* rail = Gear<HandrailController>("HandrailController", 1, 0);
    EXPECT_NEAR(std::abs(rail->RotNode->localRotation().y), 1, 1e-6);  // over the rival's lane at once
    Hit(*rail, ControllerType::Player);
    EXPECT_EQ(rail->Stand, MarkStand::Player);
    EXPECT_EQ(rail->State, MarkState::Beneficial);
    EXPECT_FALSE(Shown(rail->GreenNode));
    EXPECT_EQ(GameLogic::HitNpcMarkCount, 1);  // counted by the side it stood on
    StepSeconds(2);
    EXPECT_NEAR(std::abs(rail->RotNode->localRotation().w), 1, 1e-5);

    auto* table = Gear<TurntableController>("TurntableController", 0, 1);
    Hit(*table, ControllerType::Player);
    EXPECT_EQ(table->Stand, MarkStand::Npc);
    EXPECT_EQ(table->State, MarkState::Harmful);
    EXPECT_TRUE(Shown(table->GreenNode));  // bad food over the rival's lane
    Hit(*table, ControllerType::Npc);
    EXPECT_EQ(table->Stand, MarkStand::Player);
    EXPECT_FALSE(Shown(table->GreenNode));
}

TEST_F(GearHitTest, ANeutralHandrailKeepsItsPoleAndAHitChangesNothing) {
    auto* rail = Gear<HandrailController>("HandrailController", 2, 0);
    const engine::Quaternion before = rail->RotNode->localRotation();
    StepSeconds(1);
    Hit(*rail, ControllerType::Player);
    StepSeconds(1);
    const engine::Quaternion after = rail->RotNode->localRotation();
    EXPECT_FALSE(std::isnan(after.w));
    EXPECT_EQ(after, before);
    EXPECT_EQ(rail->Stand, MarkStand::Neutrality);
    EXPECT_EQ(GameLogic::HitPlayerMarkCount + GameLogic::HitNpcMarkCount, 0);
}

}  // namespace
