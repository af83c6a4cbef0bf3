/*
 * Builds a hidden device id label when the component awakes and shows or hides it whenever the
 * debug switch flips. Awake creates a canvas with one text below it and keeps a reference to the
 * text; OnStateFlipped reaches the canvas again as the text's parent, so that hierarchy must stay
 * as it is.
 */
#include "base/game/RuntimeDebug.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "native/QZNative.h"

namespace game {

void RuntimeDebug::Awake() {
    Begin();
    // The style is copied to the text further down, so later changes to it do not reach the label.
    style.color = {1, 0, 0, 1};
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.fontSize = 40;
    style.wordWrap = true;

    // A canvas of its own in screen pixels (no reference resolution), drawn above the rest.
    engine::GameObject* canvasGo = engine::GameObject::Create("DeviceIdLabel");
    canvasGo->ReplaceTransform<engine::RectTransform>()->SetParent(transform(), false);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({0, 0});
    canvas->SetSortingOrder(std::numeric_limits<short>::max());
    engine::GameObject* textGo = engine::GameObject::Create("Text");
    auto* rect = textGo->ReplaceTransform<engine::RectTransform>();
    rect->SetParent(canvasGo->transform(), false);
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetPivot({0.5f, 1});
    // Width and height are added to the anchor span: the anchors run from 0 to 1 across, so 0
    // means full width, and they meet vertically, so 100 is the whole height.
    rect->SetSizeDelta({0, 100});
    rect->SetAnchoredPosition({0, 0});
    auto* text = textGo->AddComponent<engine::Text>();
    text->SetColor(style.color);
    text->SetAlignment(style.alignment);
    text->SetFontSize(style.fontSize);
    text->SetHorizontalOverflow(style.wordWrap ? engine::HorizontalWrapMode::Wrap : engine::HorizontalWrapMode::Overflow);
    // Lets touches through to the interface below.
    text->SetRaycastTarget(false);
    label_ = text;
    canvasGo->SetActive(false);
}

void RuntimeDebug::OnStateFlipped() {
    engine::Debug::Log("Succeed: " + gameObject()->name() + "enabled " + (IsSomethingEnabled ? "True" : "False"));
    IsShowUi = IsSomethingEnabled;
    engine::Text* text = label_.get();
    if (!text) return;
    // The id is fetched anew each time the label is shown.
    if (IsShowUi) text->SetText(TARVI::QZNative::Instance()->GetDeviceUID());
    text->transform()->parent()->gameObject()->SetActive(IsShowUi);
}

ENGINE_REGISTER_COMPONENT_AS(RuntimeDebug, ::RuntimeDebug, "GameRuntimeDebug") {}

}  // namespace game
