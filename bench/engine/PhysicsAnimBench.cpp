// Per-frame cost of the physics step, tweens and animators at the sizes a level reaches.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// 200 solid gears and walls, 100 pickup triggers along a course, 10 runners on kinematic
// bodies walking through them and 10 thrown bags on dynamic bodies.
struct Course {
    std::vector<Transform*> runners;
    std::vector<Rigidbody*> bags;

    Course() {
        for (int i = 0; i < 300; ++i) {
            auto* go = GameObject::Create(i < 200 ? "Gear" : "Pickup");
            // Ten columns run from x = -15 to 12, with rows 4 units apart. The 200 solid boxes
            // fill z = 0 to 76 and the triggers z = 80 to 116; i = 234 is a trigger at x = -3, z =
            // 92.
            float x = static_cast<float>(i % 10) * 3.f - 15.f;
            float z = static_cast<float>(i / 10) * 4.f;
            go->transform()->SetPosition({x, i < 200 ? 2.f : 0.5f, z});
            auto* box = go->AddComponent<BoxCollider>();
            box->size = {1, 1, 1};
            box->isTrigger = i >= 200;
        }
        for (int i = 0; i < 20; ++i) {
            auto* go = GameObject::Create(i < 10 ? "Runner" : "Bag");
            // Runners and bags use the same ten columns as the boxes. A runner spans heights 0 to
            // 1, so it passes beneath the solid boxes, which start at 1.5, and through the
            // triggers centred at 0.5.
            go->transform()->SetPosition({static_cast<float>(i % 10) * 3.f - 15.f, 0.5f, 0});
            go->AddComponent<SphereCollider>()->radius = i < 10 ? 0.5f : 0.2f;
            auto* rb = go->AddComponent<Rigidbody>();
            rb->useGravity = false;
            rb->isKinematic = i < 10;
            if (i < 10) runners.push_back(go->transform());
            else bags.push_back(rb);
        }
    }

    // Called once before each step or frame, so the course never runs out: a runner covers 0.2 per
    // call and goes back to z = 0 after passing 110, roughly 550 calls later.
    void Move() {
        for (Transform* t : runners) {
            Vector3 p = t->position();
            p.z = p.z > 110 ? 0 : p.z + 0.2f;
            t->SetPosition(p);
        }
        for (Rigidbody* rb : bags) {
            Vector3 p = rb->transform()->position();
            // A bag is touched only once it has left the course, forwards or by height. It then
            // restarts at z = 0 in its current x, with a fresh forward velocity; until then
            // physics alone moves it.
            if (p.z > 110 || p.y > 10 || p.y < -10) {
                rb->transform()->SetPosition({p.x, 1.f, 0});
                rb->SetVelocity({0, 0, 20});
            }
        }
    }
};

void MakeTweens(std::vector<GameObject*>& holders) {
    for (int i = 0; i < 1000; ++i) {
        // A new holder is made for every tenth tween, starting with i = 0, so back() always has an
        // element. That gives 100 objects with ten tweens each on one transform.
        if (i % 10 == 0) holders.push_back(GameObject::Create("Tweened"));
        // Endless loops keep the number of live tweens at 1,000 for any iteration count.
        tween::DOMove(holders.back()->transform(), {1, 2, 3}, 1000.f).SetLoops(-1, tween::LoopType::Yoyo);
    }
}

// Speed stays at its default of 1 because nothing here sets it, so the threshold of 5 is tested
// from Walk without being met, and Throw is not entered.
const char* kController = R"({
  "parameters": [ { "name": "ToWalk", "type": "Trigger" }, { "name": "ToIdle", "type": "Trigger" },
                  { "name": "Speed", "type": "Float", "default": 1 } ],
  "layers": [ { "defaultState": "Idle",
    "states": [ { "name": "Idle", "loop": true }, { "name": "Walk", "loop": true }, { "name": "Throw", "length": 0.4 } ],
    "transitions": [
      { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "ToWalk", "mode": "If" } ] },
      { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "ToIdle", "mode": "If" } ] },
      { "from": "Walk", "to": "Throw", "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 5 } ] },
      { "from": "Throw", "to": "Walk", "hasExitTime": true, "exitTime": 1 } ] } ] })";

std::vector<Animator*> MakeAnimators() {
    auto controller = AnimatorController::Parse(kController, "bench");
    std::vector<Animator*> out;
    for (int i = 0; i < 50; ++i) {
        auto* a = GameObject::Create("Model")->AddComponent<Animator>();
        a->SetController(controller);
        out.push_back(a);
    }
    return out;
}

void Poke(std::vector<Animator*>& animators, int frame) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
        // Each animator is triggered every 30 frames, staggered by index so that one or two of the
        // 50 fire per frame. Animator 5 gets ToWalk at frame 25, ToIdle at 55 and ToWalk again at
        // 85.
        if ((frame + static_cast<int>(i)) % 30 == 0) animators[i]->SetTrigger(frame % 60 < 30 ? "ToWalk" : "ToIdle");
    }
}

void BM_PhysicsStep300Colliders20Bodies(benchmark::State& state) {
    Course course;
    Engine::Frame(0.02f);
    for (auto _ : state) {
        course.Move();
        Physics::Simulate(0.02f);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsStep300Colliders20Bodies)->Unit(benchmark::kMicrosecond);

void BM_Tweens1000(benchmark::State& state) {
    std::vector<GameObject*> holders;
    MakeTweens(holders);
    // The first update is left out of the timing, so any start-up work of the tweens is not
    // counted.
    tween::TweenManager::Update(0.02f, 0.02f);
    for (auto _ : state) tween::TweenManager::Update(0.02f, 0.02f);
    // These tweens never complete, so they are killed explicitly while their target objects still
    // exist.
    tween::TweenManager::KillAll();
    Engine::Shutdown();
}
BENCHMARK(BM_Tweens1000)->Unit(benchmark::kMicrosecond);

void BM_Animators50(benchmark::State& state) {
    auto animators = MakeAnimators();
    int frame = 0;
    for (auto _ : state) {
        Poke(animators, ++frame);
        // Animators are advanced directly, without a whole frame, to keep other systems out of the
        // figure.
        Animator::UpdateAll(0.02f);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_Animators50)->Unit(benchmark::kMicrosecond);

// All three in whole frames with one fixed step each (the 0.15 ms budget).
void BM_PhysicsTweensAnimatorsFrame(benchmark::State& state) {
    Course course;
    std::vector<GameObject*> holders;
    MakeTweens(holders);
    auto animators = MakeAnimators();
    Engine::Frame(0.02f);
    int frame = 0;
    for (auto _ : state) {
        course.Move();
        Poke(animators, ++frame);
        Engine::Frame(0.02f);
    }
    tween::TweenManager::KillAll();
    Engine::Shutdown();
}
BENCHMARK(BM_PhysicsTweensAnimatorsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
