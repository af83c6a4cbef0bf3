/*
 * Mirrors the enabled colliders and rigid bodies into a Bullet world, steps it, and turns its
 * contacts into trigger and collision callbacks. A step runs Refresh, PushBodyState,
 * CollectMoving, Bullet's simulation, SleepWoken, WriteBack, GatherContacts and Dispatch, in that
 * order; queries call Refresh first so that they see current transforms. Solid colliders under a
 * body become parts of that body's shape, while triggers and colliders without a body get a
 * collision object of their own. Entries are kept sorted by creation sequence, with watch_ running
 * parallel to colliders_, and Bullet objects find their way back to them through the Proxy in
 * their user pointer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <unordered_set>
#include <cmath>
#include <cstdint>
#include <exception>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The quaternion type here takes w first, while Bullet takes it last. The same order makes
// Quaternion(1, 0, 0, 0) the identity in the queries below.
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Bullet rejects empty or inside-out sizes; keep every extent a little above zero.
float Positive(float v) { return std::max(std::fabs(v), 1e-4f); }

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const Vector3& scale) {
    const Vector3 a(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Bullet wants half extents: a size of 2 at scale 3 gives 2 * 3 * 0.5 = 3.
            return std::make_unique<btBoxShape>(btVector3(Positive(s.size.x * a.x * 0.5f), Positive(s.size.y * a.y * 0.5f),
                                                          Positive(s.size.z * a.z * 0.5f)));
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis scale decides its radius.
            return std::make_unique<btSphereShape>(Positive(s.radius * std::max({a.x, a.y, a.z})));
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float along = a[axis];
            float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
            float r = Positive(s.radius * across);
            // Bullet's height covers only the part between the caps. Height 2 and radius 0.5 at
            // scale 1 leave 2 - 1 = 1; a capsule shorter than its two caps gets 0 and becomes a
            // sphere.
            float cylinder = std::max(s.height * along - 2 * r, 0.f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::Mesh:
            // Gets the signed scale, unlike the shapes above: a negative scale has to mirror the
            // triangles.
            return MakeMeshShape(s, scale);
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Drag slows a body by drag x dt of its speed each step; Bullet applies (1 - damping)^dt,
// so convert.
float Damping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    // With drag 1 and dt 0.02, keep is 0.98 and the result 1 - 0.98^50, about 0.636; Bullet's (1 -
    // 0.636)^0.02 gives 0.98 again. A drag x dt of 1 or more gives damping 1, which stops the body
    // within the step.
    const float keep = std::max(1.f - drag * dt, 0.f);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

bool Near(const Vector3& a, const Vector3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-6f))); }
bool Near(const Quaternion& a, const Quaternion& b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f && std::fabs(a.z - b.z) <= 1e-6f &&
           std::fabs(a.w - b.w) <= 1e-6f;
}

// Changes whenever the transform or any ancestor changed or was re-parented: a cheap
// test before reading world poses.

bool AnyOverrides(const GameObject* go, FrameHookBits hook) {
    if (!go) return false;
    for (const auto& c : go->components()) {
        if (c->Overrides(hook)) return true;
    }
    return false;
}

template <class Hook>
void Deliver(GameObject* go, const char* what, Hook&& hook) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (auto& c : go->components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        try {
            hook(*c);
        } catch (const std::exception& e) {
            Debug::LogError(std::string(what) + " on " + go->name() + " threw: " + e.what());
        } catch (...) {
            Debug::LogError(std::string(what) + " on " + go->name() + " threw");
        }
    }
}
// A contact reaches the collider's object and, for a collider on a child, the object of
// the body it belongs to.
template <class Hook>
void DeliverTo(Collider* self, const Ref<Rigidbody>& body, const char* what, Hook&& hook) {
    GameObject* own = self->gameObject();
    Rigidbody* rb = body.get();
    // Taken before the first delivery, because a hook called there may destroy the body or its
    // object.
    Ref<GameObject> bodyRef(rb ? rb->gameObject() : nullptr);
    Deliver(own, what, hook);
    if (bodyRef && bodyRef.get() != own) Deliver(bodyRef.get(), what, hook);
}
}  // namespace

// Decides which pairs Bullet looks at: the layer matrix, and the rule that a trigger needs
// a rigid body on one side and a solid contact a dynamic body on one side.
class PhysicsWorld::Filter : public btOverlapFilterCallback {
public:
    // Pairs refused here never reach collision detection and so produce no contacts. Colliders on
    // one object, and parts or triggers of one body, do not meet each other. The layer matrix is
    // asked next, ahead of the body rules.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const Proxy*>(o0 ? o0->getUserPointer() : nullptr);
        auto* b = static_cast<const Proxy*>(o1 ? o1->getUserPointer() : nullptr);
        if (!a || !b) return false;
        if (a->owner == b->owner) return false;
        if (a->ownerBody && a->ownerBody == b->ownerBody) return false;
        if (Physics::GetIgnoreLayerCollision(a->layer, b->layer)) return false;
        // A trigger on a kinematic body therefore meets a resting solid collider, while a trigger
        // without a body meets only things that have one.
        if (a->trigger || b->trigger) return a->hasBody || b->hasBody;
        // The flag is set only for a non-kinematic body with at least one solid part, so two
        // kinematic bodies pass each other.
        return a->dynamic || b->dynamic;
    }
};

// Islands over the objects that can move only. Bullet's own manager walks every collision
// object twice a step; resting colliders keep the island tag -1 and companion -2 they get
// when made, which is what that walk would give them.
class PhysicsWorld::MovingIslands : public btSimulationIslandManager {
public:
    explicit MovingIslands(const std::vector<btCollisionObject*>& moving) : moving_(moving) {}
    // Numbers the movable dynamic objects 0, 1, 2 and so on, and sizes the union-find to that
    // count; the base's findUnions then joins those that touch. Kinematic objects get no number,
    // so they do not link two islands.
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* obj : moving_) {
            if (!obj->isStaticOrKinematicObject()) obj->setIslandTag(index++);
            obj->setCompanionId(-1);
            obj->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    // Walks the same list with the same test as updateActivationState, so index meets each object
    // under the number it got there. The list must not change between the two calls.
    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* obj : moving_) {
            if (!obj->isStaticOrKinematicObject()) {
                obj->setIslandTag(getUnionFind().find(index));
                // Bullet later uses this field to look the object up in its own array. It must be
                // the position in the world, not the position in moving_.
                getUnionFind().getElement(index).m_sz = obj->getWorldArrayIndex();
                obj->setCompanionId(-1);
                ++index;
            } else {
                obj->setIslandTag(-1);
                obj->setCompanionId(-2);
            }
        }
    }

private:
    const std::vector<btCollisionObject*>& moving_;
};

// A Bullet world whose per-step walks (bounds, kinematic velocities, islands) visit the
// objects that can move, in the order Bullet keeps them, so that a step with thousands of
// resting colliders costs what moves. Resting colliders sleep; their bounds are updated
// where their transform moved.
class PhysicsWorld::MovingWorld : public btDiscreteDynamicsWorld {
public:
    MovingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, const std::vector<btCollisionObject*>& moving)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), moving_(moving) {
        // The base allocated its own manager this way and frees whatever it holds the same way.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        void* mem = btAlignedAlloc(sizeof(MovingIslands), 16);
        m_islandManager = new (mem) MovingIslands(moving);
    }
    void updateAabbs() override {
        for (btCollisionObject* obj : moving_) {
            // Sleeping objects keep their old bounds here. That is enough because SyncPose updates
            // the bounds itself whenever it moves something.
            if (obj->isActive()) updateSingleAabb(obj);
        }
    }
    void saveKinematicState(btScalar dt) override {
        for (btCollisionObject* obj : moving_) {
            btRigidBody* body = btRigidBody::upcast(obj);
            // Triggers carried by a body are in the list too, but they are plain collision
            // objects, for which upcast gives null.
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
        }
    }

private:
    const std::vector<btCollisionObject*>& moving_;
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may still unregister while statics go away at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : hook_(FrameOrder::Physics, [this] { Step(Time::fixedDeltaTime()); }) {
    CreateWorld();
}

// Builds an empty Bullet world, replacing the current one. The old world goes first because it
// holds plain pointers to the solver, broadphase, dispatcher and configuration, which are then
// released in turn. No entry may still own an object in the old world when this runs; ResetIfEmpty
// ensures that by waiting until nothing is registered.
void PhysicsWorld::CreateWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // These sets hold plain pointers to objects and entries of the previous world.
    moving_.clear();
    woken_.clear();
    carried_.clear();
    world_ = std::make_unique<MovingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), moving_);
    filter_ = std::make_unique<Filter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // A new world starts with Bullet's own gravity, so the setting has to be applied again after
    // each rebuild.
    world_->setGravity(ToBt(Physics::gravity()));
    // Otherwise Bullet would recompute the bounds of sleeping objects as well, which MovingWorld
    // exists to avoid.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        if (b) RemoveFromWorld(*b);
    }
    for (auto& c : colliders_) {
        if (c) RemoveFromWorld(*c);
    }
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_) {
        if (b->body && b->rb->useGravity && !b->kinematic) b->body->setGravity(ToBt(g));
    }
}

// --- registration ---

Rigidbody* PhysicsWorld::BodyFor(const GameObject* go) const {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->marksHere() == 0) continue;  // no registered collider or body on this object
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && bodyIndex_.count(rb)) return rb;
    }
    return nullptr;
}

void PhysicsWorld::Register(Collider* c) {
    if (colliderIndex_.count(c)) return;
    hook_.Ensure();
    Transform::TrackMoves(true);
    // Holes must be closed before the search below, which reads the sequence of every entry it
    // lands on.
    CompactEntries();
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->seq = c->sequence();
    ColliderEntry* raw = e.get();
    auto pos = std::lower_bound(colliders_.begin(), colliders_.end(), e->seq,
                                [](const std::unique_ptr<ColliderEntry>& x, unsigned long s) { return x->seq < s; });
    // Asked before the insertion changes one of the sizes. If the two lists already differ, watch_
    // is left alone and Refresh rebuilds it whole.
    const bool watched = watch_.size() == colliders_.size();
    pos = colliders_.insert(pos, std::move(e));
    // Mostly an append; a collider enabled again goes back to its place in creation order.
    for (auto it = pos; it != colliders_.end(); ++it) (*it)->slot = static_cast<std::size_t>(it - colliders_.begin());
    if (watched) watch_.insert(watch_.begin() + static_cast<std::ptrdiff_t>(raw->slot), Watch::Of(c, raw->shape, raw->trigger));
    // A new entry still holds a default shape, which can equal the fields of an untouched box
    // collider, so comparing watched fields could miss it. This flag sends the next refresh over
    // every entry, where the unbuilt one is found.
    newColliders_ = true;
    colliderIndex_[c] = raw;
    colliderBySeq_[raw->seq] = raw;
    Track(c, raw, nullptr);
}

// Files a registered component under its object, so that CollectMoved can get from a moved
// transform to its entries, and marks the transform. The marks let BodyFor and CollectMoved skip
// objects and whole subtrees without physics; Untrack takes back exactly the one added here.
void PhysicsWorld::Track(Component* c, ColliderEntry* collider, BodyEntry* body) {
    GameObject* go = c->gameObject();
    std::vector<Tracked>& list = tracked_[go];
    list.push_back(Tracked{c, collider, body});
    if (list.size() > 1) {
        // Components keep their relative order for good, so sorting once here is enough.
        std::vector<Tracked> ordered;
        ordered.reserve(list.size());
        for (const auto& comp : go->components()) {
            for (const Tracked& t : list) {
                if (t.component == comp.get()) ordered.push_back(t);
            }
        }
        // If a component was not found among the object's components, the list stays in
        // registration order, so that no entry is lost.
        if (ordered.size() == list.size()) list = std::move(ordered);
    }
    go->transform()->AddMarks(1);
}

void PhysicsWorld::Untrack(const Component* c) {
    const GameObject* go = c->gameObject();
    auto it = tracked_.find(go);
    // Leaving early here and below also skips the mark, which keeps the counts balanced for a
    // component that was not tracked.
    if (it == tracked_.end()) return;
    std::vector<Tracked>& list = it->second;
    auto at = std::find_if(list.begin(), list.end(), [c](const Tracked& t) { return t.component == c; });
    if (at == list.end()) return;
    list.erase(at);
    if (list.empty()) tracked_.erase(it);
    go->transform()->AddMarks(-1);
}

// Takes a collider out at once, its shape and Bullet object included. It also runs from the
// collider's destructor, when Shape() is pure virtual again, so nothing on this path may call it.
// A collider that is not registered is ignored.
void PhysicsWorld::Unregister(Collider* c) {
    auto it = colliderIndex_.find(c);
    if (it == colliderIndex_.end()) return;
    ColliderEntry* e = it->second;
    // The body's compound holds this collider's shape: take the body out before the shape goes.
    if (e->owningBody) RemoveFromWorld(*e->owningBody);
    RemoveFromWorld(*e);
    // The pairs of the last step still name this collider. Noting its number lets DropStalePairs
    // remove them without an exit call. The number survives a disable and enable, so without this
    // a collider enabled again before the next step would be reported as staying instead of
    // entering.
    if (!pairs_.empty()) droppedSeqs_.insert(e->seq);
    Untrack(c);
    colliderBySeq_.erase(e->seq);
    colliderIndex_.erase(it);
    // The entry goes now; its slot closes at the next refresh (constant time here).
    if (e->slot < colliders_.size() && colliders_[e->slot].get() == e) {
        colliders_[e->slot].reset();
        ++colliderHoles_;
    }
    // The watch entry is cleared along with the slot, and both are closed together by
    // CompactEntries.
    if (e->slot < watch_.size() && watch_[e->slot].collider == c) watch_[e->slot].collider = nullptr;
    ResetIfEmpty();
}

// Once the last collider and body are gone, this drops all remaining state, stops the tracking of
// moved transforms and starts over with a fresh Bullet world. It can run from inside a callback
// during Dispatch, which is why Dispatch works through its own list of events and not through
// pairs_.
void PhysicsWorld::ResetIfEmpty() {
    if (!colliderIndex_.empty() || !bodyIndex_.empty()) return;
    colliders_.clear();
    watch_.clear();
    bodies_.clear();
    colliderHoles_ = bodyHoles_ = 0;
    pairs_.clear();
    droppedSeqs_.clear();
    tracked_.clear();
    Transform::TrackMoves(false);
    CreateWorld();
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (bodyIndex_.count(rb)) return;
    hook_.Ensure();
    Transform::TrackMoves(true);
    CompactEntries();
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    b->seq = rb->sequence();
    BodyEntry* raw = b.get();
    auto pos = std::lower_bound(bodies_.begin(), bodies_.end(), b->seq,
                                [](const std::unique_ptr<BodyEntry>& x, unsigned long s) { return x->seq < s; });
    bodies_.insert(pos, std::move(b));
    bodyIndex_[rb] = raw;
    Track(rb, nullptr, raw);
    // Makes the next refresh look at every collider again: those on this object or below it may
    // now belong to this body.
    structureDirty_ = true;
}

// Takes a body out and sets its colliders free. They stay registered, and the full refresh
// requested here gives each one the next body above it or an object of its own.
void PhysicsWorld::Unregister(Rigidbody* rb) {
    auto it = bodyIndex_.find(rb);
    if (it == bodyIndex_.end()) return;
    BodyEntry* b = it->second;
    RemoveFromWorld(*b);
    for (auto& c : colliders_) {
        if (c && c->owningBody == b) {
            RemoveFromWorld(*c);  // its triggers too; all come back without the body at the next refresh
            // The entry is destroyed below, so no collider may keep pointing at it; CheckCollider
            // would follow the pointer.
            c->owningBody = nullptr;
        }
    }
    bodyIndex_.erase(it);
    Untrack(rb);
    bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [b](auto& x) { return x.get() == b; }));
    structureDirty_ = true;
    ResetIfEmpty();
}

// Undoes what RebuildCollider made, while the entry itself stays registered. The object leaves the
// world before it is freed, and it is freed before the shape it points to. For a solid part there
// is no object, and only the shape and its place in the body are forgotten.
void PhysicsWorld::RemoveFromWorld(ColliderEntry& e) {
    if (e.object) {
        woken_.erase(e.object.get());
        world_->removeCollisionObject(e.object.get());
    }
    carried_.erase(&e);
    e.object.reset();
    e.btShape.reset();
    e.child = -1;
    e.built = false;
}

void PhysicsWorld::RemoveFromWorld(BodyEntry& b) {
    if (b.body) {
        woken_.erase(b.body.get());
        world_->removeRigidBody(b.body.get());
    }
    b.body.reset();
    b.compound.reset();
    b.placeholder.reset();
    // The parts' shapes are freed only after the body and the compound that point to them. The
    // parts keep their owningBody, by which RebuildBody collects them again; dirty makes the next
    // refresh do so.
    for (ColliderEntry* p : b.parts) {
        p->btShape.reset();
        p->child = -1;
        p->built = false;
    }
    b.parts.clear();
    b.dirty = true;
}

void PhysicsWorld::DropStalePairs() {
    if (droppedSeqs_.empty()) return;
    // Removing pairs keeps the others in key order, which the merge in Dispatch depends on.
    std::erase_if(pairs_, [this](const PairState& p) { return droppedSeqs_.count(p.key.a) || droppedSeqs_.count(p.key.b); });
    droppedSeqs_.clear();
}

// Makes a resting object take part in the next step: Bullet skips a pair in which both sides
// sleep, and updateAabbs skips sleeping objects. The object is remembered so that SleepWoken can
// put it back to rest after the step. Dynamic bodies are not passed here, as their deactivation is
// switched off when they are built.
void PhysicsWorld::Wake(btCollisionObject* obj) {
    obj->forceActivationState(ACTIVE_TAG);
    obj->setDeactivationTime(0);
    woken_.insert(obj);
}

void PhysicsWorld::SleepWoken() {
    for (btCollisionObject* obj : woken_) obj->forceActivationState(ISLAND_SLEEPING);
    woken_.clear();
}

// Gathers what the per-step walks visit: all bodies, kinematic ones included, and the triggers
// that belong to a body. Colliders without a body are left out, which is where the saving comes
// from. The pointers are good for one step only, so Step clears the list right after the
// simulation.
void PhysicsWorld::CollectMoving() {
    moving_.clear();
    for (auto& up : bodies_) {
        if (up && up->body) moving_.push_back(up->body.get());
    }
    for (ColliderEntry* e : carried_) moving_.push_back(e->object.get());
    // Bullet's own order, so that islands and contacts come out as if its full walk had been made.
    std::sort(moving_.begin(), moving_.end(),
              [](const btCollisionObject* x, const btCollisionObject* y) { return x->getWorldArrayIndex() < y->getWorldArrayIndex(); });
}

// --- keeping Bullet in line with the components ---

void PhysicsWorld::CompactEntries() {
    if (colliderHoles_ > 0) {
        // The watch list closes the same holes, so it stays side by side with the entries.
        const bool watched = watch_.size() == colliders_.size();
        std::size_t out = 0;
        // Entries slide down over the holes in order, so the list stays sorted. With A, a hole and
        // C, C moves from 2 to 1, its slot becomes 1 and the size ends at 2.
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            if (!colliders_[i]) continue;
            if (out != i) {
                colliders_[out] = std::move(colliders_[i]);
                colliders_[out]->slot = out;
                if (watched) watch_[out] = watch_[i];
            }
            ++out;
        }
        colliders_.resize(out);
        if (watched) watch_.resize(out);
        else watch_.clear();
        colliderHoles_ = 0;
    }
    if (bodyHoles_ > 0) {
        std::erase_if(bodies_, [](const std::unique_ptr<BodyEntry>& b) { return !b; });
        bodyHoles_ = 0;
    }
}

// Fills the two lists with the entries whose world pose may have changed and sets their moved
// flag. The flag keeps an entry from being listed twice; Refresh clears it when it is done.
void PhysicsWorld::CollectMoved(std::vector<ColliderEntry*>& colliders, std::vector<BodyEntry*>& bodies) {
    // Only the moved transforms with a collider or body at or below them are walked, and
    // each walk enters only the subtrees that hold some; nothing else in the scene is read.
    std::vector<Transform*>& stack = walk_;
    for (Transform* top : Transform::movedList()) {
        if (!top || top->marksBelow() == 0) continue;
        // A moved ancestor's walk covers this one.
        bool covered = false;
        // Under a moved parent with a moved child only the parent's walk runs, and it reaches the
        // child anyway.
        for (const Transform* p = top->parent(); p && !covered; p = p->parent()) covered = p->moveListed();
        if (covered) continue;
        stack.assign(1, top);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->marksHere() > 0) {
                auto found = tracked_.find(t->gameObject());
                if (found != tracked_.end()) {
                    for (const Tracked& entry : found->second) {
                        if (entry.collider && !entry.collider->moved) {
                            entry.collider->moved = true;
                            colliders.push_back(entry.collider);
                        } else if (entry.body && !entry.body->moved) {
                            entry.body->moved = true;
                            bodies.push_back(entry.body);
                        }
                    }
                }
            }
            for (Transform* child : t->children()) {
                if (child->marksBelow() > 0) stack.push_back(child);
            }
        }
    }
    // Each move is handed out once, so the caller has to act on both lists within the same
    // refresh.
    Transform::ClearMoved();
}

// Compares one collider with the state it was last built from and rebuilds it if anything differs.
// The costly reads, scale and owning body, are made only when something could have changed them;
// otherwise the stored values stand in and compare equal.
void PhysicsWorld::CheckCollider(ColliderEntry& e, bool full, bool layersChanged) {
    Collider* c = e.collider;
    BodyEntry* body = e.owningBody;
    Vector3 scale = e.scale;
    const bool reread = full || e.moved || !e.built;
    if (reread) {
        scale = c->transform()->lossyScale();
        // A move under (or out from under) a body changes which body this belongs to.
        Rigidbody* rb = BodyFor(c->gameObject());
        // The lookup cannot fail, since BodyFor returns only bodies found in bodyIndex_.
        body = rb ? bodyIndex_.at(rb) : nullptr;
    }
    const bool trigger = c->isTrigger;
    // Layers change through one setter, which counts: most steps skip reading them.
    const int layer = layersChanged || !e.built ? c->gameObject()->layer() : e.layer;
    const bool changed = !e.built || body != e.owningBody || trigger != e.trigger || layer != e.layer || filterChanged_ ||
                         (reread && !Near(scale, e.scale)) || !(c->Shape() == e.shape);
    if (!changed) return;
    // Both the old and the new body need a rebuild when a collider changes hands. The old one also
    // has to leave the world first, because its shape may contain this collider's shape; removing
    // it marks it dirty.
    if (e.owningBody) RemoveFromWorld(*e.owningBody);
    if (body) body->dirty = true;
    RemoveFromWorld(e);
    e.owningBody = body;
    e.shape = c->Shape();
    e.scale = scale;
    e.trigger = trigger;
    e.layer = layer;
    RebuildCollider(e);  // reads the pose too
    // Without this the next scan would compare with the old fields and rebuild the collider at
    // every refresh.
    watch_[e.slot] = Watch::Of(c, e.shape, e.trigger);
}

PhysicsWorld::Watch PhysicsWorld::Watch::Of(Collider* c, const ColliderShape& shape, bool trigger) {
    Kind kind = Kind::Other;
    // The exact type is tested, not a cast: a class derived from BoxCollider may override Shape(),
    // so it falls under Other and is compared through the virtual call.
    const std::type_info& type = typeid(*c);
    if (type == typeid(BoxCollider)) kind = Kind::Box;
    else if (type == typeid(SphereCollider)) kind = Kind::Sphere;
    else if (type == typeid(CapsuleCollider)) kind = Kind::Capsule;
    return Watch{c, shape, trigger, kind};
}

// Whether the collider still has the fields it was built from (as Shape() == shape). The
// kept shape of a plain kind came from that collider's Shape(), whose other fields are
// constants: the fields game code writes decide.
bool PhysicsWorld::Watch::Unchanged() const {
    using ShapeKind = ColliderShape::Kind;
    if (collider->isTrigger != trigger) return false;
    switch (kind) {
        case Kind::Box: {
            const auto* box = static_cast<const BoxCollider*>(collider);
            return shape.kind == ShapeKind::Box && box->center == shape.center && box->size == shape.size;
        }
        case Kind::Sphere: {
            const auto* sphere = static_cast<const SphereCollider*>(collider);
            return shape.kind == ShapeKind::Sphere && sphere->center == shape.center && sphere->radius == shape.radius;
        }
        case Kind::Capsule: {
            const auto* capsule = static_cast<const CapsuleCollider*>(collider);
            return shape.kind == ShapeKind::Capsule && capsule->center == shape.center && capsule->radius == shape.radius &&
                   capsule->height == shape.height && capsule->direction == shape.direction;
        }
        case Kind::Other: break;
    }
    // For a mesh collider this compares the mesh pointer and its revision.
    return collider->Shape() == shape;
}

// Brings Bullet in line with the components; every step and query that goes ahead starts here.
// Colliders are checked before bodies, because a changed collider marks its body dirty and the
// body loop then rebuilds it from the current parts. Poses come last, for objects that moved
// without being rebuilt. When nothing changed, the work left is the scan over the watched fields
// and one look at each body.
void PhysicsWorld::Refresh() {
    CompactEntries();
    if (watch_.size() != colliders_.size()) {
        watch_.clear();
        // Relies on CompactEntries having run: there are no empty slots left to read through.
        for (auto& up : colliders_) watch_.push_back(Watch::Of(up->collider, up->shape, up->trigger));
    }
    // Everything is looked at after a change of the rules, of which bodies exist or of a
    // layer, and after a collider came; otherwise parents, bodies and poses only where a
    // transform moved.
    const bool full = structureDirty_ || filterChanged_;
    const bool layersChanged = full || GameObject::layerChanges() != seenLayerChanges_;
    seenLayerChanges_ = GameObject::layerChanges();
    const bool everyEntry = layersChanged || newColliders_;
    newColliders_ = false;
    std::vector<ColliderEntry*> movedColliders;
    std::vector<BodyEntry*> movedBodies;
    // A full pass reads every pose anyway, so the list of moves is simply dropped.
    if (full) Transform::ClearMoved();
    else CollectMoved(movedColliders, movedBodies);

    if (everyEntry) {
        // In a pass that is not full, the moved flags set by CollectMoved tell CheckCollider whose
        // scale and body to read again.
        for (auto& up : colliders_) CheckCollider(*up, full, layersChanged);
    } else {
        // Moved entries come first; each one rebuilt here also renews its watch entry, so the scan
        // below finds it unchanged.
        for (ColliderEntry* e : movedColliders) CheckCollider(*e, false, false);
        // Shape fields and the trigger flag are plain members that game code writes: their
        // copies sit side by side, so this look costs one read of each collider's fields.
        // The colliders themselves lie anywhere in memory but are known in advance: the one
        // a few entries on is asked for while this one is compared.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < watch_.size(); ++i) {
            if (i + kAhead < watch_.size()) {
                const char* fields = reinterpret_cast<const char*>(&watch_[i + kAhead].collider->isTrigger);
                // Only a hint to the processor: it changes the speed of the loop and not its
                // result.
                __builtin_prefetch(fields);
                __builtin_prefetch(fields + 40);  // a box's size, past the shared fields
            }
            if (!watch_[i].Unchanged()) CheckCollider(*colliders_[i], false, false);
        }
    }
    for (auto& up : bodies_) {
        BodyEntry& b = *up;
        Rigidbody* rb = b.rb;
        // A changed mass, kinematic flag or layer means a new Bullet body, since mass, inertia and
        // flags are set up while it is built.
        const bool changed = b.dirty || !b.body || rb->isKinematic != b.kinematic || rb->mass != b.mass ||
                             rb->gameObject()->layer() != b.layer || filterChanged_;
        if (changed) RebuildBody(b);  // reads the pose too
    }
    filterChanged_ = false;
    structureDirty_ = false;
    if (full) {
        for (auto& up : colliders_) SyncPose(*up);
        for (auto& up : bodies_) SyncPose(*up);
    } else {
        for (ColliderEntry* e : movedColliders) SyncPose(*e);
        for (BodyEntry* b : movedBodies) SyncPose(*b);
    }
    for (ColliderEntry* e : movedColliders) e->moved = false;
    for (BodyEntry* b : movedBodies) b->moved = false;
}

// Makes the Bullet side of one collider from the fields CheckCollider has just stored. The proxy
// is filled first because the filter reads it as soon as the object is added to the world. It
// lives in the entry, whose address stays the same when the lists are compacted.
void PhysicsWorld::RebuildCollider(ColliderEntry& e) {
    GameObject* go = e.collider->gameObject();
    e.proxy = Proxy{};
    e.proxy.owner = go;
    e.proxy.ownerBody = e.owningBody;
    e.proxy.layer = e.layer;
    e.proxy.trigger = e.trigger;
    if (e.owningBody && !e.trigger) {
        // A solid part: the body builds it into its compound.
        e.built = true;
        return;
    }
    e.proxy.collider = &e;
    e.proxy.hasBody = e.owningBody != nullptr;
    e.btShape = MakeShape(e.shape, e.scale);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.btShape.get());
    int flags = e.object->getCollisionFlags();
    // A trigger under a body moves with it and so is kinematic; a collider without a body is
    // static.
    flags |= e.owningBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    // As the island walk would leave a collider that cannot move.
    e.object->setIslandTag(-1);
    e.object->setCompanionId(-2);
    e.object->setUserPointer(&e.proxy);
    Transform* t = e.collider->transform();
    e.pos = t->position();
    e.rot = t->rotation();
    // The centre is scaled and turned with the object. At position (10, 0, 0), a centre of (1, 0,
    // 0) at scale 2, turned 90 degrees about z, lands at (10, 2, 0). The entry keeps the
    // transform's own pose, which is what SyncPose compares with.
    e.object->setWorldTransform(Pose(e.pos + e.rot * (e.shape.center * e.scale), e.rot));
    world_->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Awake for the next step, so that it meets what already rests against it.
    Wake(e.object.get());
    // Carried triggers join the moving list of each step, as they follow a body.
    if (e.owningBody) carried_.insert(&e);
    e.built = true;
}

// Builds a body anew from its component and the solid colliders that belong to it. The colliders
// must have been checked before, since their owningBody, shape and scale are taken as they stand.
// Triggers are left out, as they keep objects of their own.
void PhysicsWorld::RebuildBody(BodyEntry& b) {
    Rigidbody* rb = b.rb;
    if (b.body) world_->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    for (ColliderEntry* p : b.parts) {
        p->btShape.reset();
        p->child = -1;
    }
    b.parts.clear();

    // Collected in creation order; a part's place in this list becomes its child number in the
    // compound.
    for (auto& up : colliders_) {
        if (up && up->owningBody == &b && !up->trigger) b.parts.push_back(up.get());
    }
    b.kinematic = rb->isKinematic;
    b.mass = rb->mass;
    b.layer = rb->gameObject()->layer();
    b.proxy = Proxy{};
    b.proxy.body = &b;
    b.proxy.owner = rb->gameObject();
    b.proxy.ownerBody = &b;
    b.proxy.layer = b.layer;
    b.proxy.hasBody = true;
    b.proxy.dynamic = !b.kinematic && !b.parts.empty();

    btCollisionShape* shape = nullptr;
    // The part must sit on the body's own object with no centre offset, because a body without a
    // compound has nowhere to store one.
    const bool single = b.parts.size() == 1 && b.parts.front()->collider->transform() == rb->transform() &&
                        b.parts.front()->shape.center == Vector3(0, 0, 0);
    if (b.parts.empty()) {
        // Moves under gravity but touches nothing (the filter skips bodies without parts).
        b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    } else if (single) {
        // One part at the body's own pose: its shape is the body's, and Bullet can use its
        // pairwise algorithms (sphere against box) instead of a compound's.
        ColliderEntry* p = b.parts.front();
        p->btShape = MakeShape(p->shape, p->scale);
        p->child = 0;
        p->built = true;
        shape = p->btShape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        const btTransform bodyPose = Pose(rb->transform()->position(), rb->transform()->rotation());
        for (ColliderEntry* p : b.parts) {
            p->btShape = MakeShape(p->shape, p->scale);
            p->child = b.compound->getNumChildShapes();
            p->built = true;
            // Parts on child objects keep the offset they have now.
            Transform* pt = p->collider->transform();
            const Quaternion q = pt->rotation();
            const btTransform partPose = Pose(pt->position() + q * (p->shape.center * p->scale), q);
            // Stored relative to the body: with the body at x = 5 and a part at x = 7, both
            // unrotated, the child sits at x = 2 and follows the body from there.
            b.compound->addChildShape(bodyPose.inverse() * partPose, p->btShape.get());
        }
        shape = b.compound.get();
    }
    // Bullet takes a mass of 0 as immovable, which suits a kinematic body; a dynamic one is kept
    // just above it.
    const float mass = b.kinematic ? 0.f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // The placeholder gets the inertia of a solid sphere, 0.4 * m * r * r, with r = 0.01. It
        // is never zero, so torques still turn a body that has no parts.
        if (b.compound || single) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass * 1e-4f);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    Transform* t = rb->transform();
    b.pos = t->position();
    b.rot = t->rotation();
    b.body->setWorldTransform(Pose(b.pos, b.rot));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (b.kinematic) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Dynamic bodies never sleep; kinematic ones rest like colliders until they move.
    if (!b.kinematic) b.body->setActivationState(DISABLE_DEACTIVATION);
    b.body->setUserPointer(&b.proxy);
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.kinematic) Wake(b.body.get());
    b.dirty = false;
}

void PhysicsWorld::SyncPose(ColliderEntry& e) {
    // Solid parts have no object of their own: they move with their body and keep the offset it
    // was built with.
    if (!e.object) return;
    Transform* t = e.collider->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    // The pose is compared with the last one sent, so an entry that was listed without really
    // moving is not woken.
    if (Near(p, e.pos) && Near(q, e.rot)) return;
    e.pos = p;
    e.rot = q;
    e.object->setWorldTransform(Pose(p + q * (e.shape.center * e.scale), q));
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    world_->updateSingleAabb(e.object.get());
    Wake(e.object.get());
}

void PhysicsWorld::SyncPose(BodyEntry& b) {
    if (!b.body) return;
    Transform* t = b.rb->transform();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (Near(p, b.pos) && Near(q, b.rot)) return;
    // Kinematic bodies follow their transform; a dynamic one moved by game code is teleported.
    b.pos = p;
    b.rot = q;
    b.body->setWorldTransform(Pose(p, q));
    // Both poses are set to the same value, so the jump is not taken for motion between two steps.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    world_->updateSingleAabb(b.body.get());
    if (b.kinematic) Wake(b.body.get());
}

// Hands the settings, velocities and collected forces of the dynamic bodies to Bullet just before
// a step. All of them are sent each time, so a plain write to drag, constraints or useGravity
// counts from the next step without a rebuild.
void PhysicsWorld::PushBodyState(float dt) {
    const btVector3 g = ToBt(Physics::gravity());
    for (auto& up : bodies_) {
        BodyEntry& b = *up;
        Rigidbody* rb = b.rb;
        if (!b.body) continue;
        if (b.kinematic) {
            // Forces collected while a body is kinematic are discarded; kept, they would all act
            // at once when it turns dynamic.
            rb->ClearPending();
            continue;
        }
        const int c = rb->constraints;
        // Bits 2, 4 and 8 lock movement along x, y and z, and 16, 32 and 64 lock rotation about
        // them. With constraints 66 the linear factor is (0, 1, 1) and the angular factor (1, 1,
        // 0).
        b.body->setLinearFactor(btVector3(c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f, c & 8 ? 0.f : 1.f));
        b.body->setAngularFactor(btVector3(c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f, c & 64 ? 0.f : 1.f));
        b.body->setGravity(rb->useGravity ? g : btVector3(0, 0, 0));
        b.body->setDamping(Damping(rb->drag, dt), Damping(rb->angularDrag, dt));
        // The factors limit what forces and impulses do, not a velocity that is set directly, so a
        // locked axis is zeroed here by hand.
        b.body->setLinearVelocity(ToBt(rb->velocity()) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb->angularVelocity()) * b.body->getAngularFactor());
        b.body->clearForces();
        b.body->applyCentralForce(ToBt(rb->pendingForce()));
        b.body->applyTorque(ToBt(rb->pendingTorque()));
        rb->ClearPending();
    }
}

// Copies the simulated pose and velocity of each dynamic body back to its components. Kinematic
// bodies are left out, since their transform is the source and not the result.
void PhysicsWorld::WriteBack() {
    for (auto& up : bodies_) {
        BodyEntry& b = *up;
        if (!b.body || b.kinematic) continue;
        Rigidbody* rb = b.rb;
        const btTransform& w = b.body->getWorldTransform();
        Transform* t = rb->transform();
        t->SetPosition(FromBt(w.getOrigin()));
        t->SetRotation(FromBt(w.getRotation()));
        // Read back from the transform, not from Bullet: a parent's transform may round the value,
        // and the next SyncPose would then take the difference for a move made by game code.
        b.pos = t->position();
        b.rot = t->rotation();
        rb->SetVelocity(FromBt(b.body->getLinearVelocity()));
        rb->SetAngularVelocity(FromBt(b.body->getAngularVelocity()));
    }
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
    if (colliderIndex_.empty() && bodyIndex_.empty() && pairs_.empty()) return;
    Refresh();
    PushBodyState(dt);
    CollectMoving();
    // With 0 substeps Bullet makes a single step of exactly dt and carries no remainder into the
    // next call.
    world_->stepSimulation(dt, 0, dt);
    moving_.clear();
    SleepWoken();
    // Dynamic bodies move their transforms, so followers (their triggers) catch up at the
    // next refresh.
    WriteBack();
    std::vector<PairState> current;
    GatherContacts(current);
    Dispatch(current);
}

PhysicsWorld::ColliderEntry* PhysicsWorld::EntryForPart(const btCollisionObject* obj, int childIndex) const {
    auto* p = static_cast<const Proxy*>(obj->getUserPointer());
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    if (p->body) {
        // The compound's children were added in the order of this list, so child i is parts[i]. A
        // lone part has no child number, and the index may belong to a triangle instead: 37 with
        // one part falls back to the front, which is the same collider. A body without parts gives
        // null, so contacts of its placeholder are dropped.
        const auto& parts = p->body->parts;
        if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[childIndex];
        return parts.empty() ? nullptr : parts.front();
    }
    return nullptr;
}

PhysicsWorld::ColliderEntry* PhysicsWorld::BySeq(unsigned long seq) const {
    auto it = colliderBySeq_.find(seq);
    return it == colliderBySeq_.end() ? nullptr : it->second;
}

// Turns Bullet's manifolds into a sorted list with one entry per touching pair. Dispatch needs
// that order to compare it with the last step's list.
void PhysicsWorld::GatherContacts(std::vector<PairState>& out) {
    const int n = dispatcher_->getNumManifolds();
    out.reserve(pairs_.size() + 16);
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderEntry* a = EntryForPart(m->getBody0(), pt.m_index0);
            ColliderEntry* b = EntryForPart(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            // Triggers count real overlap only; solid contacts may rest a hair apart.
            if (pt.getDistance() >= (trigger ? 0.f : 0.005f)) continue;
            // The lower sequence goes first, so a pair has one key whichever way Bullet ordered
            // it: 7 against 3 becomes {3, 7}. The normal is flipped along with it and so points
            // toward the first collider of the key.
            const bool swap = a->seq > b->seq;
            PairKey key{swap ? b->seq : a->seq, swap ? a->seq : b->seq};
            // A pair can span several manifolds (compound parts): merged after the sort.
            if (out.empty() || !(out.back().key == key)) out.push_back(PairState{key, trigger, {}});
            if (!trigger) {
                // Bullet's normal points from body 1 toward body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                if (swap) normal = -normal;
                out.back().contacts.push_back(ContactPoint{FromBt(pt.getPositionWorldOnB()), normal, pt.getDistance()});
            }
        }
    }
    // Stable, so that a pair's contacts stay in manifold order.
    std::stable_sort(out.begin(), out.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });
    std::size_t kept = 0;
    // Folds neighbours with the same key into one, in place: keys K1, K1, K2 leave two entries,
    // the first with the contacts of both.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (kept > 0 && out[kept - 1].key == out[i].key) {
            auto& into = out[kept - 1].contacts;
            into.insert(into.end(), out[i].contacts.begin(), out[i].contacts.end());
        } else {
            // The test avoids moving an entry onto itself, which could empty its contacts.
            if (kept != i) out[kept] = std::move(out[i]);
            ++kept;
        }
    }
    out.resize(kept);
}

// Compares this step's pairs with the last step's and calls the hooks. All events are worked out
// first and delivered afterwards, so a callback cannot change which events the step has.
void PhysicsWorld::Dispatch(std::vector<PairState>& current) {
    struct Event {
        PairKey key;
        bool trigger;
        int kind;  // 0 enter, 1 stay, 2 exit
        std::vector<ContactPoint> contacts;
    };
    // Done before the comparison: a pair with a collider that went away must not turn into an
    // exit.
    DropStalePairs();
    std::vector<Event> events;
    events.reserve(current.size() + 8);
    // Solid pairs report enter and exit only, so a staying pair needs no contacts.
    auto contactsOf = [](const PairState& p, int kind) { return p.trigger || kind == 1 ? std::vector<ContactPoint>() : p.contacts; };
    std::size_t i = 0, j = 0;
    // Walks two lists sorted by key, taking the smaller key each time. With last step 1-2 and 3-4
    // and now 1-2 and 5-6, this gives stay for 1-2, exit for 3-4 and enter for 5-6. An exit
    // carries the contacts of the last step in which the pair touched.
    while (i < current.size() || j < pairs_.size()) {
        if (j == pairs_.size() || (i < current.size() && current[i].key < pairs_[j].key)) {
            events.push_back({current[i].key, current[i].trigger, 0, contactsOf(current[i], 0)});
            ++i;
        } else if (i == current.size() || pairs_[j].key < current[i].key) {
            events.push_back({pairs_[j].key, pairs_[j].trigger, 2, contactsOf(pairs_[j], 2)});
            ++j;
        } else {
            if (current[i].trigger != pairs_[j].trigger) {
                // A collider switched between trigger and solid while touching.
                events.push_back({pairs_[j].key, pairs_[j].trigger, 2, contactsOf(pairs_[j], 2)});
                events.push_back({current[i].key, current[i].trigger, 0, contactsOf(current[i], 0)});
            } else {
                events.push_back({current[i].key, current[i].trigger, 1, {}});
            }
            ++i;
            ++j;
        }
    }
    // Replaced before any callback runs: Unregister looks at pairs_ to decide whether a vanished
    // collider must be noted, and it has to see the pairs of this step.
    pairs_ = std::move(current);

    for (const Event& ev : events) {
        // Callbacks may disable, deactivate or destroy anything: look both sides up afresh.
        if (!ev.trigger && ev.kind == 1) continue;  // solid contacts report enter and exit only
        ColliderEntry* a = BySeq(ev.key.a);
        ColliderEntry* b = BySeq(ev.key.b);
        // A side that was unregistered by an earlier callback ends the event for both.
        if (!a || !b) continue;
        // Most pairs touch objects whose components have no contact hook.
        const FrameHookBits hook = ev.trigger ? kTriggerHooks : kCollisionHooks;
        if (!Listens(a, hook) && !Listens(b, hook)) continue;
        Ref<Collider> ra(a->collider), rbRef(b->collider);
        // The bodies the two colliders belong to, as the last refresh found them.
        const Ref<Rigidbody> bodyA(a->owningBody ? a->owningBody->rb : nullptr);
        const Ref<Rigidbody> bodyB(b->owningBody ? b->owningBody->rb : nullptr);
        auto bodyOf = [&](const Collider* c) -> const Ref<Rigidbody>& { return c == ra.get() ? bodyA : bodyB; };
        if (ev.trigger) {
            auto call = [&](Collider* self, Collider* other) {
                if (!self || !other) return;
                const char* what = ev.kind == 0 ? "OnTriggerEnter" : ev.kind == 1 ? "OnTriggerStay" : "OnTriggerExit";
                // Checked again for each component, as a hook called before may have destroyed the
                // other collider.
                Ref<Collider> otherRef(other);
                DeliverTo(self, bodyOf(self), what, [&](Component& comp) {
                    Collider* o = otherRef.get();
                    if (!o) return;
                    if (ev.kind == 0) comp.OnTriggerEnter(*o);
                    else if (ev.kind == 1) comp.OnTriggerStay(*o);
                    else comp.OnTriggerExit(*o);
                });
            };
            call(ra.get(), rbRef.get());
            // The first side's hooks may have disabled or destroyed either collider; the second
            // side then hears nothing.
            if (!BySeq(ev.key.a) || !BySeq(ev.key.b)) continue;
            call(rbRef.get(), ra.get());
            continue;
        }
        auto call = [&](Collider* self, Collider* other, bool selfIsA) {
            if (!self || !other) return;
            Collision col;
            col.collider = other;
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            col.rigidbody = bodyOf(other).get();
            Rigidbody* mine = bodyOf(self).get();
            // These are velocities after the step, already written back, and a side without a body
            // counts as 0. With the other at (0, -3, 0) and the receiver at (1, 0, 0) the result
            // is (-1, -3, 0).
            Vector3 vo = col.rigidbody ? col.rigidbody->velocity() : Vector3(0);
            Vector3 vs = mine ? mine->velocity() : Vector3(0);
            col.relativeVelocity = vo - vs;
            for (const ContactPoint& cp : ev.contacts) {
                ContactPoint p = cp;
                // Stored normals point toward the first collider of the pair, so they are reversed
                // for the second to point at the receiver.
                if (!selfIsA) p.normal = -p.normal;
                col.contacts.push_back(p);
            }
            const char* what = ev.kind == 0 ? "OnCollisionEnter" : "OnCollisionExit";
            DeliverTo(self, bodyOf(self), what, [&](Component& comp) {
                if (ev.kind == 0) comp.OnCollisionEnter(col);
                else comp.OnCollisionExit(col);
            });
        };
        call(ra.get(), rbRef.get(), true);
        if (!BySeq(ev.key.a) || !BySeq(ev.key.b)) continue;
        call(rbRef.get(), ra.get(), false);
    }
}

// Looks at the same two objects DeliverTo would call, the collider's own and its body's, so
// skipping a pair here loses no callback.
bool PhysicsWorld::Listens(const ColliderEntry* e, FrameHookBits hook) const {
    const GameObject* own = e->collider->gameObject();
    if (AnyOverrides(own, hook)) return true;
    const GameObject* bodyObject = e->owningBody ? e->owningBody->rb->gameObject() : nullptr;
    return bodyObject != own && AnyOverrides(bodyObject, hook);
}

// --- queries ---

bool PhysicsWorld::Passes(const Proxy* p, int mask, bool triggers) const {
    if (!p) return false;
    if (p->body && p->body->parts.empty()) return false;
    // Layer 5 passes a mask that contains 32. Masking with 31 keeps the shift within the width of
    // the integer.
    if (!(static_cast<unsigned>(mask) & (1u << (p->layer & 31)))) return false;
    if (p->trigger && !triggers) return false;
    return true;
}

namespace {
// Caps unlimited queries. The default maximum of 1e30 would make the end point so large that the
// origin, and the hit fraction scaled back to a distance, would lose their precision.
constexpr float kMaxQueryDistance = 1e5f;
}

// Returns each collider the ray meets once, nearest first. Bullet's callback only collects raw
// hits; they are mapped to colliders, sorted and thinned out after the test.
std::vector<PhysicsWorld::Hit> PhysicsWorld::RayAll(const Vector3& from, const Vector3& dirIn, float maxDistance, int mask,
                                                    bool triggers) {
    std::vector<Hit> hits;
    const float len = glm::length(dirIn);
    // Written as negated comparisons so that NaN is turned away too, along with a zero direction
    // or a distance of 0 or less.
    if (!(len > 0) || !(maxDistance > 0)) return hits;
    Refresh();
    // With a unit direction, distances come out in world units whatever the length of the caller's
    // vector.
    const Vector3 dir = dirIn / len;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 a = ToBt(from), b = ToBt(from + dir * dist);

    struct Callback : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* self;
        int mask;
        bool triggers;
        std::vector<std::pair<const btCollisionObject*, std::pair<int, std::pair<float, btVector3>>>> raw;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return self->Passes(static_cast<const Proxy*>(obj->getUserPointer()), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // For a compound Bullet reports the child number in this field, which EntryForPart
            // turns into the collider.
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            raw.push_back({r.m_collisionObject, {child, {r.m_hitFraction, n}}});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep looking: every hit is wanted
        }
    } cb;
    cb.self = this;
    cb.mask = mask;
    cb.triggers = triggers;
    world_->rayTest(a, b, cb);
    for (auto& [obj, rest] : cb.raw) {
        ColliderEntry* e = EntryForPart(obj, rest.first);
        if (!e) continue;
        // The fraction runs from 0 to 1 over the capped length: 0.25 of 40 is a hit at distance
        // 10.
        float d = rest.second.first * dist;
        btVector3 n = rest.second.second;
        if (n.length2() > 0) n.normalize();
        hits.push_back(Hit{e->collider, from + dir * d, FromBt(n), d});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->sequence() < y.collider->sequence();
    });
    // One hit per collider (a compound can report a part twice).
    std::vector<Hit> unique;
    for (const Hit& h : hits) {
        // The list is sorted by now, so the hit that is kept is the collider's nearest.
        if (std::none_of(unique.begin(), unique.end(), [&](const Hit& u) { return u.collider == h.collider; })) unique.push_back(h);
    }
    return unique;
}

// Finds the nearest collider a moving sphere would meet. The result is written to out only when
// there is a hit; otherwise the caller's value is left as it was.
bool PhysicsWorld::SphereSweep(const Vector3& from, float radius, const Vector3& dirIn, float maxDistance, int mask,
                               bool triggers, Hit& out) {
    const float len = glm::length(dirIn);
    if (!(len > 0) || !(maxDistance > 0) || !(radius > 0)) return false;
    Refresh();
    const Vector3 dir = dirIn / len;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    btTransform a = Pose(from, Quaternion(1, 0, 0, 0));
    btTransform b = Pose(from + dir * dist, Quaternion(1, 0, 0, 0));

    struct Raw {
        const btCollisionObject* obj;
        int child;
        float fraction;
        btVector3 normal;
        btVector3 point;
    };
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld* self;
        int mask;
        bool triggers;
        std::vector<Raw> raw;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return self->Passes(static_cast<const Proxy*>(obj->getUserPointer()), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            // Despite its name, the hit point is in world space here, so it is used below without
            // a transform.
            raw.push_back(Raw{r.m_hitCollisionObject, child, r.m_hitFraction, n, r.m_hitPointLocal});
            return m_closestHitFraction;
        }
    } cb;
    cb.self = this;
    cb.mask = mask;
    cb.triggers = triggers;
    world_->convexSweepTest(&sphere, a, b, cb, 0.f);

    // Colliders the sphere starts in are not hits.
    std::vector<Collider*> inside = Overlap(from, radius, mask, triggers);
    bool found = false;
    for (const Raw& r : cb.raw) {
        ColliderEntry* e = EntryForPart(r.obj, r.child);
        if (!e) continue;
        if (std::find(inside.begin(), inside.end(), e->collider) != inside.end()) continue;
        float d = r.fraction * dist;
        // Keeps the smallest distance, and on a tie the collider created first. It reads out only
        // after found is set.
        if (found && (d > out.distance || (d == out.distance && e->collider->sequence() > out.collider->sequence()))) continue;
        btVector3 n = r.normal;
        if (n.length2() > 0) n.normalize();
        out = Hit{e->collider, FromBt(r.point), FromBt(n), d};
        found = true;
    }
    return found;
}

// Lists the colliders a sphere touches or contains. A negative or NaN radius gives nothing, while
// 0 is raised to a tiny sphere and acts as a test at a point. The probe is a temporary object that
// is never added to the world, so it leaves no contacts behind.
std::vector<Collider*> PhysicsWorld::Overlap(const Vector3& center, float radius, int mask, bool triggers) {
    std::vector<Collider*> result;
    if (!(radius >= 0)) return result;
    Refresh();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, Quaternion(1, 0, 0, 0)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* self;
        const btCollisionObject* probe;
        int mask;
        bool triggers;
        std::vector<std::pair<const btCollisionObject*, int>> raw;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return self->Passes(static_cast<const Proxy*>(obj->getUserPointer()), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports pairs that are merely close; a distance of exactly 0 counts as
            // touching.
            if (cp.getDistance() > 0) return 0;
            // The probe can be on either side of the reported pair, so the other side is picked by
            // comparison.
            if (w0->getCollisionObject() == probe) raw.push_back({w1->getCollisionObject(), index1});
            else raw.push_back({w0->getCollisionObject(), index0});
            return 0;
        }
    } cb;
    cb.self = this;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    world_->contactTest(&probe, cb);
    for (auto& [obj, child] : cb.raw) {
        ColliderEntry* e = EntryForPart(obj, child);
        // A collider can show up once per contact point or triangle, so repeats are dropped before
        // the sort by creation order.
        if (e && std::find(result.begin(), result.end(), e->collider) == result.end()) result.push_back(e->collider);
    }
    std::sort(result.begin(), result.end(), [](Collider* x, Collider* y) { return x->sequence() < y->sequence(); });
    return result;
}

}  // namespace engine
