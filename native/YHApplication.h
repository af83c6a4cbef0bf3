#pragma once
// Base of the game's root application object: renames its object "_QZLibraryEngine_" (the
// address of every native callback), starts once per process, keeps its object across
// scene loads, adds the 2D sound player and hands native messages to the bridge. A derived
// root component overrides the hooks. Main thread only.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class YHApplication : public engine::Component {
public:
    enum class MoreGameEvent { Show = 0, Close = 1, Selected = 2 };

    static constexpr const char* kObjectName = "_QZLibraryEngine_";
    static constexpr int kTargetFrameRate = 60;

    // The registered root object; null before the first one woke (and once destroyed).
    static engine::Ref<YHApplication> AppInstance() { return s_instance; }

    engine::Event<> onApplicationDidEnterBackground;
    engine::Event<> onApplicationWillEnterForeground;
    engine::Event<MoreGameEvent> onMoreGameEventCallback;

    void Awake() override;
    void Start() override;

    // Creation hook. The base form applies the single-instance rule and returns false for
    // a duplicate (whose object it destroys), so a derived form can stop there; otherwise
    // it sets the frame rate, registers this object, adds the sound player, keeps the
    // object across scene loads and returns true.
    virtual bool SuperOnAwake();
    virtual void SuperOnStart();
    virtual void ApplicationDidEnterBackground();
    virtual void ApplicationWillEnterForeground();
    virtual void OnApplicationStart();
    virtual void OnMoreGameEvent(MoreGameEvent e);

    // The platform side's messages, passed unchanged to the bridge.
    void Native_Callback(const std::string& message);

protected:
    static inline engine::Ref<YHApplication> s_instance;
};
