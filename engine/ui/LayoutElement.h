#pragma once
// Overrides the sizes a layout group or size fitter reads for its object, or takes the
// object out of its parent's layout. A size below 0 means "not set".
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float w) { preferredWidth_ = w; }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float h) { preferredHeight_ = h; }

    static void Reflect(TypeBuilder<LayoutElement>& t);

private:
    bool ignoreLayout_ = false;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
};

}  // namespace engine
