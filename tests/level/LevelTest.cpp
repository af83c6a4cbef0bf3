/*
 * Builds a small level out of JSON objects and turns it into a live scene with a known starting
 * state. SetUp clears the static flags and installs small prefabs, which TearDown lets go again.
 * BuildCourse then spawns what Course and Runner compose from Obj, Comp and Child, together with a
 * test's extra pieces, and keeps pointers to both runners. Whatever decides
 * GameLogic::IsWeightLevel() must be set before BuildCourse, because the model's helper is chosen
 * while the JSON is made.
 */
#include "tests/level/LevelTest.h"

#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"

namespace leveltest {

using engine::Json;

// Components and children start as empty arrays, so Comp and Child can append without checking for
// them.
Json Obj(const std::string& name, engine::Vector3 pos) {
    return Json{{"name", name},
                {"transform", {{"position", {pos.x, pos.y, pos.z}}}},
                {"components", Json::array()},
                {"children", Json::array()}};
}

// Changes obj in place and returns the same object, so calls can be nested or chained.
Json& Comp(Json& obj, const std::string& type, Json fields) {
    obj["components"].push_back(Json{{"type", type}, {"fields", std::move(fields)}});
    return obj;
}

// The child is stored as a copy, so it must be complete before it is attached; later edits to the
// caller's object do not reach the parent.
Json& Child(Json& obj, Json child) {
    obj["children"].push_back(std::move(child));
    return obj;
}

std::shared_ptr<engine::Prefab> MakePrefab(Json root) {
    auto p = std::make_shared<engine::Prefab>();
    p->root = std::move(root);
    return p;
}

void LevelTest::SetUp() {
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::Screen::SetResolution(1080, 1920);
    engine::LayerMask::ResetNames();
    engine::LayerMask::SetLayerName(kBarrier, "Barrier");
    engine::LayerMask::SetLayerName(kNoLogicBarrier, "NoLogicBarrier");
    engine::LayerMask::SetLayerName(kGlassWall, "GlassWall");
    engine::LayerMask::SetLayerName(kGuideTarget, "GuideTarget");

    // These flags are static and would carry over from the test before, so each one a level may
    // have changed is reset here.
    GameLogic::GameToStart = GameLogic::GameToResult = GameLogic::GameToExtend = false;
    GameLogic::IsRewardLevel = GameLogic::IsSpecialLevel = false;
    GameLogic::ChangeNeedRecover = false;
    GuideController::RunningGuide = false;
    ScenesApiManager::ShowStartView = false;
    ScenesApiManager::IsInit = false;
    ScenesApiManager::Instance = nullptr;
    PlayerData::change_body_normal_level = PlayerData::change_body_normal_level_win = false;
    PlayerData::parabola_open = false;
    PlayerData::Init();

    // The catalogue from small templates instead of the packaged ones.
    PreloadResourceData::IsInit = true;
    Json bag = Obj("Bag");
    bag["tag"] = "Bag";
    Comp(bag, "Rigidbody", {{"useGravity", false}});
    Comp(bag, "SphereCollider", {{"radius", 0.2}});
    Comp(bag, "BagController");
    // One bag serves all four kinds, so tests cannot tell the kinds apart by their prefab.
    PreloadResourceData::ShootBagPrefab = PreloadResourceData::HeavenBagPrefab = PreloadResourceData::HellBagPrefab =
        PreloadResourceData::ShootRewardBagPrefab = MakePrefab(bag);
    Json effect = Obj("Effect");
    Comp(effect, "ParticleAutoRemove");
    PreloadResourceData::EatFoodEffectPrefab = PreloadResourceData::HitEffectPrefab = PreloadResourceData::LoveEmojiPrefab =
        PreloadResourceData::HateEmojiPrefab = PreloadResourceData::LoveFinishedEffectPrefab = MakePrefab(effect);
    // The cloth and pet tables are still read through the catalogue's own loaders; just the
    // prefabs are replaced.
    PreloadResourceData::LoadClothConfigData();
    PreloadResourceData::LoadPetConfigData();
}

void LevelTest::TearDown() {
    engine::Input::Reset();
    // The prefabs are held in statics, so they are dropped here, before the engine part of the
    // fixture is torn down.
    PreloadResourceData::ShootBagPrefab = PreloadResourceData::HeavenBagPrefab = PreloadResourceData::HellBagPrefab =
        PreloadResourceData::ShootRewardBagPrefab = nullptr;
    PreloadResourceData::EatFoodEffectPrefab = PreloadResourceData::HitEffectPrefab = PreloadResourceData::LoveEmojiPrefab =
        PreloadResourceData::HateEmojiPrefab = PreloadResourceData::LoveFinishedEffectPrefab = nullptr;
    PreloadResourceData::IsInit = false;
    EngineTest::TearDown();
}

Json LevelTest::Runner(bool player, float x) {
    Json r = Obj(player ? "Player" : "Npc", {x, 0, 0});
    Comp(r, "Rigidbody", {{"isKinematic", true}, {"useGravity", false}});
    // Two high and centred at 1, so the box stands on the ground and reaches from y = 0 to 2.
    Comp(r, "BoxCollider", {{"size", {0.8, 2, 0.8}}, {"center", {0, 1, 0}}});
    Comp(r, player ? "PlayerController" : "NpcController");
    Json model = Obj("Model");
    // Decided once, when the JSON is made; changing the level kind later does not swap the helper.
    Comp(model, GameLogic::IsWeightLevel() ? "BodyChangeHelper" : "FigureChangeHelper");
    for (int i = 1; i <= 14; ++i) {
        char n[3];
        std::snprintf(n, sizeof n, "%02d", i);
        Child(model, Obj(std::string("Role_Man") + n));
        Child(model, Obj(std::string("Role_Woman") + n));
    }
    Child(r, model);
    for (const char* name : {"HandPoint", "ProgressNode", "Car", "Bike", "PetPoint", "ShootOrigin", "RandomDir", "Rope"})
        Child(r, Obj(name, {0, 1, 0}));
    Json effects = Obj("EffectNode", {0, 2, 0});
    Child(effects, Obj("Hate"));
    Child(effects, Obj("Love"));
    Child(r, effects);
    if (player) {
        // A child of the runner, so the camera keeps its place 5 above and 8 behind while the
        // player moves.
        Json camera = Obj("MainCamera", {0, 5, -8});
        Comp(camera, "Camera");
        Child(r, camera);
        Child(r, Obj("NormalHeartChange", {0, 2, 0}));
        // The drag-aim arc: its control point, the hit marker and the dots.
        Json parabola = Obj("ParabolaNode", {0, 2, 0});
        Child(parabola, Obj("ParabolaControllerPoint", {0, 1.5f, 6}));
        Child(parabola, Obj("HitTarget"));
        Json dots = Obj("PointList");
        for (int i = 0; i < 6; ++i) Child(dots, Obj("Dot" + std::to_string(i)));
        Child(parabola, dots);
        Child(r, parabola);
        Child(r, Obj("ClickScreenShootPos", {0, 2, 0.5f}));
    }
    return r;
}

// The places follow from the length: for 30 the destination is at z = 30, the closing places at
// 33, the extend start at 35 and the closing camera at 26.
Json LevelTest::Course(float length) {
    Json objects = Json::array();
    Json logic = Obj("GameLogic");
    Comp(logic, "GameLogic");
    objects.push_back(logic);
    objects.push_back(Runner(true, 1.5f));
    objects.push_back(Runner(false, -1.5f));
    objects.push_back(Obj("DestinationPos", {0, 0, length}));
    objects.push_back(Obj("ExtendStartPoint", {0, 0, length + 5}));
    objects.push_back(Obj("PlayerOverPos", {1, 0, length + 3}));
    objects.push_back(Obj("NpcOverPos", {-1, 0, length + 3}));
    objects.push_back(Obj("OverCameraPos", {0, 4, length - 4}));
    objects.push_back(Obj("TimeLineRoot"));
    return objects;
}

engine::GameObject* LevelTest::Spawn(const Json& obj) { return engine::Content::InstantiateJson(obj, "test level"); }

void LevelTest::BuildCourse(float length, const std::vector<Json>& extra) {
    {
        // One scope, as a scene load has: every object exists before the first creation hook.
        engine::InstantiationScope scope;
        for (const Json& o : Course(length)) Spawn(o);
        for (const Json& o : extra) Spawn(o);
    }
    // Looked up after the scope has closed, when the creation hooks have run. An extra object
    // should not be named Player or Npc, since these lookups go by name.
    player = engine::GameObject::Find("Player")->GetComponent<PlayerController>();
    npc = engine::GameObject::Find("Npc")->GetComponent<NpcController>();
}

// The tag is also the object's name, so a test can look for a pickup with Find("Coin"). An empty
// type leaves a tagged trigger without a controller.
Json LevelTest::Pickup(const std::string& tag, const std::string& type, Json fields, engine::Vector3 pos) {
    Json p = Obj(tag, pos);
    p["tag"] = tag;
    Comp(p, "Rigidbody", {{"isKinematic", true}, {"useGravity", false}});
    Comp(p, "BoxCollider", {{"isTrigger", true}, {"size", {1, 2, 1}}, {"center", {0, 1, 0}}});
    if (!type.empty()) Comp(p, type, std::move(fields));
    Child(p, Obj("Model"));
    return p;
}

}  // namespace leveltest
