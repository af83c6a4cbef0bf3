/*
 * Holds what the concrete layout groups share: picking the children that take part, finding each
 * one's preferred size and placing it by its insets. PreferredOf may call a nested group's
 * PreferredSize, so sizes can be gathered down the tree. No result is cached here; each call reads
 * the components afresh.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_RECORD(RectOffset) {
    t.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
}

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        GameObject* go = t->gameObject();
        if (!rt || !go || !go->activeInHierarchy()) continue;
        auto* le = go->GetComponent<LayoutElement>();
        // A disabled layout element has no say, so its child still takes part.
        if (le && le->isActiveAndEnabled() && le->ignoreLayout()) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::PreferredOf(RectTransform* child, int axis) {
    GameObject* go = child->gameObject();
    // The order sets the priority: an enabled element's value, then a nested group, then a text. A
    // negative value falls through to the next.
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
        float v = axis == 0 ? le->preferredWidth() : le->preferredHeight();
        if (v >= 0) return v;
    }
    if (auto* group = go->GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) return group->PreferredSize()[axis];
    if (auto* text = go->GetComponent<Text>(); text && text->isActiveAndEnabled()) return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    return child->rect().size()[axis];
}

void LayoutGroup::Place(RectTransform* child, float left, float top, float width, float height) {
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    child->SetSizeDelta({width, height});
    const Vector2& p = child->pivot();
    // y is negated because top insets grow downwards. Left 10, top 20, size 100 x 40 and a centred
    // pivot give (60, -40).
    child->SetAnchoredPosition({left + p.x * width, -(top + (1 - p.y) * height)});
}

Vector2 LayoutGroup::AlignmentFactors() const {
    int a = static_cast<int>(childAlignment_);
    // The values run row by row in threes: 5 gives 5 % 3 = 2 and 5 / 3 = 1, so (1, 0.5).
    return {(a % 3) * 0.5f, (a / 3) * 0.5f};
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::childAlignment_);
}

ENGINE_REGISTER_COMPONENT(LayoutGroup, Component) { LayoutGroup::Reflect(t); }

}  // namespace engine
