/*
 * Keeps the global list of enabled graphics. OnEnable adds a graphic, and OnDisable and the
 * destructor both remove it, so the list holds no dangling pointers.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Graphic*>& Graphics() {
    // A local static is built on first use, whatever the order of static initialisation.
    static std::vector<Graphic*> list;
    return list;
}
void Forget(Graphic* g) {
    auto& v = Graphics();
    v.erase(std::remove(v.begin(), v.end(), g), v.end());
}
}  // namespace

Graphic::~Graphic() { Forget(this); }

// Null when the object has a plain transform.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

const std::vector<Graphic*>& Graphic::allGraphics() { return Graphics(); }

void Graphic::OnEnable() {
    // The search keeps a repeated enable from listing a graphic twice.
    if (std::find(Graphics().begin(), Graphics().end(), this) == Graphics().end()) Graphics().push_back(this);
}

void Graphic::OnDisable() { Forget(this); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

ENGINE_REGISTER_COMPONENT(Graphic, Component) { Graphic::Reflect(t); }

}  // namespace engine
