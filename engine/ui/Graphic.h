#pragma once
// Base of everything the canvas draws (images, raw images, texts): a colour and whether
// the pointer can hit it. Needs a RectTransform on its object.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Sets only the alpha; handy for fades.
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform* rectTransform() const;
    // The nearest canvas up the hierarchy.
    Canvas* canvas() const;
    // Sizes the rectangle to the natural size of what is drawn (sprite, texture, text).
    virtual void SetNativeSize() {}
    // A hit inside the rectangle may still be refused (override for shaped graphics).
    virtual bool IsRaycastLocationValid(const Vector2& /*screenPoint*/, const Camera* /*eventCamera*/) const { return true; }

    // Every enabled graphic on an active object, in the order they were enabled.
    static const std::vector<Graphic*>& allGraphics();

    static void Reflect(TypeBuilder<Graphic>& t);
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
