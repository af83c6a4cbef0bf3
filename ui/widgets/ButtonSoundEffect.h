#pragma once
// Click feedback put on buttons in templates: the button sound, a haptic tap, both or none.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

class ButtonSoundEffect : public engine::Component, public engine::IPointerClickHandler {
public:
    enum class ButtonType { None = 0, Voice = 1, Shake = 2, ALL = 3 };

    ButtonType type = ButtonType::Voice;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // The two effects alone, for binding in templates.
    void PlayVoice();
    void PlayShake();
};
