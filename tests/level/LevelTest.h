#pragma once
// A small level built in the test: the blackboard reset, layers named, the catalogue's bag
// and effect templates made from JSON, and a course with both runners, the destination
// and the closing places. Pieces are added with Spawn before the first frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "tests/support/EngineTest.h"

class PlayerController;
class NpcController;

namespace leveltest {

// Layer numbers the level's code relies on (9 and 17 end the tutorial's aiming step).
constexpr int kBarrier = 8;
constexpr int kNoLogicBarrier = 9;
constexpr int kGlassWall = 11;
constexpr int kGuideTarget = 17;

engine::Json Obj(const std::string& name, engine::Vector3 pos = {0, 0, 0});
engine::Json& Comp(engine::Json& obj, const std::string& type, engine::Json fields = engine::Json::object());
engine::Json& Child(engine::Json& obj, engine::Json child);
std::shared_ptr<engine::Prefab> MakePrefab(engine::Json root);

class LevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A runner with the children the level looks up; love or weight helper by level kind.
    static engine::Json Runner(bool player, float x);
    // The course: GameLogic first, both runners, destination at z = length, closing places.
    engine::Json Course(float length);
    // Builds objects (in order) into the scene.
    engine::GameObject* Spawn(const engine::Json& obj);
    // The course and extra objects, built as one scene.
    void BuildCourse(float length = 30.f, const std::vector<engine::Json>& extra = {});

    // A trigger pickup or gear piece at a position.
    static engine::Json Pickup(const std::string& tag, const std::string& type, engine::Json fields, engine::Vector3 pos);

    PlayerController* player = nullptr;
    NpcController* npc = nullptr;
};

}  // namespace leveltest
