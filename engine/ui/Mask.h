#pragma once
// Clips what is below it to its rectangle: the pointer only hits descendants inside it.
// The renderer clips the drawing the same way.
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }
    static void Reflect(TypeBuilder<Mask>& t);

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
