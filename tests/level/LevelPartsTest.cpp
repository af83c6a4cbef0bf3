// The smaller pieces of a level: the drag-aim throw, the onlookers, the heaven/hell
// scenery, the shop's preview model and the result timeline's window clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Resources.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "level/BackgroundChangeController.h"
#include "level/GameLogic.h"
#include "level/Onlooker.h"
#include "level/character/AllSkinChangeController.h"
#include "level/character/BagController.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"
#include "tests/level/LevelTest.h"
#include "ui/UIManager.h"
#include "ui/views/FailedView.h"
#include "ui/views/SuccessView.h"

namespace {

using engine::Json;
using engine::Vector2;
using engine::Vector3;
using leveltest::Child;
using leveltest::Comp;
using leveltest::LevelTest;
using leveltest::Obj;

std::vector<BagController*> Bags() { return engine::GameObject::FindObjectsOfType<BagController>(); }

// --- drag to aim ---

class DragAimTest : public LevelTest {
protected:
    // The base set-up turns parabola_open off and clears the level flags, so the switch has to be
    // set after it. The course comes last, so it is built with drag aiming already on.
    void SetUp() override {
        LevelTest::SetUp();
        PlayerData::parabola_open = true;
        // With the destination at z = 200, the few frames a test runs end long before the finish,
        // so no result logic mixes into the throw.
        BuildCourse(200);
        GameLogic::ImmediateStartGame();
        Step(2);
    }
    void TearDown() override {
        // parabola_open is static and outlives the fixture, so it is put back for the tests that
        // follow.
        PlayerData::parabola_open = false;
        LevelTest::TearDown();
    }
    // Measured in the parent's space, so the runner's own advance along the course does not count
    // as a change of aim.
    Vector3 Point() const { return player->DirectNode->localPosition(); }
    // The expected drag offsets are multiplied by this same value, so frames that move the aim
    // point must be stepped with it.
    static constexpr float kDt = 1.f / 60.f;
};

// Goes through press, short drag, huge drag and release with one frame after each, so the effect
// of each phase can be read before the next begins.
TEST_F(DragAimTest, ADragMovesTheAimPointByThePointerWithinItsBoundsAndTheReleaseThrowsAlongTheArc) {
    ASSERT_TRUE(player->DirectNode);
    const Vector3 origin = Point();
    engine::Input::InjectPointerDown({500, 900});
    Step(1, kDt);
    // The press brings up the arc but throws nothing; in this mode the throw waits for the
    // release.
    EXPECT_TRUE(player->IsClickDown);
    EXPECT_TRUE(player->IsShowParabola);
    EXPECT_TRUE(Bags().empty());

    // 40 pixels right and 20 up in one frame: 0.15 x frame time per pixel.
    engine::Input::InjectPointerMove({540, 920});
    // At 1/60 s per frame this moves the point 40 x 0.15 / 60 = 0.1 right and 20 x 0.15 / 60 =
    // 0.05 up.
    Step(1, kDt);
    EXPECT_NEAR(Point().x, origin.x + 40 * 0.15f * kDt, 1e-5);
    // The rise is cut at the upper bound, because the starting height may lie less than 0.05 below
    // it.
    EXPECT_NEAR(Point().y, std::min(origin.y + 20 * 0.15f * kDt, ConstantDefine::ParabolaMaxY), 1e-5);
    EXPECT_EQ(Point().z, origin.z);

    // Far beyond the bounds: each coordinate stops at its own bound.
    engine::Input::InjectPointerMove({540 + 100000, 920 - 100000});
    // Without bounds, 100000 pixels would carry the point 250 units in this one frame, to the
    // right and down.
    Step(1, kDt);
    EXPECT_EQ(Point().x, ConstantDefine::ParabolaRight);
    EXPECT_EQ(Point().y, ConstantDefine::ParabolaMinY);
    // Taken in world space and before the release, since the release sends the point back to its
    // origin and the direction would be lost.
    const Vector3 aim = player->DirectNode->position();

    // Same place as the last move, so the release adds no drag of its own to the aim.
    engine::Input::InjectPointerUp({540 + 100000, 920 - 100000});
    Step(1, kDt);
    const auto bags = Bags();
    // Must stop the test on failure, because bags[0] is read next.
    ASSERT_EQ(bags.size(), 1u);
    auto* body = bags[0]->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->useGravity);
    // The throw runs from the heart node towards the aim point, and its length is the throw speed
    // whatever the distance between the two.
    const Vector3 expected = glm::normalize(aim - player->NormalHeartChangeNode->position()) * ConstantDefine::PlayerThrowSpeed;
    EXPECT_NEAR(glm::length(body->velocity() - expected), 0, 1.f);  // one physics step of gravity at most
    // Everything of the arc is put away.
    EXPECT_EQ(Point(), origin);
    EXPECT_FALSE(player->IsShowParabola);
    EXPECT_FALSE(player->IsClickDown);
    // The throw has started its waiting time, which the next test relies on.
    EXPECT_FALSE(player->CanShootBall);
}

