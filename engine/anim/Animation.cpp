#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void Animation::Play(const std::string& name) {
    if (name.empty()) {
        Debug::LogWarning("Animation on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": no clip to play");
        return;
    }
    playing_ = name;
    time_ = 0;
}

void Animation::Stop() {
    playing_.clear();
    time_ = 0;
}

void Animation::Start() {
    if (playAutomatically && !clip.empty() && playing_.empty()) Play(clip);
}

void Animation::Update() {
    if (playing_.empty()) return;
    time_ += Time::deltaTime();
    if (time_ >= clipLength) Stop();
}

ENGINE_REGISTER_COMPONENT_AS(Animation, Component, "Animation") {
    t.Field("clip", &Animation::clip)
        .Field("clipLength", &Animation::clipLength)
        .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace engine
