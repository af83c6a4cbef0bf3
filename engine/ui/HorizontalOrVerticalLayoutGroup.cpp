/*
 * Lays children out in a line, with one code path for rows and columns: axis 0 is x, axis 1 is y,
 * and vertical_ decides which is the main one. ChildSize supplies the sizes for both PreferredSize
 * and SetLayout, so the two agree before spare room is handed out. SetLayout then walks the main
 * axis and aligns each child on the cross axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
    // Without control the child's current rectangle counts, so resizing it by hand changes the
    // layout.
    return control ? PreferredOf(child, axis) : child->rect().size()[axis];
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    auto children = LayoutChildren();
    float sum = 0, widest = 0;
    for (RectTransform* c : children) {
        sum += ChildSize(c, main);
        widest = std::max(widest, ChildSize(c, cross));
    }
    // The size is unsigned, so an empty list must not reach the subtraction.
    if (children.size() > 1) sum += spacing_ * static_cast<float>(children.size() - 1);
    Vector2 out;
    out[main] = sum + static_cast<float>(main == 0 ? padding_.horizontal() : padding_.vertical());
    out[cross] = widest + static_cast<float>(cross == 0 ? padding_.horizontal() : padding_.vertical());
    return out;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    auto children = LayoutChildren();
    if (children.empty()) return;
    const Vector2 size = rt->rect().size();
    // The room inside the padding; positions below are relative to it until Place adds left and
    // top.
    const Vector2 inner{size.x - padding_.horizontal(), size.y - padding_.vertical()};
    const Vector2 align = AlignmentFactors();
    const bool controlMain = main == 0 ? childControlWidth_ : childControlHeight_;
    const bool controlCross = cross == 0 ? childControlWidth_ : childControlHeight_;
    const bool expandMain = main == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const bool expandCross = cross == 0 ? childForceExpandWidth_ : childForceExpandHeight_;

    std::vector<float> sizes;
    // The empty list has returned above, so the subtraction cannot wrap.
    float total = spacing_ * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(c, main));
        total += sizes.back();
    }
    float extra = 0, pos = 0;
    // Room 260 with two children of 50 and spacing 20 has a total of 120, so each slot gains 70
    // and becomes 120 long. Without expansion, or with no room to spare, the whole line is aligned
    // instead; pos turns negative when the children overflow and the factor is above 0.
    if (expandMain && inner[main] > total) extra = (inner[main] - total) / static_cast<float>(children.size());
    else pos = (inner[main] - total) * align[main];

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float mainSize = sizes[i] + (controlMain ? extra : 0);
        float slot = sizes[i] + extra;
        // A controlled child fills its slot, so this adds nothing. An uncontrolled child of 50 in
        // a slot of 120 shifts by 35 at factor 0.5.
        float mainPos = pos + (slot - mainSize) * align[main];
        // Stretching across needs both flags; expansion alone leaves the child its size.
        float crossSize = controlCross && expandCross ? inner[cross] : ChildSize(c, cross);
        float crossPos = (inner[cross] - crossSize) * align[cross];
        Vector2 at, sz;
        at[main] = mainPos;
        at[cross] = crossPos;
        sz[main] = mainSize;
        sz[cross] = crossSize;
        Place(c, static_cast<float>(padding_.left) + at.x, static_cast<float>(padding_.top) + at.y, sz.x, sz.y);
        // Advances by the slot, not the child's size, so the room around an uncontrolled child is
        // kept.
        pos += slot + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight_);
}

ENGINE_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup) { HorizontalOrVerticalLayoutGroup::Reflect(t); }
// The direction comes from the constructors and is not a reflected field, so neither subclass has
// anything to add.
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

}  // namespace engine
