#pragma once
// The game's 2D sound player: owns the application's audio listener and the persistent
// mute switches. It lives on the root application object for the whole process.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class YHSound2D : public engine::Component {
public:
    static inline engine::Event<bool> OnMuteCallback;

    // The registered player; null before the root object added one.
    static engine::Ref<YHSound2D> Instance() { return s_instance; }

    // "isSound2DMute" in the preference store, read anew on every call.
    static bool Mute();
    // Stores and saves, sets the master listener volume to 0 (on) or 1 (off), then tells
    // the OnMuteCallback subscribers.
    static void SetMute(bool mute);

    // The master volume of the application's listener, 0..1.
    static float ListenerVolume() { return s_listenerVolume; }
    static void SetListenerVolume(float volume);

    void Awake() override;

private:
    static inline engine::Ref<YHSound2D> s_instance;
    static inline float s_listenerVolume = 1.f;
};
