/*
 * Turns a tap on the links text into the address of the link under it and opens that address with
 * the platform.
 */
#include "services/consent/GdprLinkClick.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"

ENGINE_REGISTER_COMPONENT(GdprLinkClick, engine::Component) {}

void GdprLinkClick::Start() { text = gameObject()->GetComponent<engine::Text>(); }

void GdprLinkClick::OnPointerClick(engine::PointerEventData& eventData) {
    if (!text) return;
    // An overlay canvas is drawn in screen space: its points need no camera.
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    const engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // The root canvas decides, since a nested canvas is drawn in its root's mode. Without a canvas
    // the text is treated as overlay and hit-tested without a camera.
    const bool overlay = !root || root->renderMode() == engine::RenderMode::ScreenSpaceOverlay;
    const std::string link = text->FindLinkAt(eventData.position, overlay ? nullptr : engine::Camera::main());
    if (link.empty()) return;
    engine::Application::OpenURL(link);
}
