// The rival's target scan over the gears ahead: it turns the player's good gears bad and its
// own bad gears good. Turntables and handrails never change their state: it says whether
// what they carry is good, their side says over whose lane it is, and a hit swings it over.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "level/npc/NpcController.h"
#include "tests/level/LevelTest.h"

namespace {

using engine::Json;
using leveltest::Child;
using leveltest::Comp;
using leveltest::LevelTest;
using leveltest::Obj;

struct ScanCase {
    const char* name;
    const char* type;  // the gear component
    const char* rotPath;  // the node it turns, beside it ("" none)
    int stand;  // 0 player, 1 rival, 2 neutral
    int state;  // 0 good, 1 bad
    float ahead;  // z of the gear ahead of the rival
    bool targeted;
};

class RivalScanTest : public LevelTest, public ::testing::WithParamInterface<ScanCase> {
protected:
    static Json Gear(const ScanCase& c) {
        Json root = Obj(std::string(c.type) + "Root", {0, 0, c.ahead});
        if (*c.rotPath) {
            Json rot = Obj(c.rotPath);
            Child(rot, Obj("FoodNode"));
            Child(root, rot);
        }
        Json gear = Obj("Gear", {0, 2.5f, 0});
        gear["layer"] = leveltest::kBarrier;
        Comp(gear, "BoxCollider");
        Comp(gear, c.type, {{"Stand", c.stand}, {"State", c.state}});
        Child(gear, Obj("Green"));
        Child(gear, Obj("Red"));
        Child(root, gear);
        return root;
    }
};

TEST_P(RivalScanTest, TheRivalTargetsWhatHurtsThePlayerOrHelpsItself) {
    const ScanCase& c = GetParam();
    BuildCourse(200, {Gear(c)});
    Step(2);
    const std::optional<engine::Vector3> target = npc->FindTarget();
    EXPECT_EQ(target.has_value(), c.targeted);
    if (target && c.targeted) {
        EXPECT_NEAR(target->z, c.ahead, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gears, RivalScanTest,
    ::testing::Values(
        // Good food over the player's lane is swung away; bad food over the rival's is sent over.
        ScanCase{"TurntableGoodForThePlayer", "TurntableController", "Cylinder", 0, 0, 10, true},
        ScanCase{"TurntableBadForThePlayer", "TurntableController", "Cylinder", 0, 1, 10, false},
        ScanCase{"TurntableBadForTheRival", "TurntableController", "Cylinder", 1, 1, 10, true},
        ScanCase{"TurntableGoodForTheRival", "TurntableController", "Cylinder", 1, 0, 10, false},
        ScanCase{"TurntableInTheMiddle", "TurntableController", "Cylinder", 2, 0, 10, false},
        ScanCase{"HandrailGoodForThePlayer", "HandrailController", "Pole", 0, 0, 10, true},
        ScanCase{"HandrailBarOverThePlayer", "HandrailController", "Pole", 0, 1, 10, false},
        ScanCase{"HandrailBarOverTheRival", "HandrailController", "Pole", 1, 1, 10, true},
        // Two-state gears: the player's good ones and the rival's bad ones.
        ScanCase{"PlayersGoodDoor", "DoorController", "DoorNode", 0, 0, 10, true},
        ScanCase{"RivalsBadDoor", "DoorController", "DoorNode", 1, 1, 10, true},
        ScanCase{"RivalsGoodDoor", "DoorController", "DoorNode", 1, 0, 10, false},
        // Glass boxes count the other way: a hit lets their food fall.
        ScanCase{"PlayersBoxOfBadFood", "GlassBoxController", "", 0, 1, 10, true},
        ScanCase{"PlayersBoxOfGoodFood", "GlassBoxController", "", 0, 0, 10, false},
        // Gears closer than 4.4 ahead of the rival are let pass.
        ScanCase{"JustFarEnough", "DoorController", "DoorNode", 0, 0, 4.4f, true},
        ScanCase{"TooClose", "DoorController", "DoorNode", 0, 0, 4.3f, false}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

}  // namespace
