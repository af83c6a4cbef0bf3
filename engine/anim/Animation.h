#pragma once
// Plays keyframe clips (AnimationClip) on its object and the objects below it: a
// camera's fly-over, an item's spin, a window's swinging arrow. Clips advance on scaled
// time and are sampled once a frame in the animation phase, before tweens.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

class Animation : public Component {
public:
    Animation();
    ~Animation() override;

    std::shared_ptr<AnimationClip> clip;  // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;  // further clips Play(name) finds
    // Plays the default clip each time the component is enabled on an active object.
    bool playAutomatically = true;

    // Starts a clip from its beginning and samples its first frame at once. A missing clip
    // logs one line and leaves what plays unchanged; false then.
    bool Play();
    bool Play(const std::string& clipName);
    bool Play(const std::shared_ptr<AnimationClip>& c);
    // Stops where it is: the objects keep the values last sampled.
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& clipName) const;
    // Seconds played of the current clip (before wrapping).
    double time() const { return time_; }

    // Advances by dt seconds and samples (the frame loop calls it).
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AnimationClip> playing_;
    AnimationClip::Binding binding_;
    double time_ = 0;
};

}  // namespace engine
