/*
 * Answers a click on its node with the button sound, a vibration, both or neither, as the type
 * field selects.
 */
#include "ui/widgets/ButtonSoundEffect.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"

void ButtonSoundEffect::OnPointerClick(engine::PointerEventData&) {
    switch (type) {
        case ButtonType::Voice: PlayVoice(); break;
        case ButtonType::Shake: PlayShake(); break;
        case ButtonType::ALL:
            PlayVoice();
            PlayShake();
            break;
        case ButtonType::None: break;
    }
}

void ButtonSoundEffect::PlayVoice() { Common::PlaySoundEffect("Common:button"); }

void ButtonSoundEffect::PlayShake() { CommonHelper::Vibrate(2); }

// The field and both effects are registered by name, so renaming a string here breaks whatever
// refers to it by that name.
ENGINE_REGISTER_COMPONENT(ButtonSoundEffect, engine::Component) {
    t.Field("type", &ButtonSoundEffect::type).Method("PlayVoice", &ButtonSoundEffect::PlayVoice).Method("PlayShake", &ButtonSoundEffect::PlayShake);
}