TEST_F(DragAimTest, AReleaseBeforeTheThrowIsReadyAgainThrowsNothing) {
    // Two identical press and release pairs: the first throws and starts the wait, the second
    // comes 2/60 = 0.033 s later and finds the throw not ready.
    for (Vector2 at : {Vector2{500, 900}, Vector2{500, 900}}) {
        engine::Input::InjectPointerDown(at);
        Step(1, kDt);
        engine::Input::InjectPointerUp(at);
        Step(1, kDt);
    }
    EXPECT_EQ(Bags().size(), 1u);  // the second release came 2 frames (< 0.3 s) after the first
    // The arc is put away even when the release throws nothing.
    EXPECT_FALSE(player->IsShowParabola);
}

// Switches the fixture back to tap mode. The pointer's y grows upwards, so 1900 on a screen 1920
// high is just under the top edge, where the ray passes over the course.
TEST_F(DragAimTest, APressInTheTapModeThrowsNothingWhereTheRayMeetsNothing) {
    PlayerData::parabola_open = false;
    engine::Input::InjectPointerDown({540, 1900});
    Step(1, kDt);
    engine::Input::InjectPointerUp({540, 1900});
    Step(1, kDt);
    EXPECT_TRUE(Bags().empty());
    // A tap that hits nothing does not use up the throw, so the player can tap again at once.
    EXPECT_TRUE(player->CanShootBall);
}

// --- winds ---

class WindTest : public LevelTest {};

// The rival's wind stands at z = 3 and the player's at z = 8. Stopping once the rival passes 5 and
// again once the player passes 10 shows the flag after each lift in turn.
TEST_F(WindTest, OnlyThePlayersLiftIsRememberedForTheHeavenHellStart) {
    // A wind that asks to be undone on each lane: the rival meets its wind first.
    BuildCourse(60, {Pickup("Wind", "CharacterFlyController", {{"FlyLocalHeight", 2}, {"ChangeNeedRecover", true}}, {-1.5f, 0, 3}),
                     Pickup("Wind", "CharacterFlyController", {{"FlyLocalHeight", 2}, {"ChangeNeedRecover", true}}, {1.5f, 0, 8})});
    GameLogic::ImmediateStartGame();
    while (npc->transform()->position().z < 5) Step(1, 0.05f);
    EXPECT_GT(npc->transform()->position().y, 0.f);  // lifted
    // The rival's wind carries ChangeNeedRecover = true as well, so a false flag here shows that
    // its lift was not recorded.
    EXPECT_FALSE(GameLogic::ChangeNeedRecover);
    while (player->transform()->position().z < 10) Step(1, 0.05f);
    EXPECT_TRUE(GameLogic::ChangeNeedRecover);
    // The rival's later lift leaves it as the player's wind set it.
    Spawn(Pickup("Wind", "CharacterFlyController", {{"FlyLocalHeight", 0}, {"ChangeNeedRecover", false}},
                 Vector3(-1.5f, 2, npc->transform()->position().z + 1)));
    // Ten frames for the rival to run into the wind one unit ahead, set at the height 2 it was
    // lifted to. That wind carries false, so recording it would clear the flag.
    StepSeconds(0.5f, 0.05f);
    EXPECT_TRUE(GameLogic::ChangeNeedRecover);
}

// --- onlookers ---

class SceneBitsTest : public LevelTest {};

