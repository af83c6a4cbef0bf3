#pragma once
// Position, rotation and scale in a parent/child tree. Children are ordered (sibling index).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
namespace detail {
struct WorldOps;
}

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // keepWorld: keep the world pose (true) or the local values (false).
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const {
        if (childHoles_ > 0) CompactChildren();
        return children_;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Path of child names joined by "/"; inactive children are searched too.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    // Names from the root down, joined by "/".
    std::string GetPath() const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    ~Transform() override;

    // Counts every change of this transform's local values; colliders compare it.
    unsigned long version() const { return version_; }
    // Bumped on every change anywhere in the world; lets systems skip unchanged frames.
    static unsigned long worldVersion() { return worldVersion_; }

    // While tracking is on, every transform whose local values or parent change is listed
    // once until the next ClearMoved (the physics world turns it on while it has colliders,
    // so that a step looks only at what moved). A listed transform that is destroyed reads
    // as null in the list.
    static void TrackMoves(bool on);
    static const std::vector<Transform*>& movedList() { return moved_; }
    static void ClearMoved();
    bool moveListed() const { return movedSlot_ >= 0; }

    // A system that looks for its components below moved transforms (the physics world, for
    // its colliders and bodies) counts them here: AddMarks counts on this transform, and
    // every transform keeps the sum over its subtree through re-parenting, so that a walk
    // down from a moved transform can skip the subtrees that hold none.
    void AddMarks(int delta);
    int marksHere() const { return marksHere_; }
    int marksBelow() const { return marksBelow_; }  // this transform's and its descendants'

protected:
    bool HasEnableSwitch() const override { return false; }
    // RectTransform recomputes its layout when the parent changes.
    virtual void OnParentChanged() {}
    void Touch();

private:
    friend class GameObject;
    friend struct detail::WorldOps;
    // Leaves the parent's list in constant time (the slot is nulled; the list closes its
    // holes when next read), so taking many children off one parent stays linear.
    void DetachFromParent();
    void AttachTo(Transform* parent);
    void CompactChildren() const;

    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // may hold nulls; read through children()
    mutable int childHoles_ = 0;
    mutable int slotInParent_ = -1;  // index in parent_->children_ while it has holes or not
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    unsigned long version_ = 0;
    int movedSlot_ = -1;  // position in the moved list, -1 when not listed
    int marksHere_ = 0;
    int marksBelow_ = 0;
    static inline unsigned long worldVersion_ = 0;
    static inline bool trackMoves_ = false;
    static inline std::vector<Transform*> moved_;
};

}  // namespace engine

namespace engine {

// Here rather than in GameObject.h: both classes are complete only once this file is read.
inline Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> fresh) {
    if (!fresh) return transform_;
    Transform* raw = fresh.get();
    InstallTransform(std::move(fresh));
    return raw;
}

}  // namespace engine
