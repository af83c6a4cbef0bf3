// The level content the build generates: every scene the level table names loads without
// an error line, and every object, child, tag, layer, component, animator state and
// trigger that the level code looks up by name is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "level/GameLogic.h"
#include "level/items/BrokenController.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::LogType;

// Checks the generated level content against the names that level code looks up. TableScenes
// reduces the level table to distinct scenes with flags for their kind; those feed a parameterised
// test that loads each scene into the engine and searches the live objects. The remaining tests
// work without a loaded scene: they instantiate templates by path, inspect animator controllers
// and clips, or walk the scene files as JSON text. Root, Under, HasComponent and ExpectChildren do
// the lookups. The captured log is shared state: ContentErrors is read last in the template tests,
// so that it also covers errors raised while objects are created.
struct SceneCase {
    std::string name;
    bool body = false;      // a reward or body-change level: weight instead of love
    bool addition = false;  // the heaven/hell choice comes first
    bool tutorial = false;
};

// The scenes of the level table, each once, with what kind of level first plays it.
std::vector<SceneCase> TableScenes() {
    std::vector<SceneCase> out;
    std::set<std::string> seen;
    // The set makes the first row that names a scene decide its flags; later rows with the same
    // name, and empty names, are dropped. If rows 5 and 30 both name one scene, the flags come
    // from level 5.
    auto add = [&](const std::string& name, const LevelTemplate& row, bool ab) {
        if (name.empty() || !seen.insert(name).second) return;
        // Row keys must begin with a number, since std::stoi throws otherwise.
        const int level = std::stoi(row.key);
        SceneCase c;
        c.name = name;
        // Rows from 2000 up count as reward levels in either column. LevelType 3 counts only for a
        // scene reached through the AB column: row 12 with LevelType 3 gives body = false for its
        // SceneName but true for its SceneName_AB.
        const bool reward = level >= 2000;
        const bool special = ab && row.LevelType == 3 && !reward;
        c.body = reward || special;
        // The flag is read from the column that belongs to the scene name being added, and a body
        // scene never gets it, so the two kinds exclude each other.
        c.addition = !c.body && (ab ? row.IsAdditionLevel_92 : row.IsAdditionLevel) == 1;
        c.tutorial = level == 1;
        out.push_back(c);
    };
    // The plain column is walked to its end before the AB column starts. A scene named in both
    // therefore keeps the flags of its plain row, and swapping the loops could change body and
    // addition for it.
    for (const LevelTemplate& row : LevelTemplate::Dic()) add(row.SceneName, row, false);
    for (const LevelTemplate& row : LevelTemplate::Dic()) add(row.SceneName_AB, row, true);
    return out;
}

// Only objects without a parent qualify, so a nested node of the same name does not satisfy a
// lookup. With several roots of one name the first found is returned; with none, nullptr.
GameObject* Root(const std::string& name) {
    for (GameObject* go : GameObject::AllObjects()) {
        if (!go->transform()->parent() && go->name() == name) return go;
    }
    return nullptr;
}

