/*
 * Resizes the rectangle, one axis after the other, to the preferred size that LayoutGroup works
 * out for it; an Unconstrained axis keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    if (horizontalFit_ != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, LayoutGroup::PreferredOf(rt, 0));
    // The width is already set at this point, so a preferred height that depends on the width is
    // worked out from the new one.
    if (verticalFit_ != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, LayoutGroup::PreferredOf(rt, 1));
}

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit_).Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter, Component) { ContentSizeFitter::Reflect(t); }

}  // namespace engine
