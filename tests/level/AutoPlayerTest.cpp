// The scripted player's judgement of a gear: to win it throws at what brings good things into
// its own lane or bad things into the rival's, to lose at the opposite.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "level/AutoPlayer.h"
#include "level/gears/BaseController.h"
#include "tests/level/LevelTest.h"

namespace {

using engine::Json;
using leveltest::Child;
using leveltest::Comp;
using leveltest::Obj;

// Checks what AutoPlayer::WorthAThrow answers for one gear at a time. Each row of the table gives
// a controller type, its side and state, and the answers expected for winning and for losing. The
// parameterised test builds a root with that single gear, spawns it through the LevelTest fixture
// and asks for both goals on the same untouched gear. No bag is thrown, so the rows pin down the
// judgement alone and not what a hit does.
struct Judgement {
    const char* name;
    const char* type;
    int stand;  // 0 player, 1 rival, 2 neutral
    int state;  // 0 good, 1 bad
    bool toWin, toLose;
};

class AutoPlayerJudgementTest : public leveltest::LevelTest, public ::testing::WithParamInterface<Judgement> {};

TEST_P(AutoPlayerJudgementTest, AGearIsWorthAThrowWhenItsHitServesTheGoal) {
    const Judgement& j = GetParam();
    Json root = Obj("Root");
    Json gear = Obj("Gear");
    Comp(gear, j.type, {{"Stand", j.stand}, {"State", j.state}});
    Child(root, gear);
    // Fetched as BaseController because the rows mix unrelated gear types and the judgement takes
    // the base. The null check stops a row before the dereferences below.
    auto* base = Spawn(root)->transform()->Find("Gear")->GetComponent<BaseController>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(AutoPlayer::WorthAThrow(*base, AutoPlayer::Goal::Win), j.toWin);
    EXPECT_EQ(AutoPlayer::WorthAThrow(*base, AutoPlayer::Goal::Lose), j.toLose);
}

// A hit turns a door's state, so a bad door on the player's side (0, 1) is worth a throw to win.
// Turntables and handrails change side instead, so good food over the rival (1, 0) is worth one
// too. The carpet row expects false twice: the losing answer is not simply the winning one
// negated.
INSTANTIATE_TEST_SUITE_P(
    Gears, AutoPlayerJudgementTest,
    ::testing::Values(Judgement{"MyBadDoor", "DoorController", 0, 1, true, false},
                      Judgement{"MyGoodDoor", "DoorController", 0, 0, false, true},
                      Judgement{"RivalsGoodLifter", "LifterController", 1, 0, true, false},
                      Judgement{"RivalsBadLifter", "LifterController", 1, 1, false, true},
                      Judgement{"MyBoxOfGoodFood", "GlassBoxController", 0, 0, true, false},
                      Judgement{"RivalsBoxOfBadFood", "GlassBoxController", 1, 1, true, false},
                      Judgement{"GoodFoodOverTheRival", "TurntableController", 1, 0, true, false},
                      Judgement{"BarOverMe", "HandrailController", 0, 1, true, false},
                      Judgement{"GoodFoodOverMe", "TurntableController", 0, 0, false, true},
                      Judgement{"NeutralCarpet", "GroupController", 2, 1, false, false},
                      Judgement{"BadExchange", "ExchangeSideController", 2, 1, true, false},
                      Judgement{"GoodExchange", "ExchangeSideController", 2, 0, false, true},
                      Judgement{"Valve", "ValveController", 2, 1, true, false},
                      Judgement{"GlassWall", "GlassWallController", 2, 1, false, true}),
    [](const ::testing::TestParamInfo<Judgement>& info) { return std::string(info.param.name); });

}  // namespace
