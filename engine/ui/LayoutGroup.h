#pragma once
// Base of the layout groups: they place (and, when told, size) the active children of their
// object that take part in layout, in sibling order. Children are anchored to the group's
// upper-left corner. Units are the canvas's.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // The size the group wants for its children, padding included.
    virtual Vector2 PreferredSize() const = 0;
    // Places the children inside the group's current rectangle.
    virtual void SetLayout() = 0;

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> LayoutChildren() const;

    // A child's preferred size on an axis (0 = width, 1 = height): its layout element's
    // value when set, a text's preferred size, else its current size.
    static float PreferredOf(RectTransform* child, int axis);
    // Anchors the child to the upper-left corner and puts it at the insets from the
    // group's left and top edges with the given size.
    static void Place(RectTransform* child, float left, float top, float width, float height);
    static void Reflect(TypeBuilder<LayoutGroup>& t);

protected:
    // 0, 0.5 or 1 across (from the left) and down (from the top) for the child alignment.
    Vector2 AlignmentFactors() const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
