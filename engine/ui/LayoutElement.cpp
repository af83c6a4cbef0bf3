/*
 * Registers the layout element so its ignore flag and preferred sizes can be read and written by
 * field name.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_);
}

ENGINE_REGISTER_COMPONENT(LayoutElement, Component) { LayoutElement::Reflect(t); }

}  // namespace engine
