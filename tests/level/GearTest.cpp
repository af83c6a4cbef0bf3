// Gears: reveal, hit routing and side counts, the toggles' motions, breakables, the flying
// base; and the rival's scan and throws.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PreloadResourceData.h"
#include "level/GameLogic.h"
#include "level/character/BagController.h"
#include "level/character/PlayerController.h"
#include "level/gears/DoorController.h"
#include "level/gears/ExchangeSideController.h"
#include "level/gears/GlassBoxController.h"
#include "level/gears/HandrailController.h"
#include "level/gears/LifterController.h"
#include "level/npc/NpcController.h"
#include "tests/level/LevelTest.h"

namespace {

using engine::Json;
using leveltest::Child;
using leveltest::Comp;
using leveltest::LevelTest;
using leveltest::Obj;

// A gear under its parent node, with its marks and the parent's named nodes.
Json Gear(const std::string& type, Json fields, engine::Vector3 pos, std::vector<std::string> parentNodes = {}) {
    // The position goes to the root and the gear stays at the root's origin, so moving or scaling
    // the root carries the gear and its marks along.
    Json root = Obj(type + "Root", pos);
    Json gear = Obj(type);
    gear["layer"] = leveltest::kBarrier;
    Comp(gear, "BoxCollider", {{"size", {1, 1, 1}}, {"center", {0, 1, 0}}});
    Comp(gear, type, std::move(fields));
    Child(gear, Obj("Green"));
    Child(gear, Obj("Red"));
    Child(root, gear);
    // A path with a slash is hung one level deeper: "Cylinder/LeftNode" puts LeftNode under the
    // Cylinder added before it. The parent must come earlier in the list, otherwise no child
    // matches and the node is silently left out.
    for (const std::string& path : parentNodes) {
        const auto slash = path.find('/');
        if (slash == std::string::npos) {
            Child(root, Obj(path));
            continue;
        }
        for (auto& c : root["children"]) {
            if (c["name"] == path.substr(0, slash)) Child(c, Obj(path.substr(slash + 1)));
        }
    }
    // The order of children is relied on by the tests: index 0 is the gear itself, and index 1 is
    // the first entry of parentNodes.
    return root;
}

// Shared by the gear and rival tests. A test builds a course, looks its gears up by name and feeds
// them hits through Hit, so no bag has to fly there and the outcome does not depend on aim or
// physics.
class GearTest : public LevelTest {
protected:
    // Gives null both when no object has the name and when it lacks the component. The lookup goes
    // by name alone, so two gears of one type need different names to be told apart.
    template <class T>
    T* Find(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A bag of the owner hitting the gear, as the collision callback delivers it.
    void Hit(BaseController* gear, ControllerType owner, bool alreadyHit = false) {
        // Launched at height 50, far above the gears, so that the only contact is the one passed
        // to OnCollisionEnter below.
        BagController* bag = BagController::Launch(PreloadResourceData::ShootBagPrefab, owner, {0, 50, 0}, {0, 50, 1}, 1, false);
        ASSERT_NE(bag, nullptr);
        bag->HaveCollision = alreadyHit;
        engine::Collision c;
        c.gameObject = bag->gameObject();
        c.collider = bag->GetComponent<engine::Collider>();
        gear->OnCollisionEnter(c);
    }
};

// The two gears stand on either side of the limit, at 40 and 40.1. After 0.9 seconds neither test
// is due yet; 0.2 seconds more passes the one-second mark and only the nearer gear shows. Hidden
// means that the parent is scaled to zero, not that it is inactive.
TEST_F(GearTest, AGearShowsWithinFortyUnitsTestedOnceASecond) {
    BuildCourse(100, {Gear("DryerController", {}, {3, 0, 40}, {"Trick"}), Gear("DoorController", {}, {3, 0, 40.1f}, {"DoorNode"})});
    Step();
    auto* near = Find<BaseController>("DryerController");
    auto* far = Find<BaseController>("DoorController");
    EXPECT_EQ(near->ParentNode->localScale(), engine::Vector3(0));
    StepSeconds(0.9f, 0.1f);
    EXPECT_FALSE(near->IsShow);
    StepSeconds(0.2f, 0.1f);
    EXPECT_TRUE(near->IsShow);
    EXPECT_EQ(near->ParentNode->localScale(), engine::Vector3(1));
    EXPECT_FALSE(far->IsShow);
}

TEST_F(GearTest, OnlyTheFirstHitOfEachBagCountsAndOnlyThePlayersBagsCountBySide) {
    // The dryer starts bad on the rival's side. The player's bag makes it good and brings the
    // rival-side count to 1, the spent bag leaves it good, and the rival's bag makes it bad again
    // with the count still 1.
    BuildCourse(100, {Gear("DryerController", {{"Stand", 1}, {"State", 1}}, {3, 0, 10}, {"Trick"}),
                      Gear("DoorController", {{"Stand", 2}}, {3, 0, 12}, {"DoorNode"})});
    Step();
    auto* dryer = Find<GearBaseController>("DryerController");
    Hit(dryer, ControllerType::Player);
    EXPECT_EQ(dryer->State, MarkState::Beneficial);
    EXPECT_EQ(GameLogic::HitNpcMarkCount, 1);
    Hit(dryer, ControllerType::Player, true);  // a bag that already hit a gear
    EXPECT_EQ(dryer->State, MarkState::Beneficial);
    Hit(dryer, ControllerType::Npc);  // the rival flips it but counts nothing
    EXPECT_EQ(dryer->State, MarkState::Harmful);
    EXPECT_EQ(GameLogic::HitNpcMarkCount, 1);
    auto* neutral = Find<GearBaseController>("DoorController");
    Hit(neutral, ControllerType::Player);
    EXPECT_EQ(neutral->State, MarkState::Beneficial);
    // The neutral door did change state, yet the sum stays at the dryer's 1, because a neutral
    // gear belongs to neither side's count.
    EXPECT_EQ(GameLogic::HitNpcMarkCount + GameLogic::HitPlayerMarkCount, 1);
}

TEST_F(GearTest, ANeutralHandrailKeepsItsPoleAndTheExchangeSwapSnapsHome) {
    // Cylinder is listed ahead of its two hand nodes because Gear attaches a nested node only to a
    // parent that already exists.
    BuildCourse(100, {Gear("HandrailController", {{"Stand", 2}}, {3, 0, 5}, {"Pole"}),
                      Gear("ExchangeSideController", {}, {3, 0, 8}, {"Cylinder", "Cylinder/LeftNode", "Cylinder/RightNode", "Temp"})});
    Step();
    auto* rail = Find<HandrailController>("HandrailController");
    const engine::Quaternion before = rail->RotNode->localRotation();
    Step(10);
    const engine::Quaternion after = rail->RotNode->localRotation();
    EXPECT_FALSE(std::isnan(after.w) || std::isnan(after.y));
    EXPECT_EQ(after, before);

    auto* exchange = Find<ExchangeSideController>("ExchangeSideController");
    Hit(exchange, ControllerType::Player);
    EXPECT_TRUE(exchange->IsRot);
    EXPECT_EQ(exchange->State, MarkState::Beneficial);
    // Sixty steps of 0.05 seconds leave the swap time to finish; IsRot falling back to false marks
    // its end.
    StepSeconds(3, 0.05f);
    EXPECT_FALSE(exchange->IsRot);
    const engine::Quaternion left = exchange->LeftHand->localRotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. The target is normalized first, since the dot product measures the angle only
    // between unit quaternions.
    EXPECT_NEAR(std::abs(glm::dot(left, glm::normalize(exchange->RightTargetRot))), 1.f, 1e-4);
}

TEST_F(GearTest, ALifterWithBadFoodIsUpWhenGoodAndDownWhenBad) {
    Json lifterRoot = Gear("LifterController", {{"State", 1}}, {3, 0, 6}, {"UpPos", "DownPos"});
    // Child 1 is UpPos, the first node named after the gear. Raising it to 3 while DownPos stays
    // at 0 lets the target height tell which of the two was chosen.
    lifterRoot["children"][1]["transform"]["position"] = {0, 3, 0};
    LifterController* lifter = nullptr;
    {
        // The food is assigned before the scope closes, so that the lifter has it when it works
        // out its target. A lifter without food counts as a good item, which would reverse both
        // heights.
        engine::InstantiationScope scope;
        for (const Json& o : Course(100)) Spawn(o);
        Spawn(lifterRoot);
        lifter = Find<LifterController>("LifterController");
        Json food = Obj("Food");
        // The negative weight change makes this food bad: IsGoodItem is false below.
        Comp(food, "ImmediatelyChangeWeight", {{"ChangeWeightNumber", -5}});
        lifter->FoodPrefab = leveltest::MakePrefab(food);
    }
    EXPECT_FALSE(lifter->IsGoodItem);
    EXPECT_FLOAT_EQ(lifter->TargetPos.y, 0);  // bad state: bad food comes down
    Hit(lifter, ControllerType::Player);
    EXPECT_FLOAT_EQ(lifter->TargetPos.y, 3);  // good state: bad food goes up
}

TEST_F(GearTest, AGlassBoxRevealedAfterTheModeChoiceHidesItsFoodOnThePlayersSide) {
    Json box = Gear("GlassBoxController", {{"Stand", 0}}, {3, 0, 30}, {"ObjectNode"});
    Json boxNpc = Gear("GlassBoxController", {{"Stand", 1}}, {-3, 0, 30}, {"ObjectNode"});
    // Both the root and the gear are renamed, because Find would otherwise meet two objects called
    // GlassBoxController.
    boxNpc["name"] = "NpcBoxRoot";
    boxNpc["children"][0]["name"] = "NpcBox";
    std::vector<GlassBoxController*> boxes;
    {
        // As with the lifter, the food lists are filled inside the scope, after the boxes exist
        // but before they are put to use.
        engine::InstantiationScope scope;
        for (const Json& o : Course(100)) Spawn(o);
        Spawn(box);
        Spawn(boxNpc);
        Json food = Obj("Food");
        Comp(food, "BoxCollider", {{"isTrigger", true}});
        for (const char* name : {"GlassBoxController", "NpcBox"}) {
            boxes.push_back(Find<GlassBoxController>(name));
            boxes.back()->FoodPrefabList = {leveltest::MakePrefab(food)};
        }
    }
    GameLogic::ImmediateStartGame();
    Step();
    // The choice is sent while both boxes are still hidden. They create their food later, so they
    // have to apply a choice that was already made instead of reacting to the event.
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, LevelChangeType::Heaven);
    StepSeconds(1.2f, 0.1f);  // both revealed after the choice
    ASSERT_EQ(boxes[0]->FoodList.size(), 1u);
    ASSERT_EQ(boxes[1]->FoodList.size(), 1u);
    // Index 0 is the player's box and index 1 the rival's. Both have made their food, and only the
    // player's is switched off.
    EXPECT_FALSE(boxes[0]->FoodList[0]->activeSelf());
    EXPECT_TRUE(boxes[1]->FoodList[0]->activeSelf());
}

TEST_F(GearTest, AFlyingRewardGearLeavesWithoutStartingSoTheRewardCursorStays) {
    // A value other than the default used in the last check: if the key were removed, that read
    // would give 1 and not 3.
    engine::PlayerPrefs::SetInt(ConstantDefine::LEVEL_REWARD_SKIN_INDEX, 3);
    Json balloon = Gear("BalloonController", {}, {3, 0, 10});
    Child(balloon["children"][0], Obj("ClothPoint"));
    BuildCourse(100, {balloon});
    Step(3);
    EXPECT_EQ(engine::GameObject::Find("BalloonController"), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ConstantDefine::LEVEL_REWARD_SKIN_INDEX, 1), 3);
}

