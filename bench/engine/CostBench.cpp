// Costs that must grow with the work a frame does, not with everything that exists: whole
// frames of many objects, animators, sound sources and timelines; physics steps with many
// touching pairs or many resting colliders; and the bulk destroys and kills a level makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Update does a single addition, so the frame times below mostly show what the engine spends on
// reaching each component rather than work inside it.
class Ticker : public Component {
public:
    float angle = 0;
    void Update() override { angle += 1.f; }
};

void BM_Frame10000ObjectsOneUpdatingComponentEach(benchmark::State& state) {
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, so each call builds its own objects and ends with Shutdown.
    for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Ticker>();
    // One frame runs before the loop, so first-frame work on new objects stays out of the measured
    // frames.
    Engine::Frame(1.f / 60.f);
    for (auto _ : state) Engine::Frame(1.f / 60.f);
    Engine::Shutdown();
}
BENCHMARK(BM_Frame10000ObjectsOneUpdatingComponentEach)->Unit(benchmark::kMicrosecond);

// Nothing in this benchmark sets Go, so the animators are measured with a transition to check but
// no request to take it.
const char* kController = R"({
  "parameters": [ { "name": "Go", "type": "Trigger" } ],
  "layers": [ { "defaultState": "Idle",
    "states": [ { "name": "Idle", "loop": true }, { "name": "Walk", "loop": true } ],
    "transitions": [ { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Go" } ] } ] } ] })";

void BM_Frame2000Animators(benchmark::State& state) {
    auto controller = AnimatorController::Parse(kController, "bench");
    // The controller is parsed once and handed to all 2,000 animators, so parsing is not
    // multiplied by their number.
    for (int i = 0; i < 2000; ++i) GameObject::Create("Model")->AddComponent<Animator>()->SetController(controller);
    Engine::Frame(1.f / 60.f);
    for (auto _ : state) Engine::Frame(1.f / 60.f);
    Engine::Shutdown();
}
BENCHMARK(BM_Frame2000Animators)->Unit(benchmark::kMicrosecond);

void BM_Frame2000SoundSources(benchmark::State& state) {
    // No clip is assigned and nothing is played, so this is the cost of sources that merely exist.
    for (int i = 0; i < 2000; ++i) GameObject::Create("Speaker")->AddComponent<AudioSource>();
    Engine::Frame(1.f / 60.f);
    for (auto _ : state) Engine::Frame(1.f / 60.f);
    Engine::Shutdown();
}
BENCHMARK(BM_Frame2000SoundSources)->Unit(benchmark::kMicrosecond);

void BM_Frame2000Directors(benchmark::State& state) {
    // The directors get no timeline and no play call, so they too are measured idle.
    for (int i = 0; i < 2000; ++i) GameObject::Create("Timeline")->AddComponent<PlayableDirector>();
    Engine::Frame(1.f / 60.f);
    for (auto _ : state) Engine::Frame(1.f / 60.f);
    Engine::Shutdown();
}
BENCHMARK(BM_Frame2000Directors)->Unit(benchmark::kMicrosecond);

// 2,000 kinematic spheres, each inside its own pickup trigger.
void BM_PhysicsStep2000TouchingPairs(benchmark::State& state) {
    for (int i = 0; i < 2000; ++i) {
        // Pairs stand on a grid of 50 columns by 40 rows, 4 units apart; i = 73 gives x = 92, z =
        // 4. Boxes 2 units wide leave gaps of 2, so a ball meets only its own box.
        const float x = static_cast<float>(i % 50) * 4.f, z = static_cast<float>(i / 50) * 4.f;
        auto* ground = GameObject::Create("Pickup");
        ground->transform()->SetPosition({x, 0, z});
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = {2, 1, 2};
        box->isTrigger = true;
        auto* ball = GameObject::Create("Ball");
        // A ball of radius 0.5 centred at 0.9 reaches down to 0.4, just under the top of its box
        // at 0.5. Raising the ball or shrinking the box by more than 0.1 would end the contact
        // being measured.
        ball->transform()->SetPosition({x, 0.9f, z});
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->isKinematic = true;
    }
    // The first step meets every pair as new. Nothing moves afterwards, so the timed steps see
    // pairs that stay in contact.
    Physics::Simulate(0.02f);
    for (auto _ : state) Physics::Simulate(0.02f);
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStep2000TouchingPairs)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep10000StaticColliders10MovingBodies(benchmark::State& state) {
    GameObject* level = GameObject::Create("Level");
    for (int i = 0; i < 10000; ++i) {
        auto* go = GameObject::Create("Wall");
        go->transform()->SetParent(level->transform(), false);
        // The walls form a 100 by 100 grid, 3 units apart, from 0 to 297 on both axes; i = 250
        // lands at x = 150, z = 6.
        go->transform()->SetPosition({static_cast<float>(i % 100) * 3.f, 0, static_cast<float>(i / 100) * 3.f});
        go->AddComponent<BoxCollider>();
    }
    std::vector<Transform*> runners;
    for (int i = 0; i < 10; ++i) {
        auto* go = GameObject::Create("Runner");
        // Runners start midway between wall columns (x = 1.5, 4.5, up to 28.5) and 5 units above
        // the walls' centres.
        go->transform()->SetPosition({static_cast<float>(i) * 3.f + 1.5f, 5, 0});
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        runners.push_back(go->transform());
    }
    Physics::Simulate(0.02f);
    for (auto _ : state) {
        for (Transform* t : runners) {
            Vector3 p = t->position();
            // Each iteration moves a runner 0.2 forward, and past 290 it returns to 0, so it stays
            // over the wall grid however many iterations run. These moves are timed together with
            // the step.
            p.z = p.z > 290 ? 0 : p.z + 0.2f;
            t->SetPosition(p);
        }
        Physics::Simulate(0.02f);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStep10000StaticColliders10MovingBodies)->Unit(benchmark::kMicrosecond);

void BM_MakeAndKill4000Tweens(benchmark::State& state) {
    std::vector<GameObject*> targets;
    for (int i = 0; i < 4000; ++i) targets.push_back(GameObject::Create("Tweened"));
    for (auto _ : state) {
        // The tweens last 10 seconds and the Update below passes no time, so none can finish by
        // itself: Kill has to find each one by its target, with thousands of others alive.
        for (GameObject* go : targets) tween::DOMove(go->transform(), {1, 2, 3}, 10.f);
        for (GameObject* go : targets) tween::TweenManager::Kill(go->transform());
        tween::TweenManager::Update(0.f, 0.f);  // the pass that drops killed tweens
    }
    Engine::Shutdown();
}
BENCHMARK(BM_MakeAndKill4000Tweens)->Unit(benchmark::kMillisecond);

class Patrol : public Component {
public:
    void Start() override { StartCoroutine(Walk()); }
    // The loop has no exit, so each routine is still suspended in its wait when its object is
    // destroyed, which is the case this benchmark needs.
    Routine Walk() {
        while (true) co_await WaitForSeconds{1.f};
    }
};

void BM_Destroy10000ObjectsWithRoutines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<GameObject*> objects;
        for (int i = 0; i < 10000; ++i) {
            objects.push_back(GameObject::Create("Walker"));
            objects.back()->AddComponent<Patrol>();
        }
        // Walk begins in Start, so the objects need a frame before the timed part; without it
        // there would be no waiting routines to tear down.
        Engine::Frame(1.f / 60.f);
        state.ResumeTiming();
        for (GameObject* go : objects) Object::Destroy(go);
        // Destroy is deferred to the end of a frame, so this frame belongs inside the timing: it
        // does the real teardown.
        Engine::Frame(1.f / 60.f);
    }
    Engine::Shutdown();
}
// The count is fixed because the library would otherwise choose it from timed work alone, ignoring
// the costly paused setup.
BENCHMARK(BM_Destroy10000ObjectsWithRoutines)->Unit(benchmark::kMillisecond)->Iterations(5);

// Taking 10,000 children off one parent one by one, then destroying 10,000 colliders.
void BM_Unparent10000ChildrenAndDestroy10000Colliders(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* parent = GameObject::Create("Parent");
        std::vector<GameObject*> kids;
        for (int i = 0; i < 10000; ++i) {
            kids.push_back(GameObject::Create("Kid"));
            kids.back()->transform()->SetParent(parent->transform(), false);
            kids.back()->transform()->SetPosition({static_cast<float>(i % 100) * 3.f, 0, static_cast<float>(i / 100) * 3.f});
            kids.back()->AddComponent<BoxCollider>();
        }
        // This step lets physics take in the new colliders before the clock restarts.
        Physics::Simulate(0.02f);
        state.ResumeTiming();
        // Kids leave in creation order. A parent that searched or shifted its whole child list for
        // each removal would show up here as time growing with the square of the count.
        for (GameObject* kid : kids) kid->transform()->SetParent(nullptr, false);
        // Only the collider components are destroyed, not the kids. The frame below carries out
        // the deferred destroys, and the step after it makes physics deal with the removals.
        for (GameObject* kid : kids) Object::Destroy(kid->GetComponent<BoxCollider>());
        Engine::Frame(1.f / 60.f);
        Physics::Simulate(0.02f);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_Unparent10000ChildrenAndDestroy10000Colliders)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