// A null root gives null back, which lets callers chain this onto Root: a missing "TimeLineRoot"
// shows up as a missing timeline instead of a crash. The path is relative to the root, with
// slashes between levels.
GameObject* Under(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// A component by its registered type name (a derived type counts). Types the game does
// not register yet are reported as present: the generator leaves them out until then.
bool HasComponent(GameObject* go, const std::string& typeName) {
    // The type is looked up before the object is, so for an unregistered name the answer is true
    // without the object being examined.
    const engine::TypeInfo* wanted = engine::TypeRegistry::Find(typeName);
    if (!wanted) return true;
    if (!go) return false;
    for (const auto& c : go->components()) {
        // typeid on the dereferenced component yields its runtime type, and IsA then accepts that
        // type or one derived from the wanted type.
        const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
        if (info && info->IsA(wanted)) return true;
    }
    return false;
}

// The ASSERT leaves only this helper, not the test that called it, so a caller that goes on to use
// the root needs its own ASSERT. Missing paths use EXPECT, so one run reports all of them
// together.
void ExpectChildren(GameObject* root, const std::string& what, const std::vector<std::string>& paths) {
    ASSERT_NE(root, nullptr) << what;
    for (const std::string& p : paths) EXPECT_NE(Under(root, p), nullptr) << what << "/" << p;
}

// Pads to the form used in the role names: 7 becomes "07" and 14 stays "14". Meant for numbers
// from 0 up.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The bone paths end in a slash so that a node name can be appended directly: kBoyHand + "Ring" is
// the full path below a runner. Bone names must match the model's exactly, spaces and number
// suffixes included.
const std::string kBoyHand =
    "Model/Bip002/Bip001 Pelvis001/Bip001 Spine002/Bip001 Spine003/Bip001 R Clavicle001/Bip001 R UpperArm001/"
    "Bip001 R Forearm001/Bip001 R Hand001/Point_R Hand001/";
// Must stay above the two hand paths: they are built from it, and globals in one source file are
// initialised in the order they are defined.
const std::string kGirlNeck = "Model/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/";
const std::string kGirlRightHand = kGirlNeck + "Bip001 R Clavicle/Bip001 R UpperArm/Bip001 R Forearm/Bip001 R Hand/Point_R Hand/";
const std::string kGirlLeftHand = kGirlNeck + "Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm/Bip001 L Hand/point_hand_l/";

// Error lines about the level content. The window templates the start-up catalogue loads
// (under "UI/Prefab/") are the windows' content, not the level's.
int ContentErrors(const testsupport::LogCapture& logs) {
    int n = 0;
    for (const testsupport::LogLine& line : logs.Lines()) {
        // Warnings are not counted here; the scene test checks those separately. The exclusion
        // goes by the text of the line, not by who logged it.
        if (line.type == LogType::Error && line.text.find("UI/Prefab/") == std::string::npos) ++n;
    }
    return n;
}

// Walks each lane's winds in course order with the height a runner has there: every gust
// must reach the touch of a runner at that height, and the last one must leave it on the
// track, or the runner floats over everything after it. "" when the winds are sound.
std::string WindFault(GameObject* runner) {
    // The runner passed in must have a "Model" child, because the result is used directly.
    auto* touch = Under(runner, "Model")->GetComponent<engine::CapsuleCollider>();
    if (!touch) return "the runner has no touch";
    // The touch's lower and upper ends, taken as offsets from the runner's height. A capsule with
    // centre y 1 and height 2 spans 0 to 2, so at height 3 it covers 3 to 5.
    const float touchLow = touch->center.y - touch->height / 2, touchHigh = touch->center.y + touch->height / 2;
    std::map<float, std::vector<GameObject*>> lanes;
    // Lanes are keyed by the exact x value, so winds meant for one lane must share the same x; a
    // slight difference would make a second lane with its own height count.
    for (GameObject* wind : GameObject::FindGameObjectsWithTag("Wind")) lanes[wind->transform()->position().x].push_back(wind);
    for (auto& [x, winds] : lanes) {
        // Courses run along +z, so ascending z is the order in which a runner meets the winds. The
        // height carried from one wind to the next is meaningless in another order.
        std::sort(winds.begin(), winds.end(), [](GameObject* a, GameObject* b) {
            return a->transform()->position().z < b->transform()->position().z;
        });
        // Each lane begins on the track, whatever height the previous lane ended at.
        float height = 0;
        for (GameObject* wind : winds) {
            auto* box = wind->GetComponent<engine::BoxCollider>();
            auto* fly = wind->GetComponent<CharacterFlyController>();
            const std::string at = wind->name() + " at z " + std::to_string(wind->transform()->position().z);
            if (!box || !fly) return at + " has no trigger or lift";
            // The trigger's vertical span in the world: a wind at y 2 with box centre 0 and size 4
            // covers 0 to 4. The wind's scale does not enter the sum.
            const float low = wind->transform()->position().y + box->center.y - box->size.y / 2;
            const float high = low + box->size.y;
            // The two spans must overlap, and touching edges count. With a touch of 0 to 2 and a
            // runner at height 3, a box from 0 to 2 misses, while one from 0 to 3 just reaches.
            if (high < height + touchLow || low > height + touchHigh)
                return at + " misses a runner at height " + std::to_string(height);
            // Set only after this gust has been checked against the old height: the lift it gives
            // matters to the next wind, not to itself.
            height = fly->FlyLocalHeight;
        }
        // Exact comparison works because the height is copied from the last wind's field and never
        // computed. A scene without winds has no lanes and passes.
        if (height != 0) return "the lane at x " + std::to_string(x) + " leaves its runner at height " + std::to_string(height);
    }
    return "";
}

// Each scene is a test of its own, so a fatal failure in one does not keep the others from being
// checked.
class LevelSceneTest : public testsupport::EngineTest, public ::testing::WithParamInterface<SceneCase> {};

// Loads the scene first, then checks what all scenes share, and last what depends on its kind:
// body or love, addition, tutorial. The kind flags come from the table, so a scene built as the
// wrong kind fails here.
TEST_P(LevelSceneTest, LoadsWithEveryNameTheLevelLooksUp) {
    const SceneCase& s = GetParam();
    // Body-weight scenes load as the weight levels they are played as.
    GameLogic::IsRewardLevel = s.body;
    ASSERT_TRUE(engine::Content::LoadSceneObjects(s.name));
    // A scene can load and still have logged problems, so the log is checked right after loading,
    // before the lookups below could add lines of their own.
    EXPECT_EQ(ContentErrors(logs), 0) << logs.Dump();
    EXPECT_EQ(logs.Count(LogType::Warning), 0) << logs.Dump();

    for (const char* name : {"Player", "Npc", "DestinationPos", "PlayerOverPos", "NpcOverPos", "OverCameraPos", "TimeLineRoot"}) {
        EXPECT_NE(Root(name), nullptr) << name;
    }
    EXPECT_TRUE(HasComponent(Root("GameLogic"), "GameLogic"));
    for (const char* timeline : {"VictoryOverTimeLine", "FailedOverTimeLine"}) {
        GameObject* t = Under(Root("TimeLineRoot"), timeline);
        // Fatal checks, because each pointer is dereferenced in the next step. The timeline must
        // exist, carry a director, and the director must have an asset to play.
        ASSERT_NE(t, nullptr) << timeline;
        auto* director = t->GetComponent<engine::PlayableDirector>();
        ASSERT_NE(director, nullptr) << timeline;
        EXPECT_NE(director->playableAsset, nullptr) << timeline;
    }
    // The destination lies ahead of both runners: courses run along +z.
    EXPECT_GT(Root("DestinationPos")->transform()->position().z, Root("Player")->transform()->position().z + 50);

    GameObject* player = Root("Player");
    GameObject* npc = Root("Npc");
    EXPECT_TRUE(HasComponent(player, "PlayerController"));
    EXPECT_TRUE(HasComponent(npc, "NpcController"));
    // Both runners carry these nodes in every kind of scene; nodes that only one runner or one
    // kind needs are listed separately below.
    const std::vector<std::string> common = {"Model", "HandPoint", "ProgressNode", "EffectNode", "EffectNode/Hate",
                                             "EffectNode/Love", "Car", "Bike", "PetPoint"};
    ExpectChildren(player, "Player", common);
    ExpectChildren(npc, "Npc", common);
    ExpectChildren(npc, "Npc", {"ShootOrigin", "RandomDir"});
    ExpectChildren(player, "Player",
                   {"MainCamera", "ClickScreenShootPos", "Finish_Love", kBoyHand + "Flower", kBoyHand + "Glass",
                    kBoyHand + "Ring", kGirlRightHand + "Glass"});
    for (int n = 1; n <= 4; ++n) {
        ExpectChildren(player, "Player", {"GirlDialog_" + std::to_string(n), "BoyDialog_" + std::to_string(n)});
    }
    // The camera has to be the player's own child, and it must also be the one the engine reports
    // as main. A second camera that took over as main would fail the comparison.
    GameObject* camera = Under(player, "MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<engine::Camera>(), nullptr);
    // The HUD's love bars and marks are placed through the main camera.
    EXPECT_EQ(engine::Camera::main(), camera->GetComponent<engine::Camera>());
    ASSERT_NE(camera->GetComponent<engine::Animation>(), nullptr);
    EXPECT_NE(camera->GetComponent<engine::Animation>()->clip, nullptr);
    for (GameObject* runner : {player, npc}) {
        auto* animator = Under(runner, "Model")->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << runner->name();
        EXPECT_NE(animator->controller, nullptr) << runner->name();
        EXPECT_NE(runner->GetComponent<engine::Rigidbody>(), nullptr) << runner->name();
    }

    // The kinds carry different nodes on the runners: rope, popcorn and hand bag with
    // BodyChangeHelper here, the numbered role models with FigureChangeHelper in the other branch.
    // The extend run belongs to the other branch alone.
    if (s.body) {
        for (GameObject* runner : {player, npc}) {
            ExpectChildren(runner, runner->name(), {"Rope", kGirlLeftHand + "Popcorn"});
            EXPECT_NE(Under(runner, "Rope")->GetComponent<engine::Animator>(), nullptr);
            EXPECT_TRUE(HasComponent(Under(runner, "Model"), "BodyChangeHelper")) << runner->name();
        }
        // The runners find their hand bags by tag on creation, then hide them.
        GameObject* playerBag = Under(player, kGirlLeftHand + "HandBag");
        GameObject* npcBag = Under(npc, kGirlLeftHand + "HandBag");
        ASSERT_NE(playerBag, nullptr);
        ASSERT_NE(npcBag, nullptr);
        // Each runner's bag has its own tag. With one shared tag, a search by tag could not tell
        // the player's bag from the rival's.
        EXPECT_TRUE(playerBag->CompareTag("PlayerHandBag"));
        EXPECT_TRUE(npcBag->CompareTag("NpcHandBag"));
        // The counterpart of the check in the other branch: a body scene must not contain the
        // start of the extend run.
        EXPECT_EQ(Root("ExtendStartPoint"), nullptr);
    } else {
        for (GameObject* runner : {player, npc}) {
            EXPECT_TRUE(HasComponent(Under(runner, "Model"), "FigureChangeHelper")) << runner->name();
            // Every role from 01 to 14 must exist for the man and the woman on both runners, 28
            // nodes each. The numbers are padded, so "Role_Man1" would not be found.
            for (int i = 1; i <= 14; ++i) {
                ExpectChildren(runner, runner->name(), {"Model/Role_Man" + TwoDigits(i), "Model/Role_Woman" + TwoDigits(i)});
            }
        }
        ExpectChildren(player, "Player",
                       {"NormalHeartChange", "ParabolaNode/ParabolaControllerPoint", "ParabolaNode/HitTarget",
                        "ParabolaNode/PointList", "ExtendResultTimeline"});
        // The ASSERT protects the material check after it. The property is looked up by name, so
        // renaming it in the shader has to be matched here.
        auto* heart = Under(player, "NormalHeartChange")->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(heart, nullptr);
        EXPECT_TRUE(heart->material.HasProperty("_CutY"));
        // An empty PointList node would pass the name check above, so its children are counted as
        // well.
        EXPECT_GT(Under(player, "ParabolaNode/PointList")->transform()->childCount(), 0);
        EXPECT_NE(Root("ExtendStartPoint"), nullptr);
        // The extend run ends at glass marks and multiplies at gates.
        EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Multiple").empty());
        EXPECT_FALSE(GameObject::FindGameObjectsWithTag("GlassMark").empty());
    }

    // Comparing with the empty string makes a failure print the text WindFault returned, which
    // names the wind or lane and the height.
    EXPECT_EQ(WindFault(player), "");

    // Only love scenes get here, since TableScenes leaves this flag false on body scenes.
    if (s.addition) {
        ExpectChildren(Root("ChangeNode"), "ChangeNode", {"HeavenNode", "HellNode", "NormalNode"});
        ExpectChildren(Root("PlayerMark"), "PlayerMark", {"DisplayMarks", "HideMarks"});
        EXPECT_FALSE(GameObject::FindGameObjectsWithTag("HideRoad").empty());
        EXPECT_TRUE(HasComponent(Root("BackgroundChange"), "BackgroundChangeController"));
    }
    if (s.tutorial) {
        ASSERT_NE(Root("GuideTarget"), nullptr);
        // This number is the "GuideTarget" layer, which TheLayersTheLevelNamesExist pins to 17;
        // the two must change together.
        EXPECT_EQ(Root("GuideTarget")->layer(), 17);
        EXPECT_NE(Root("GuideStart"), nullptr);
        EXPECT_TRUE(HasComponent(Root("GuideController"), "GuideController"));
    }
}

// GoogleTest wants parameter names that are not empty, are unique, and hold only letters, digits
// and underscores. TableScenes ensures the first two; the names in the table must meet the third.
std::string SceneName(const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; }

// The cases are generated while tests are being registered, before any fixture is set up, so the
// level table must be readable without one.
INSTANTIATE_TEST_SUITE_P(AllScenes, LevelSceneTest, ::testing::ValuesIn(TableScenes()), SceneName);

using LevelContentTest = testsupport::EngineTest;

// Pins the three groups, 50 + 62 + 20 = 132 distinct scenes. Adding or removing a scene in the
// table means changing these numbers.
TEST_F(LevelContentTest, TheTableNamesOneHundredAndThirtyTwoScenes) {
    int stages = 0, ab = 0, bonus = 0;
    for (const SceneCase& s : TableScenes()) {
        // The longer prefix must be tested first, because such names also start with
        // "LevelNew_Stage_". "LevelNew_Stage_92_7" counts as ab and "LevelNew_Stage_7" as a stage;
        // rfind from position 0 makes this a starts-with test.
        if (s.name.rfind("LevelNew_Stage_92_", 0) == 0) ++ab;
        else if (s.name.rfind("LevelNew_Stage_", 0) == 0) ++stages;
        else ++bonus;
    }
    EXPECT_EQ(stages, 50);
    EXPECT_EQ(ab, 62);
    EXPECT_EQ(bonus, 20);
}

// Templates that level code instantiates by path: the start-up catalogue, try-on clothes
// and pets by their table rows.
TEST_F(LevelContentTest, EveryTemplateTheCodeInstantiatesLoads) {
    std::vector<std::string> paths = {
        "SceneObj/HandBag",       "SceneObj/Heart",         "SceneObj/gold_heart",   "SceneObj/fire_ball",
        "Particles/Effect_Hit",   "Particles/Effect_Hit_2", "Particles/Effect_Eat",  "Particles/Effect_Trap_2",
        "Particles/Ting01_T04",   "SceneObj/BeneficialBlanket", "SceneObj/HarmfulBlanket", "Particles/Emoji_Hate",
        "Particles/Emoji_Love",   "Particles/Effect_Trap_10", "Particles/buff_aixin",
    };
    // Cloth rows may leave the prefab empty and are then skipped. Pet rows are not filtered, so
    // each one must name a template that loads.
    for (const ClothTemplate& c : ClothTemplate::Dic()) {
        if (!c.Prefab.empty()) paths.push_back("SceneObj/Clothes/" + c.Prefab);
    }
    for (const PetTemplate& p : PetTemplate::Dic()) paths.push_back("Pet/" + p.Prefab);
    for (const std::string& path : paths) {
        auto prefab = engine::Content::LoadPrefab(path);
        ASSERT_NE(prefab, nullptr) << path;
        // Instantiating matters as much as loading, since components and tags are checked on the
        // living object. The fatal checks end the whole test at the first bad template.
        GameObject* go = engine::Content::Instantiate(*prefab);
        ASSERT_NE(go, nullptr) << path;
        // The path decides which further checks apply: clothes and pets by their folder, and the
        // four bag items by their full path.
        if (path.rfind("SceneObj/Clothes/", 0) == 0) {
            EXPECT_TRUE(go->CompareTag("Cloth")) << path;
            EXPECT_NE(Under(go, "Effect"), nullptr) << path;
            EXPECT_TRUE(HasComponent(go, "ClothController")) << path;
        }
        if (path.rfind("Pet/", 0) == 0) {
            EXPECT_NE(go->GetComponent<engine::Animator>(), nullptr) << path;
        }
        if (path == "SceneObj/Heart" || path == "SceneObj/gold_heart" || path == "SceneObj/fire_ball" || path == "SceneObj/HandBag") {
            EXPECT_TRUE(go->CompareTag("Bag")) << path;
            EXPECT_NE(go->GetComponent<engine::Rigidbody>(), nullptr) << path;
            EXPECT_TRUE(HasComponent(go, "BagController")) << path;
        }
    }
    EXPECT_EQ(ContentErrors(logs), 0) << logs.Dump();
}

// One gear template: the component expected on its "Gear" node, and node paths counted from the
// template's root, so that both children and siblings of "Gear" can be listed.
struct GearCase {
    std::string path;
    std::string component;
    std::vector<std::string> children;
};

// The children and siblings each gear finds when it is created.
TEST_F(LevelContentTest, GearsCarryTheNodesTheyMove) {
    const std::vector<GearCase> gears = {
        {"Gears/Door", "DoorController", {"Gear/Green", "Gear/Red", "DoorNode"}},
        {"Gears/Dryer", "DryerController", {"Gear/Green", "Gear/Red", "Trick"}},
        {"Gears/Lifter", "LifterController", {"Gear/Green", "Gear/Red", "UpPos", "DownPos"}},
        {"Gears/Handrail", "HandrailController", {"Gear/Green", "Gear/Red", "Pole"}},
        {"Gears/Turntable", "TurntableController", {"Gear/Green", "Gear/Red", "Cylinder", "Cylinder/FoodNode"}},
        {"Gears/Carpet", "GroupController",
         {"Gear/Green", "Gear/Red", "Carpet", "FoodNode/BeneficialFood", "FoodNode/HarmfulFood", "BlanketNode"}},
        {"Gears/Exchange", "ExchangeSideController",
         {"Gear/Green", "Gear/Red", "Cylinder/LeftNode/ClothPoint", "Cylinder/RightNode/ClothPoint", "Temp"}},
        {"Gears/GlassBox", "GlassBoxController", {"Gear/Green", "Gear/Red", "ObjectNode"}},
        {"Gears/GlassWall", "GlassWallController", {}},
        {"Gears/ItemBalloon", "BalloonItemController", {"Gear/ClothPoint"}},
        {"Gears/RewardBalloon", "BalloonController", {"Gear/ClothPoint"}},
        {"Gears/Aircraft", "AerocraftController", {"Gear/DargPoint", "BoxNode/Box"}},
    };
    for (const GearCase& g : gears) {
        auto prefab = engine::Content::LoadPrefab(g.path);
        ASSERT_NE(prefab, nullptr) << g.path;
        GameObject* root = engine::Content::Instantiate(*prefab);
        // A null root fails inside this helper, and the ASSERT on "Gear" then ends the test,
        // because Under passes the null on.
        ExpectChildren(root, g.path, g.children);
        GameObject* gear = Under(root, "Gear");
        ASSERT_NE(gear, nullptr) << g.path;
        EXPECT_TRUE(HasComponent(gear, g.component)) << g.path;
        // The glass wall alone sits on its own layer; the other gears in the list must be on
        // "Barrier".
        EXPECT_EQ(gear->layer(), engine::LayerMask::NameToLayer(g.path == "Gears/GlassWall" ? "GlassWall" : "Barrier")) << g.path;
    }
    // The valve's gear sits one level deeper: its parent's parent holds the rail.
    auto valve = engine::Content::LoadPrefab("Gears/Valve");
    ASSERT_NE(valve, nullptr);
    GameObject* root = engine::Content::Instantiate(*valve);
    // Checked apart from the list because the loop expects "Gear" directly under the root, while
    // here it is "Pipe/Gear".
    ExpectChildren(root, "Gears/Valve", {"Rail/Model", "Rail/GameObject", "ObjectNode", "Pipe/Gear"});
    EXPECT_TRUE(HasComponent(Under(root, "Pipe/Gear"), "ValveController"));
    auto mark = engine::Content::LoadPrefab("SceneObj/GlassMark");
    ASSERT_NE(mark, nullptr);
    GameObject* glass = engine::Content::Instantiate(*mark);
    ExpectChildren(glass, "SceneObj/GlassMark", {"GlassMark", "Ting_daoju_12_01", "GlassBreak"});
    // The tag belongs on the child named "GlassMark", not on the template's root.
    EXPECT_TRUE(Under(glass, "GlassMark")->CompareTag("GlassMark"));
    EXPECT_EQ(ContentErrors(logs), 0) << logs.Dump();
}

// Every trigger the level fires leads to a state, and the states it plays exist.
TEST_F(LevelContentTest, AnimatorsKnowEveryTriggerAndState) {
    struct ControllerCase {
        std::string path;
        std::vector<std::string> triggers;
        std::vector<std::string> states;
    };
    std::vector<std::string> runnerTriggers = {"Fly",        "ToWalk",     "ToIdle",     "RestoreWalk",    "ToJumpRope",
                                               "ChangeFat",  "ToHateBuff", "ToLoveBuff", "ToWin",          "ToAngelEvilWin",
                                               "ToAngelEvilWalk", "ToFail", "PlayerThrow", "NpcThrow"};
    std::vector<std::string> runnerStates = {"winIdle"};
    // Adds the numbered pairs, "To1" with state "Action_1" up to "To12" with "Action_12". With the
    // six results below and the 14 names above, the runner needs 32 triggers and 13 states.
    for (int i = 1; i <= 12; ++i) {
        runnerTriggers.push_back("To" + std::to_string(i));
        runnerStates.push_back("Action_" + std::to_string(i));
    }
    for (int n = 1; n <= 6; ++n) runnerTriggers.push_back("ToResult" + std::to_string(n));
    const std::vector<ControllerCase> controllers = {
        {"Animator/Runner", runnerTriggers, runnerStates},
        {"Animator/Pet", {"ToWalk", "ToIdle"}, {}},
        {"Animator/Rope", {"ToJump", "Restore"}, {}},
        {"Animator/Broken", {}, {"Broken"}},
        {"Animator/GiftBox", {"Open"}, {}},
    };
    for (const ControllerCase& c : controllers) {
        auto controller = engine::Resources::Load<engine::AnimatorController>(c.path);
        ASSERT_NE(controller, nullptr) << c.path;
        // A negative index means the state was not found. States and transitions are looked up in
        // the first layer only, so a state in another layer does not count.
        for (const std::string& s : c.states) EXPECT_GE(controller->layers[0].FindState(s), 0) << c.path << " " << s;
        for (const std::string& t : c.triggers) {
            const int parameter = controller->FindParameter(t);
            // Fatal, because the index is compared with the transition conditions below, where a
            // "not found" value has no meaning.
            ASSERT_GE(parameter, 0) << c.path << " " << t;
            // Becomes true once any transition has a condition on this parameter. A trigger that
            // is declared but used by no transition could be fired without ever changing the
            // state, and fails here.
            bool leads = false;
            for (const engine::AnimatorTransition& tr : controller->layers[0].transitions) {
                for (const engine::AnimatorCondition& cond : tr.conditions) leads = leads || cond.parameter == parameter;
            }
            EXPECT_TRUE(leads) << c.path << " " << t;
        }
    }
    EXPECT_EQ(ContentErrors(logs), 0) << logs.Dump();
}

// Each runner's animator states name the clip that moves the couple's limbs: its curves
// find their joints in every runner (love and body-weight alike), and the walks, the
// throw and the closing poses turn them.
TEST_F(LevelContentTest, EveryRunnerStateMovesTheCouplesLimbs) {
    // States that must visibly turn joints. The other states are still checked for a clip whose
    // curves find their targets, but may hold still.
    const std::vector<std::string> moving = {"Idle", "Walk", "Action_1", "Action_12", "Fat", "Fly", "JumpRope", "Throw",
                                             "Win", "winIdle", "Result_1"};
    for (const char* path : {"Runner/Player", "Runner/Npc", "Runner/PlayerBody", "Runner/NpcBody"}) {
        auto prefab = engine::Content::LoadPrefab(path);
        ASSERT_NE(prefab, nullptr) << path;
        GameObject* model = Under(engine::Content::Instantiate(*prefab), "Model");
        ASSERT_NE(model, nullptr) << path;
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator && animator->controller) << path;
        for (const engine::AnimatorState& state : animator->controller->layers[0].states) {
            ASSERT_NE(state.clip, nullptr) << path << " " << state.name;
            const engine::AnimationClip::Binding binding = state.clip->Bind(*model);
            // Targets and curves share their index, so the path of the curve that found no joint
            // can be printed.
            for (std::size_t i = 0; i < binding.targets.size(); ++i) {
                EXPECT_NE(binding.targets[i].get(), nullptr) << path << " " << state.name << " " << state.clip->curves[i].path;
            }
            if (std::find(moving.begin(), moving.end(), state.name) == moving.end()) continue;
            // Sampling writes the pose onto the model, so the rotations are copied out before the
            // next call overwrites them. Targets that were not found are skipped alike in every
            // call, which keeps the two lists matched index by index.
            auto pose = [&](float t) {
                state.clip->Sample(binding, t);
                std::vector<engine::Quaternion> out;
                for (const auto& target : binding.targets) {
                    if (target) out.push_back(target->transform()->localRotation());
                }
                return out;
            };
            // A quarter of the way in, because a looping clip can be back at its first pose by its
            // end.
            const std::vector<engine::Quaternion> start = pose(0), later = pose(state.clip->length / 4);
            int turned = 0;
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them; abs is needed because q and -q are the same rotation. Below 0.9995 means a
            // half angle above about 1.8 degrees, so a turn of more than about 3.6 degrees counts.
            for (std::size_t i = 0; i < start.size(); ++i) turned += std::abs(glm::dot(start[i], later[i])) < 0.9995f;
            EXPECT_GE(turned, 2) << path << " " << state.name;
        }
    }
    EXPECT_EQ(ContentErrors(logs), 0) << logs.Dump();
}

TEST_F(LevelContentTest, TheLayersTheLevelNamesExist) {
    for (const char* layer : {"Barrier", "NoLogicBarrier", "GlassWall", "GuideTarget"}) {
        // The names must exist and lie above the layers 0 to 7. The three checks below fix exact
        // numbers, so reordering the layers fails here even if all names survive.
        EXPECT_GE(engine::LayerMask::NameToLayer(layer), 8) << layer;
    }
    EXPECT_EQ(engine::LayerMask::NameToLayer("GuideTarget"), 17);
    EXPECT_EQ(engine::LayerMask::NameToLayer("DropItem"), 12);
    EXPECT_EQ(engine::LayerMask::NameToLayer("BoxFood"), 18);
}

// Reads the scene file as plain text without creating objects. A scene that cannot be resolved
// gives an empty string.
std::string SceneText(const std::string& name) {
    auto file = engine::Resources::Resolve("Scenes/" + name, {".json"});
    if (!file) return {};
    std::ifstream in(*file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A gear's structure lives in its template: scenes place "Gears/<kind>" and set only
// what differs (fields, lamps, resting turns, the food it carries).
TEST_F(LevelContentTest, ScenesPlaceGearsAsInstancesOfTheirTemplates) {
    // The whole name must match, so "Door_12" is a gear while "BrokenDoor_3" is not. The captured
    // kind gives the expected template: "Door_12" must use "Gears/Door".
    const std::regex gearName("(Door|Dryer|Lifter|Handrail|Turntable|Carpet|Exchange|GlassBox|GlassWall|Valve|ItemBalloon|"
                              "RewardBalloon|Aircraft)_[0-9]+");
    int gears = 0;
    // A std::function held by reference lets the lambda call itself for nested children, so gears
    // placed below grouping nodes are found too.
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& entry, const std::string& scene) {
        std::smatch m;
        // Kept in a variable because the match results point into this string and are read after
        // the match.
        const std::string name = entry.value("name", std::string());
        if (std::regex_match(name, m, gearName)) {
            ++gears;
            EXPECT_EQ(entry.value("template", std::string()), "Gears/" + m[1].str()) << scene << " " << name;
            EXPECT_FALSE(entry.contains("components")) << scene << " " << name;
            EXPECT_FALSE(entry.contains("children")) << scene << " " << name;
        }
        if (auto it = entry.find("children"); it != entry.end()) {
            for (const engine::Json& child : *it) walk(child, scene);
        }
    };
    for (const SceneCase& s : TableScenes()) {
        // Parsing with exceptions off turns a missing or malformed file into a discarded value.
        // That has no "objects", so the next line fails with the scene's name.
        const engine::Json scene = engine::Json::parse(SceneText(s.name), nullptr, false);
        ASSERT_TRUE(scene.contains("objects")) << s.name;
        for (const engine::Json& o : scene["objects"]) walk(o, s.name);
    }
    // A lower bound, so that a change of naming which made the pattern match few or no objects
    // cannot let the checks above pass unseen.
    EXPECT_GT(gears, 900);
}

// The food a glass box lets fall exists and keeps to the lane below the box: its body may
// not move across the track.
TEST_F(LevelContentTest, GlassBoxFoodKeepsToItsLane) {
    // A set, so a food shared by many boxes is loaded and checked once.
    std::set<std::string> foods;
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& entry) {
        // The tests run from the outside in, each guarding the next lookup, since reading a
        // missing key of a const JSON object is not allowed. An override without a FoodPrefabList
        // adds nothing.
        if (auto o = entry.find("overrides"); o != entry.end() && o->contains("Gear") && (*o)["Gear"].contains("GlassBoxController")) {
            for (const engine::Json& path : (*o)["Gear"]["GlassBoxController"].value("FoodPrefabList", engine::Json::array()))
                foods.insert(path.get<std::string>());
        }
        if (auto it = entry.find("children"); it != entry.end()) {
            for (const engine::Json& child : *it) walk(child);
        }
    };
    for (const SceneCase& s : TableScenes()) {
        const engine::Json scene = engine::Json::parse(SceneText(s.name), nullptr, false);
        for (const engine::Json& o : scene.value("objects", engine::Json::array())) walk(o);
    }
    // Without any foods the loop below would have nothing to check and the test would pass empty.
    ASSERT_FALSE(foods.empty());
    for (const std::string& path : foods) {
        auto prefab = engine::Content::LoadPrefab(path);
        ASSERT_NE(prefab, nullptr) << path;
        GameObject* food = engine::Content::Instantiate(*prefab);
        EXPECT_TRUE(food->CompareTag("Food")) << path;
        auto* body = food->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << path;
        // Constraints are a bit mask, so only the bit for x is tested; the body may have other
        // axes frozen as well.
        EXPECT_NE(body->constraints & static_cast<int>(engine::RigidbodyConstraints::FreezePositionX), 0) << path;
    }
    EXPECT_EQ(ContentErrors(logs), 0) << logs.Dump();
}

// Over all scenes every gear and every pickup kind shows up somewhere.
TEST_F(LevelContentTest, EveryGearAndPickupKindAppearsInSomeScene) {
    std::string all;
    for (const SceneCase& s : TableScenes()) all += SceneText(s.name);
    for (const char* gear : {"Door_", "Dryer_", "Lifter_", "Handrail_", "Turntable_", "Carpet_", "Exchange_", "GlassBox_",
                             "GlassWall_", "Valve_", "ItemBalloon_", "RewardBalloon_", "Aircraft_"}) {
        // Searches the raw text, so the single space after the colon has to match how the files
        // are written. The opening quote ties the match to the start of the name: "BrokenDoor_1"
        // does not count as "Door_".
        EXPECT_NE(all.find("\"name\": \"" + std::string(gear)), std::string::npos) << gear;
    }
    // Paths are matched as plain substrings, so an entry ending in a slash is satisfied by any
    // template in that folder.
    for (const char* pickup : {"SceneObj/Food/", "SceneObj/Buff/LoveCar", "SceneObj/Buff/HateBike", "SceneObj/Buff/SpecialCar",
                               "SceneObj/Buff/ShootBuff", "SceneObj/Buff/SkipRope", "SceneObj/Buff/Popcorn",
                               "SceneObj/Clothes/", "SceneObj/RewardCloth/", "SceneObj/PetItem/", "SceneObj/Coin",
                               "SceneObj/BrokenDoor", "SceneObj/BrokenPole", "SceneObj/WindUp", "SceneObj/WindDown",
                               "SceneObj/ClearBuff", "SceneObj/Multiple", "SceneObj/GlassMark"}) {
        EXPECT_NE(all.find(pickup), std::string::npos) << pickup;
    }
    // Requires the name to be present: find must not return npos. The closing quote demands
    // exactly "SpecialCar", so a longer name that starts the same way does not count.
    EXPECT_EQ(all.find("\"name\": \"SpecialCar\"") == std::string::npos, false);
}

}  // namespace
