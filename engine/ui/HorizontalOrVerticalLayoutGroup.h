#pragma once
// Children in one row (horizontal) or one column (vertical) with spacing between them.
// Without size control a child keeps its size; with it, the child gets its preferred size,
// and force-expand hands the spare room out evenly (as size when controlled, as room
// around the child otherwise).
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { childControlWidth_ = v; }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { childControlHeight_ = v; }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }

    Vector2 PreferredSize() const override;
    void SetLayout() override;
    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    float ChildSize(RectTransform* child, int axis) const;

    bool vertical_;
    float spacing_ = 0;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
