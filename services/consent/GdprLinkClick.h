#pragma once
// Sits on the consent scene's links text: a tap on one of the partners' privacy-policy
// links opens its address; a tap beside the links does nothing. Main thread only.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

class GdprLinkClick : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Text> text;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