// --- the rival ---

class RivalTest : public GearTest {
protected:
    // The tests take the last entry as the newest throw, so they depend on objects being returned
    // in the order of their creation.
    std::vector<BagController*> Bags() { return engine::GameObject::FindObjectsOfType<BagController>(); }
};

TEST_F(RivalTest, EveryFourthOrdinaryThrowUsesGravityAndAWholeSidewaysError) {
    BuildCourse();
    Step();
    // Eight throws cover two full cycles: numbers 4 and 8 use gravity, the other six do not.
    for (int throwNo = 1; throwNo <= 8; ++throwNo) {
        npc->ShootBall({0, 1, 20}, false);
        BagController* bag = Bags().back();
        const bool expectGravity = throwNo % 4 == 0;
        EXPECT_EQ(bag->BallBody->useGravity, expectGravity) << throwNo;
        EXPECT_EQ(bag->OwnerType, ControllerType::Npc);
        if (expectGravity) {
            // The aim moved by -2, -1, 0 or 1 along x: the velocity's x tells which.
            const engine::Vector3 start = npc->ShootOrigin->position();
            const engine::Vector3 v = bag->BallBody->velocity() / ConstantDefine::NpcThrowSpeed;
            const engine::Vector3 d = glm::normalize(engine::Vector3(0, 1, 20) - start);
            // Dividing by the speed leaves a direction of about unit length. A sideways shift of
            // -2 over roughly 20 units moves its x by about -0.1, so a margin of 0.2 admits the
            // largest error.
            EXPECT_GE(v.x, d.x - 0.2f);
        }
    }
    // Eight is a multiple of four, so the counter is back at 0 and the next check can show that
    // the buff's throw does not advance it.
    EXPECT_EQ(npc->CurrentShootCount, 0);
    npc->ShootBall({0, 1, 20}, true);  // the shoot buff's throw: gravity, no step in the cycle
    EXPECT_TRUE(Bags().back()->BallBody->useGravity);
    EXPECT_EQ(npc->CurrentShootCount, 0);
}

