/*
 * Gives the physics tests their scene builders, a fixed-length frame loop and a recorder for
 * callbacks. A test places objects with Box and Ball, attaches ContactLog where it wants to
 * listen, runs Frames and then reads the log.
 */
#pragma once
// Shared set-up for the physics tests: one fixed step per frame, and a component that
// records every contact callback its object receives.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace physicstest {

// Entries keep their order of arrival and hold the other object's name as text, so they can be
// read after that object is destroyed.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;  // "enter:Other", "stay:Other", "exit:Other", "hit:Other", "left:Other"
    int Count(const std::string& e) const {
        int n = 0;
        // Each comparison adds 0 or 1; only a full match of prefix and name counts.
        for (auto& x : events) n += x == e;
        return n;
    }
    void OnTriggerEnter(engine::Collider& o) override { events.push_back("enter:" + o.gameObject()->name()); }
    void OnTriggerStay(engine::Collider& o) override { events.push_back("stay:" + o.gameObject()->name()); }
    void OnTriggerExit(engine::Collider& o) override { events.push_back("exit:" + o.gameObject()->name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        events.push_back("hit:" + c.gameObject->name());
        // Keeps the first contact's normal from the latest hit; a hit without contacts leaves the
        // previous value.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    }
    engine::Vector3 lastNormal{0, 0, 0};
    void OnCollisionExit(const engine::Collision& c) override { events.push_back("left:" + c.gameObject->name()); }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    // Adds no Rigidbody, so a box alone is fixed scenery and cannot set off triggers with other
    // boxes.
    engine::GameObject* Box(const std::string& name, const engine::Vector3& pos, const engine::Vector3& size, bool trigger = false,
                            int layer = 0) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }
    engine::GameObject* Ball(const std::string& name, const engine::Vector3& pos, float radius, bool kinematic) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        // Gravity starts off, so a ball floats until a test switches it on.
        rb->useGravity = false;
        return go;
    }
    void Frames(int n) { Step(n, kStep); }
};

}  // namespace physicstest