TEST_F(SceneBitsTest, OnlookersFaceThePlayersRunnerUntilTheyAreToldToStop) {
    // The onlooker gets no reference to the runner in its JSON. A bare object named Player,
    // spawned before it, is all it has to find.
    engine::GameObject* runner = Spawn(Obj("Player", {4, 0, 10}));
    Json spectator = Obj("Spectator");
    Comp(spectator, "SpectatorController");
    engine::GameObject* onlooker = Spawn(spectator);
    // Computed anew at each call, so the same check works after the runner has been moved.
    auto facing = [&] { return glm::normalize(runner->transform()->position() - onlooker->transform()->position()); };
    Step();
    EXPECT_NEAR(glm::length(onlooker->transform()->forward() - facing()), 0, 1e-4);
    runner->transform()->SetPosition({-6, 0, 3});
    Step();
    EXPECT_NEAR(glm::length(onlooker->transform()->forward() - facing()), 0, 1e-4);

    // Remembered before the event, as the direction that must survive the runner's next move.
    const Vector3 kept = onlooker->transform()->forward();
    EventListenerManager::SendEvent(ConstantDefine::OVER_LOOK_AT);
    // Seen from the origin, this place would need a facing of about (0.98, 0, -0.22), far from the
    // kept (-0.89, 0, 0.45), so an onlooker still following could not pass.
    runner->transform()->SetPosition({9, 0, -2});
    Step(3);
    EXPECT_TRUE(onlooker->GetComponent<SpectatorController>()->IsOverLookAt);
    EXPECT_EQ(onlooker->transform()->forward(), kept);
}

// --- heaven/hell scenery ---

struct SceneryCase {
    LevelChangeType type;
    bool heaven, hell;  // which scenery shows afterwards
};

// Shared by the parameterized runs and one plain test. The helpers take what they need as
// arguments, because GetParam() is valid only inside a TEST_P run.
class BackgroundChangeTest : public LevelTest, public ::testing::WithParamInterface<SceneryCase> {
protected:
    // The scenery a level with the heaven/hell choice carries; without the player's marks
    // when asked.
    void BuildScenery(bool withMarks) {
        Json change = Obj("ChangeNode");
        for (const char* name : {"HeavenNode", "HellNode", "NormalNode"}) {
            Json node = Obj(name);
            // Wrapped in std::string to compare the text; comparing the two char pointers would
            // compare addresses. Only the normal scenery starts visible.
            node["active"] = std::string(name) == "NormalNode";
            Child(change, node);
        }
        Spawn(change);
        if (withMarks) {
            Json marks = Obj("PlayerMark");
            Json display = Obj("DisplayMarks");
            // Starts hidden beside a visible HideMarks, the reverse of what a mode change must
            // leave, so both checks need a real switch.
            display["active"] = false;
            Child(marks, display);
            Child(marks, Obj("HideMarks"));
            Spawn(marks);
        }
        // Two stripes with one tag, so hiding just the first one found would fail.
        for (int i = 0; i < 2; ++i) {
            Json road = Obj("Stripe" + std::to_string(i));
            road["tag"] = "HideRoad";
            roads.push_back(Spawn(road));
        }
        // Spawned last, so the scenery, marks and stripes already exist for whatever the
        // controller looks up when it is created.
        Json controller = Obj("BackgroundChange");
        Comp(controller, "BackgroundChangeController");
        background = Spawn(controller)->GetComponent<BackgroundChangeController>();
    }
    // Whether the object at "root/child" is active (inactive ones are found too).
    static bool Active(const std::string& path) {
        const auto slash = path.find('/');
        // Splits "ChangeNode/HellNode" into the root "ChangeNode" and the child "HellNode". The
        // root must exist and be findable by name.
        engine::Transform* child = engine::GameObject::Find(path.substr(0, slash))->transform()->Find(path.substr(slash + 1));
        // A child that is not there reads as inactive, so a misspelt name would satisfy an
        // EXPECT_FALSE.
        return child && child->gameObject()->activeSelf();
    }

    std::vector<engine::GameObject*> roads;
    BackgroundChangeController* background = nullptr;
};

TEST_P(BackgroundChangeTest, TheChosenModeShowsItsSceneryAndTheMarkedRoadInPlaceOfTheNormalOne) {
    BuildScenery(true);
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, GetParam().type);
    EXPECT_EQ(Active("ChangeNode/HeavenNode"), GetParam().heaven);
    EXPECT_EQ(Active("ChangeNode/HellNode"), GetParam().hell);
    // Holds for the Normal mode too: after that choice none of the three scenery nodes is shown.
    EXPECT_FALSE(Active("ChangeNode/NormalNode"));
    EXPECT_FALSE(Active("PlayerMark/HideMarks"));
    EXPECT_TRUE(Active("PlayerMark/DisplayMarks"));
    for (auto* road : roads) EXPECT_FALSE(road->activeSelf());
    EXPECT_FALSE(background->enabled());

    // Disabled, it leaves a later choice alone.
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, LevelChangeType::Heaven);
    // Tells something in the Hell and Normal runs, where a controller still listening would now
    // show HeavenNode. In the Heaven run the node is visible already.
    EXPECT_EQ(Active("ChangeNode/HeavenNode"), GetParam().heaven);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundChangeTest,
                         ::testing::Values(SceneryCase{LevelChangeType::Heaven, true, false},
                                           SceneryCase{LevelChangeType::Hell, false, true},
                                           SceneryCase{LevelChangeType::Normal, false, false}));

