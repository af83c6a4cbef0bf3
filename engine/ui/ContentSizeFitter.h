#pragma once
// Resizes its rectangle to what it holds: the preferred size of the layout group or text on
// the same object, per axis.
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m) { verticalFit_ = m; }

    void Fit();
    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
