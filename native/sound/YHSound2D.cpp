#include "native/sound/YHSound2D.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"

ENGINE_REGISTER_COMPONENT(YHSound2D, engine::Component) {}

bool YHSound2D::Mute() { return engine::PlayerPrefs::GetInt("isSound2DMute", 0) == 1; }

void YHSound2D::SetMute(bool mute) {
    engine::PlayerPrefs::SetInt("isSound2DMute", mute ? 1 : 0);
    engine::PlayerPrefs::Save();
    SetListenerVolume(mute ? 0.f : 1.f);
    OnMuteCallback.Invoke(mute);
}

void YHSound2D::SetListenerVolume(float volume) { s_listenerVolume = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume); }

void YHSound2D::Awake() {
    if (s_instance) return;
    s_instance = this;
    SetListenerVolume(Mute() ? 0.f : 1.f);
}
