#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
// The animations that play, whether or not they are enabled: the pass skips those that
// are not live.
ComponentSystem<Animation>& Playing() {
    static auto* system = new ComponentSystem<Animation>(FrameOrder::Animations, [](Animation& a) {
        if (a.isActiveAndEnabled()) a.Tick(Time::deltaTime());
    });
    return *system;
}

std::string OwnerName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string("?"); }
}  // namespace

Animation::Animation() { AnimationClip::RegisterLoader(); }

Animation::~Animation() { Playing().Remove(this); }

bool Animation::Play() {
    if (!clip) {
        Debug::LogWarning("Animation on " + OwnerName(*this) + ": no default clip to play");
        return false;
    }
    return Play(clip);
}

bool Animation::Play(const std::string& clipName) {
    if (clip && clip->name() == clipName) return Play(clip);
    for (const auto& c : clips) {
        if (c && c->name() == clipName) return Play(c);
    }
    Debug::LogWarning("Animation on " + OwnerName(*this) + ": no clip named \"" + clipName + "\"");
    return false;
}

bool Animation::Play(const std::shared_ptr<AnimationClip>& c) {
    if (!c || !gameObject()) return false;
    playing_ = c;
    binding_ = c->Bind(*gameObject());
    time_ = 0;
    Playing().Add(this);
    Tick(0);
    return true;
}

void Animation::Stop() {
    // The binding stays until the next play: a sample in progress may be what stopped us.
    playing_.reset();
    time_ = 0;
    Playing().Remove(this);
}

bool Animation::IsPlaying(const std::string& clipName) const { return playing_ && playing_->name() == clipName; }

void Animation::Tick(float dt) {
    if (!playing_) return;
    time_ += dt;
    bool ended = false;
    const float t = playing_->WrapTime(time_, ended);
    // Sampling may deactivate this object or destroy the clip's objects; the clip is held.
    std::shared_ptr<AnimationClip> held = playing_;
    held->Sample(binding_, t);
    if (ended) Stop();
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play(clip);
}

void Animation::OnDisable() { Stop(); }

ENGINE_REGISTER_COMPONENT_AS(Animation, Component, "Animation") {
    t.Field("clip", &Animation::clip).Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace engine