TEST_F(RivalTest, TheScanTakesPlayerGearsFromFourPointFourAheadAndAGlassWallOnlyWhenItIsBetween) {
    // A good player-side door exactly 4.4 ahead, a bad rival-side dryer behind it in line.
    BuildCourse(100, {Gear("DoorController", {{"Stand", 0}, {"State", 0}}, {2, 0, 4.4f}, {"DoorNode"}),
                      Gear("DryerController", {{"Stand", 1}, {"State", 1}}, {-2, 0, 10}, {"Trick"})});
    // The scan is asked only after the one-second reveal test has run. The door at 4.4 is then
    // preferred to the dryer at 10.
    StepSeconds(1.1f, 0.1f);  // revealed
    std::optional<engine::Vector3> target = npc->FindTarget();
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->z, 4.4f, 1e-4);

    // A glass wall beyond the door does not protect it.
    Json wallFar = Gear("GlassWallController", {}, {0, 0, 30});
    // The wall gets its own layer and a width of 40, enough to stand across both lanes.
    wallFar["children"][0]["layer"] = leveltest::kGlassWall;
    wallFar["children"][0]["components"][0]["fields"]["size"] = {40, 10, 1};
    Spawn(wallFar);
    StepSeconds(1.1f, 0.1f);
    target = npc->FindTarget();
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->z, 4.4f, 1e-4);

    // One between the rival and the door does: the rival falls back to its own side.
    engine::GameObject::Find("GlassWallControllerRoot")->transform()->SetPosition({0, 0, 2.5f});
    // A step is run after the move and before the next scan, so that the scan works with the wall
    // at 2.5, in front of the door at 4.4.
    Step();
    target = npc->FindTarget();
    ASSERT_TRUE(target.has_value());
    // The dryer at 10 is also behind the wall but is still chosen: the wall rules out the player's
    // gear, not the rival's own.
    EXPECT_NEAR(target->z, 10, 1e-4);
}

// The counterpart of the door at exactly 4.4: at 4.3 it falls short, and with no other gear on the
// course the scan returns an empty optional.
TEST_F(RivalTest, AGearJustShortOfTheLineIsIgnored) {
    BuildCourse(100, {Gear("DoorController", {{"Stand", 0}, {"State", 0}}, {2, 0, 4.3f}, {"DoorNode"})});
    StepSeconds(1.1f, 0.1f);
    EXPECT_FALSE(npc->FindTarget().has_value());
}

}  // namespace
