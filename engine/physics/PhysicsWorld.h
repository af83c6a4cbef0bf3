#pragma once
// The Bullet world behind the physics components. Main thread only. Colliders and bodies
// register while enabled on active objects; each step (and each query) first brings the
// Bullet objects in line with the components (shape fields, trigger flags, layers, scale,
// poses), then steps, writes dynamic poses back and reports contacts.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/FrameHook.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    PhysicsWorld();
    ~PhysicsWorld();

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    // The nearest registered body on the object or its ancestors.
    Rigidbody* BodyFor(const GameObject* go) const;

    void Step(float dt);
    // Brings Bullet in line with the components; cheap when nothing changed.
    void Refresh();
    // Marks the collision filter as changed (the layer matrix was edited).
    void FilterChanged() { filterChanged_ = true; }

    struct Hit {
        Collider* collider;
        Vector3 point;
        Vector3 normal;
        float distance;
    };
    std::vector<Hit> RayAll(const Vector3& from, const Vector3& dir, float maxDistance, int mask, bool triggers);
    bool SphereSweep(const Vector3& from, float radius, const Vector3& dir, float maxDistance, int mask, bool triggers, Hit& out);
    std::vector<Collider*> Overlap(const Vector3& center, float radius, int mask, bool triggers);

    int colliderCount() const { return static_cast<int>(colliderIndex_.size()); }
    int bodyCount() const { return static_cast<int>(bodyIndex_.size()); }
    void SetGravity(const Vector3& g);

    struct ColliderEntry;
    struct BodyEntry;
    // What every Bullet object points back to.
    struct Proxy {
        ColliderEntry* collider = nullptr;  // standalone collider
        BodyEntry* body = nullptr;          // body with its solid colliders
        GameObject* owner = nullptr;
        const BodyEntry* ownerBody = nullptr;  // the body this belongs to, if any
        int layer = 0;
        bool trigger = false;
        bool hasBody = false;
        bool dynamic = false;
    };

    struct ColliderEntry {
        Collider* collider = nullptr;
        unsigned long seq = 0;
        ColliderShape shape;
        Vector3 scale{1, 1, 1};
        bool trigger = false;
        int layer = 0;
        BodyEntry* owningBody = nullptr;  // set for every collider on a body's object
        int child = -1;                   // index in the body's compound (solid parts)
        bool moved = false;               // under a transform that moved since the last refresh
        std::size_t slot = 0;             // index in colliders_
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object;  // standalone only
        Proxy proxy;
        Vector3 pos{0, 0, 0};
        Quaternion rot{1, 0, 0, 0};
        bool built = false;
    };

    struct BodyEntry {
        Rigidbody* rb = nullptr;
        unsigned long seq = 0;
        std::vector<ColliderEntry*> parts;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionShape> placeholder;
        std::unique_ptr<btRigidBody> body;
        Proxy proxy;
        float mass = 1;
        bool kinematic = false;
        int layer = 0;
        Vector3 pos{0, 0, 0};
        Quaternion rot{1, 0, 0, 0};
        bool dirty = true;
        bool moved = false;
    };

private:
    class Filter;
    class MovingWorld;
    class MovingIslands;
    struct PairKey {
        unsigned long a, b;  // collider sequences, a < b
        bool operator==(const PairKey&) const = default;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct PairState {
        PairKey key;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // on a's side: normals point toward a
    };

    // Rebuilds the collider when its fields, scale, body or layer changed.
    void CheckCollider(ColliderEntry& e, bool full, bool layersChanged);
    void RebuildCollider(ColliderEntry& e);
    void RebuildBody(BodyEntry& b);
    void RemoveFromWorld(ColliderEntry& e);
    void RemoveFromWorld(BodyEntry& b);
    void SyncPose(ColliderEntry& e);
    void SyncPose(BodyEntry& b);
    // Closes the slots of entries that went since the last look.
    void CompactEntries();
    // Lists a registered collider or body on its object and marks its transform, so that
    // CollectMoved finds it without looking at other components or at subtrees without any.
    void Track(Component* c, ColliderEntry* collider, BodyEntry* body);
    void Untrack(const Component* c);
    // The entries below every transform that moved since the last refresh, each once.
    void CollectMoved(std::vector<ColliderEntry*>& colliders, std::vector<BodyEntry*>& bodies);
    // Keeps a resting object out of the narrow phase until it moves or is rebuilt: Bullet
    // skips a pair whose two sides sleep and keeps its last contacts. Dynamic bodies keep
    // Bullet's own rule (they never sleep).
    void Wake(btCollisionObject* obj);
    void SleepWoken();
    // The objects that can move (bodies and the colliders they carry), in Bullet's order.
    void CollectMoving();
    // A fresh Bullet world once nothing is left in it, so a new scene steps exactly like the
    // same scene in a fresh process.
    void ResetIfEmpty();
    void CreateWorld();
    void PushBodyState(float dt);
    void WriteBack();
    void GatherContacts(std::vector<PairState>& out);
    void Dispatch(std::vector<PairState>& current);
    // Pairs of removed colliders leave pairs_ at the next step, in one pass.
    void DropStalePairs();
    ColliderEntry* EntryForPart(const btCollisionObject* obj, int childIndex) const;
    ColliderEntry* BySeq(unsigned long seq) const;
    // A component on the collider's object (or its body's) has a trigger or collision hook.
    bool Listens(const ColliderEntry* e, FrameHookBits hook) const;
    bool Passes(const Proxy* p, int mask, bool triggers) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<MovingWorld> world_;
    std::unique_ptr<Filter> filter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // in sequence order; null where one went
    // Side by side with colliders_ (same index): the fields a step compares, kept dense so
    // that comparing them costs one read of each collider. Null where a collider went.
    struct Watch {
        // The plain box, sphere and capsule kinds are compared field by field, without a
        // virtual call or a shape made for the purpose; any other kind through Shape().
        enum class Kind : unsigned char { Other, Box, Sphere, Capsule };
        Collider* collider;
        ColliderShape shape;
        bool trigger;
        Kind kind;
        static Watch Of(Collider* c, const ColliderShape& shape, bool trigger);
        bool Unchanged() const;
    };
    std::vector<Watch> watch_;
    bool newColliders_ = false;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;         // in sequence order
    std::size_t colliderHoles_ = 0;
    unsigned long seenLayerChanges_ = 0;
    std::size_t bodyHoles_ = 0;
    std::unordered_map<const Collider*, ColliderEntry*> colliderIndex_;
    std::unordered_map<unsigned long, ColliderEntry*> colliderBySeq_;
    std::unordered_map<const Rigidbody*, BodyEntry*> bodyIndex_;
    // The registered colliders and bodies of each object that has any, in the order of its
    // components (the order a walk over them would meet them).
    struct Tracked {
        const Component* component;
        ColliderEntry* collider;  // one of the two is set
        BodyEntry* body;
    };
    std::unordered_map<const GameObject*, std::vector<Tracked>> tracked_;
    std::vector<PairState> pairs_;  // touching pairs after the last step, sorted
    std::unordered_set<unsigned long> droppedSeqs_;     // colliders removed since the last step
    std::unordered_set<btCollisionObject*> woken_;      // resting objects awake until the step ends
    std::unordered_set<ColliderEntry*> carried_;        // standalone colliders that belong to a body
    std::vector<btCollisionObject*> moving_;
    std::vector<Transform*> walk_;  // CollectMoved's stack, kept for its buffer
    bool structureDirty_ = true;
    bool filterChanged_ = false;
    FrameHook hook_;
};

}  // namespace engine