// A plain TEST_F on the parameterized fixture: no parameter is set here, so GetParam() must not be
// called.
TEST_F(BackgroundChangeTest, ASceneWithoutThePlayersMarksKeepsItsScenery) {
    BuildScenery(false);
    // Without PlayerMark the whole change is skipped: scenery and stripes stay as they were, and
    // the controller stays enabled instead of switching itself off.
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_LEVEL, LevelChangeType::Hell);
    EXPECT_FALSE(Active("ChangeNode/HellNode"));
    EXPECT_TRUE(Active("ChangeNode/NormalNode"));
    for (auto* road : roads) EXPECT_TRUE(road->activeSelf());
    EXPECT_TRUE(background->enabled());
}

// --- the shop's preview model ---

// The first cloth row of a gender whose clothIndex differs from the given one.
const ClothTemplate* ClothOf(int gender, int otherThan) {
    // The range 1 to 14 matches the role nodes Preview builds, so the returned row can be shown.
    // Passing -1 excludes nothing, and nullptr means that no row fits.
    for (const ClothTemplate& row : ClothTemplate::Dic()) {
        if (row.Gender == gender && row.ClothIndex != otherThan && row.ClothIndex >= 1 && row.ClothIndex <= 14) return &row;
    }
    return nullptr;
}

class ChangeSkinTest : public LevelTest {
protected:
    // Gives the model both genders' 14 role nodes, 28 in all, so the controller has to pick out
    // those of its own gender.
    ChangeSkinController* Preview(int gender) {
        Json model = Obj("Preview");
        Comp(model, "ChangeSkinController", {{"CurrentGenderType", gender}});
        for (int i = 1; i <= 14; ++i) {
            // Two digits and the terminator: 1 becomes "01" and 14 stays "14", as the node names
            // need.
            char n[3];
            std::snprintf(n, sizeof n, "%02d", i);
            Child(model, Obj(std::string("Role_Man") + n));
            Child(model, Obj(std::string("Role_Woman") + n));
        }
        return Spawn(model)->GetComponent<ChangeSkinController>();
    }
    // Returns positions counted from 1, to compare directly with ClothIndex: an active
    // SkinNodes[0] gives 1. All active nodes are listed, so an old skin left visible makes the
    // comparison fail.
    static std::vector<int> Shown(const ChangeSkinController& c) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < c.SkinNodes.size(); ++i) {
            if (c.SkinNodes[i]->gameObject()->activeSelf()) shown.push_back(static_cast<int>(i) + 1);
        }
        return shown;
    }
};

