/*
 * Implements the transform tree: each node stores only its local position, rotation and scale, and
 * world values are worked out on demand by recursing through the parents, so nothing cached can go
 * stale. The setters end in Touch, which advances the change counters and, while tracking is on,
 * enters the node in a shared moved list. Re-parenting goes through DetachFromParent and AttachTo,
 * which keep child slots and subtree mark counts in step. Removed children leave null holes that
 * are closed later, so child lists are read through children().
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/detail/WorldState.h"

namespace engine {

// Only this transform's own counter advances, although its descendants move in the world with it.
// movedSlot_ doubles as the "already listed" flag, so repeated changes add one entry.
void Transform::Touch() {
    ++version_;
    ++worldVersion_;
    if (trackMoves_ && movedSlot_ < 0) {
        movedSlot_ = static_cast<int>(moved_.size());
        moved_.push_back(this);
    }
}

Transform::~Transform() {
    // The entry is nulled rather than erased, because erasing would shift the later entries away
    // from their stored movedSlot_.
    if (movedSlot_ >= 0 && movedSlot_ < static_cast<int>(moved_.size()) && moved_[movedSlot_] == this) moved_[movedSlot_] = nullptr;
}

void Transform::TrackMoves(bool on) {
    // Clearing before the switch goes off leaves no transform with an old slot, which would stop
    // Touch from listing it when tracking resumes.
    if (!on) ClearMoved();
    trackMoves_ = on;
}

void Transform::ClearMoved() {
    for (Transform* t : moved_) {
        if (t) t->movedSlot_ = -1;
    }
    moved_.clear();  // keeps its buffer: the list fills again every frame
}

void Transform::AddMarks(int delta) {
    marksHere_ += delta;
    for (Transform* t = this; t; t = t->parent_) t->marksBelow_ += delta;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // Asking for the current parent changes nothing, whatever keepWorld says.
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // A tree whose teardown hooks are running is freed right after them: nothing may join
    // it and nothing may leave it, or links would dangle.
    GameObject* self = gameObject();
    GameObject* newParent = parent ? parent->gameObject() : nullptr;
    // The two checks refuse a move when just one side is dying. For a dying object a null parent
    // also counts as leaving its tree, so detaching it to the root is refused too.
    if (newParent && newParent->dying_ && !(self && self->dying_)) {
        Debug::LogError("SetParent: \"" + name() + "\" cannot go under \"" + newParent->name() + "\", which is being destroyed");
        return;
    }
    if (self && self->dying_ && !(newParent && newParent->dying_)) {
        Debug::LogError("SetParent: \"" + name() + "\" is being destroyed with its tree and cannot leave it");
        return;
    }
    Vector3 wp{};
    Quaternion wr{};
    Vector3 ws{};
    // The world pose depends on the old parent chain, so it must be read before the detach.
    if (keepWorld) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    GameObject* go = gameObject();
    bool wasActive = go && go->activeInHierarchy();
    DetachFromParent();
    if (parent) AttachTo(parent);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
        // Divides the old world scale by the new parent's, per axis: world 6 under a parent of 2
        // stores 3. Where the parent's axis is 0 no quotient exists, so the world value itself is
        // stored.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // A child takes its new parent's scene.
    if (go && parent_ && parent_->gameObject()) {
        Scene* scene = parent_->gameObject()->scene();
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = scene;
            for (auto* c : t->children()) stack.push_back(c);
        }
    }
    if (go) go->PropagateActive(!parent_ || parent_->gameObject()->activeInHierarchy());
    Touch();
    OnParentChanged();
    // The hooks run last, when links, scene and active flags already describe the new place. They
    // run only if the effective active state really changed.
    if (go && !go->IsDestroying()) {
        bool nowActive = go->activeInHierarchy();
        if (nowActive && !wasActive) detail::WorldOps::ActivateTree(go);
        else if (!nowActive && wasActive) detail::WorldOps::DeactivateTree(go);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    const auto& kids = children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return kids[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots: order among the roots of the scene, in creation order.
        int i = 0;
        for (GameObject* go : GameObject::AllObjects()) {
            if (go->transform()->parent_) continue;
            if (go->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    // Called for its side effect: closing the holes makes slotInParent_ equal the visible index.
    parent_->children();
    return slotInParent_;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    parent_->children();
    auto& sib = parent_->children_;
    sib.erase(sib.begin() + slotInParent_);
    // The index counts positions after this child is taken out. With A, B, C, moving A to 1 gives
    // B, A, C; moving it to 3 is clamped to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    for (std::size_t i = 0; i < sib.size(); ++i) sib[i]->slotInParent_ = static_cast<int>(i);
    Touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // The old ancestors lose the whole subtree's count, while this node keeps its own for AttachTo
    // to add to the new ones. A subtree holding 3 marks lowers each old ancestor by 3.
    if (marksBelow_ != 0) {
        for (Transform* t = parent_; t; t = t->parent_) t->marksBelow_ -= marksBelow_;
    }
    auto& sib = parent_->children_;
    if (slotInParent_ >= 0 && slotInParent_ < static_cast<int>(sib.size()) && sib[slotInParent_] == this) {
        sib[slotInParent_] = nullptr;
        ++parent_->childHoles_;
    }
    parent_ = nullptr;
    slotInParent_ = -1;
}

void Transform::AttachTo(Transform* parent) {
    // Compacts once more than half the slots are holes, so that repeated detaching and attaching
    // cannot grow the list without limit when nobody reads it. Of 10 slots, 6 holes trigger it and
    // 5 do not.
    if (parent->childHoles_ > 0 && parent->childHoles_ * 2 > static_cast<int>(parent->children_.size())) {
        parent->CompactChildren();
    }
    parent_ = parent;
    slotInParent_ = static_cast<int>(parent->children_.size());
    parent->children_.push_back(this);
    if (marksBelow_ != 0) {
        for (Transform* t = parent_; t; t = t->parent_) t->marksBelow_ += marksBelow_;
    }
}

// Packs in place and keeps sibling order. The write index never passes the read position, so no
// unread child is overwritten.
void Transform::CompactChildren() const {
    std::size_t out = 0;
    for (Transform* c : children_) {
        if (!c) continue;
        c->slotInParent_ = static_cast<int>(out);
        children_[out++] = c;
    }
    children_.resize(out);
    childHoles_ = 0;
}

Transform* Transform::Find(const std::string& path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children()) {
        if (c->gameObject() && c->gameObject()->name() == head) {
            if (slash == std::string::npos) return c;
            // When siblings share a name, a failed search below one goes on to the next. For
            // "a/b", a first "a" without a "b" does not end the search.
            if (Transform* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

std::string Transform::GetPath() const {
    std::string path = gameObject() ? gameObject()->name() : name();
    for (const Transform* t = parent_; t; t = t->parent_) {
        path = (t->gameObject() ? t->gameObject()->name() : t->name()) + "/" + path;
    }
    return path;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}
Vector3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

glm::mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vector3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.f));
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

void Transform::SetPosition(const Vector3& p) {
    if (parent_) {
        const glm::mat4 toWorld = parent_->localToWorldMatrix();
        // Under a parent scaled to nothing every local point lands on one world point, so
        // no local position reaches p: keep the one there is rather than a NaN.
        const float det = glm::determinant(glm::mat3(toWorld));
        // The negated test also catches a NaN determinant. A uniform parent scale of 0.001 gives
        // about 1e-9 and passes; 0.00001 gives about 1e-15 and leaves the position unchanged.
        if (!(std::abs(det) > 1e-12f)) return;
        localPosition_ = Vector3(glm::inverse(toWorld) * glm::vec4(p, 1.f));
    } else {
        localPosition_ = p;
    }
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vector3 upv = worldUp;
    // A direction within about 0.8 degrees of the up axis, either way along it, would make the
    // cross product nearly zero, so another up vector is used.
    if (std::abs(glm::dot(dir, glm::normalize(upv))) > 0.9999f) upv = Vector3(0, 0, 1);
    // Left-handed look rotation: +z toward the target, +y up.
    Vector3 r = glm::normalize(glm::cross(upv, dir));
    // Already unit length, since dir and r are perpendicular unit vectors. Looking along +z with
    // +y up gives r = +x and u = +y, the identity rotation.
    Vector3 u = glm::cross(dir, r);
    glm::mat3 m(r, u, dir);
    SetRotation(glm::quat_cast(m));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion q = math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes; on the right, about the object's own.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * glm::vec4(p, 1.f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * glm::vec4(p, 1.f)); }
// Directions use the rotation alone, so they keep their length, whereas points go through the full
// matrix with scale and translation.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

}  // namespace engine