TEST_F(ChangeSkinTest, ThePreviewWearsTheDressedSkinAndFollowsPreviewsOfItsOwnGenderOnly) {
    const ClothTemplate* dressed = ClothTemplate::Tem(PlayerData::GetCurrentBoySkinIndex());
    ASSERT_NE(dressed, nullptr);
    ChangeSkinController* boy = Preview(static_cast<int>(GenderType::Boy));
    EXPECT_EQ(boy->SkinNodes.size(), 14u);
    EXPECT_EQ(boy->CurrentSkinIndex, PlayerData::GetCurrentBoySkinIndex());
    EXPECT_EQ(Shown(*boy), std::vector<int>{dressed->ClothIndex});

    const ClothTemplate* girl = ClothOf(2, -1);
    ASSERT_NE(girl, nullptr);
    // The event carries the row's key as a number, while the visible node is chosen by the row's
    // ClothIndex; the two must not be mixed up.
    EventListenerManager::SendEvent(ConstantDefine::PREVIEW_SKIN, std::stoi(girl->key));
    EXPECT_EQ(Shown(*boy), std::vector<int>{dressed->ClothIndex});

    // Asks for an index other than the dressed one; with the same index the model would look right
    // without having changed.
    const ClothTemplate* other = ClothOf(1, dressed->ClothIndex);
    ASSERT_NE(other, nullptr);
    EventListenerManager::SendEvent(ConstantDefine::PREVIEW_SKIN, std::stoi(other->key));
    EXPECT_EQ(boy->CurrentSkinIndex, std::stoi(other->key));
    EXPECT_EQ(Shown(*boy), std::vector<int>{other->ClothIndex});

    // Created after a boy preview was sent, and it still starts from the stored girl skin.
    ChangeSkinController* girlPreview = Preview(static_cast<int>(GenderType::Girl));
    EXPECT_EQ(girlPreview->CurrentSkinIndex, PlayerData::GetCurrentGirlSkinIndex());
    // Both previews are alive now, so one event shows the girl's model changing while the boy's
    // keeps its outfit.
    EventListenerManager::SendEvent(ConstantDefine::PREVIEW_SKIN, std::stoi(girl->key));
    EXPECT_EQ(Shown(*girlPreview), std::vector<int>{girl->ClothIndex});
    EXPECT_EQ(Shown(*boy), std::vector<int>{other->ClothIndex});
}

// --- the result timeline's window clip ---

struct PlayWinCase {
    // Pasted unescaped into the timeline's JSON, so it must not contain quotes or backslashes.
    const char* result;
    bool reward;
    int window;  // 0 none, 1 win, 2 loss
};

class PlayWinTest : public LevelTest, public ::testing::WithParamInterface<PlayWinCase> {};

TEST_P(PlayWinTest, TheClipOpensItsResultWindowWhenTheTimelineReachesIt) {
    const PlayWinCase& c = GetParam();
    // Set after SetUp, which clears it, and before BuildCourse, so the level is created as the
    // right kind.
    GameLogic::IsRewardLevel = c.reward;
    BuildCourse();
    // The test models have no Animator of their own. They get one with the runner controller, so
    // that the winning pose can be read afterwards.
    for (const char* runner : {"Player/Model", "Npc/Model"}) {
        auto* ani = engine::GameObject::Find(runner)->AddComponent<engine::Animator>();
        ani->SetController(engine::Resources::Load<engine::AnimatorController>("Animator/Runner"));
    }
    // The case's word lands between the two raw strings, so "Victory" gives the field "Result":
    // "Victory". The clip covers the time from 1 to 1.5 s.
    const std::string text = std::string(R"({"tracks": [{"name": "Result", "clips": [
        {"start": 1, "duration": 0.5, "type": "PlayWinAsset", "fields": {"Result": ")") + c.result + R"("}}]}]})";
    auto timeline = engine::TimelineAsset::Parse(text, "test timeline");
    ASSERT_TRUE(timeline);
    auto* director = engine::GameObject::Find("TimeLineRoot")->AddComponent<engine::PlayableDirector>();
    director->Play(timeline);
    // At 0.9 s the clip has not begun. The further 0.3 s reach 1.2 s, inside the clip, so the
    // window must come from entering it.
    StepSeconds(0.9f);
    EXPECT_FALSE(GameLogic::ResultWindowOpened);
    StepSeconds(0.3f);
    // Both windows are checked in each run, so opening the wrong one, or both, fails as well as
    // opening none.
    EXPECT_EQ(UIManager::GetWindow<SuccessView>() != nullptr, c.window == 1);
    EXPECT_EQ(UIManager::GetWindow<FailedView>() != nullptr, c.window == 2);
    EXPECT_EQ(GameLogic::ResultWindowOpened, c.window != 0);
    // In reward and special levels the winner stands in its winning pose.
    const char* winner = c.window == 1 ? "Player/Model" : "Npc/Model";
    // A draw has no winner, and the name chosen above would fall to the rival, so the pose is
    // checked only when a window is expected.
    if (c.window != 0) {
        // Works both ways: a reward level needs the pose, and an ordinary level must not show it.
        EXPECT_EQ(engine::GameObject::Find(winner)->GetComponent<engine::Animator>()->IsInState("winIdle"), c.reward);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, PlayWinTest,
                         ::testing::Values(PlayWinCase{"Victory", false, 1}, PlayWinCase{"Failed", false, 2},
                                           PlayWinCase{"Victory", true, 1}, PlayWinCase{"Failed", true, 2},
                                           PlayWinCase{"Draw", false, 0}));

}  // namespace
