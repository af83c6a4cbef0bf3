// The clip types every timeline can use without game code: activation and keyframe clips
// on the track's bound object.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PlayableBehaviour.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Both clip types ask this in OnBehaviourPause, to tell a paused director from a clip that has
// ended. Without a director the answer is false, so the call counts as the end.
bool DirectorPaused(const PlayableBehaviour& b) {
    return b.director() && b.director()->state() == PlayState::Paused;
}

class ActivationPlayable : public PlayableBehaviour {
public:
    void OnGraphStart() override {
        // Off before any clip plays: with a clip that starts at 1 s, the object is inactive for
        // the first second of the timeline.
        if (GameObject* go = binding()) go->SetActive(false);
    }
    void OnBehaviourPlay() override {
        if (GameObject* go = binding()) go->SetActive(true);
    }
    void OnBehaviourPause() override {
        if (DirectorPaused(*this)) return;
        if (GameObject* go = binding()) go->SetActive(false);
    }
};

class AnimationClipPlayable : public PlayableBehaviour {
public:
    std::shared_ptr<AnimationClip> clip;

    void OnBehaviourPlay() override {
        if (!clip || !binding()) return;
        binding_ = clip->Bind(*binding());
        bound_ = true;
        SampleAt(0);
    }
    void ProcessFrame(float clipTime) override { SampleAt(clipTime); }
    void OnBehaviourPause() override {
        // The clip's end: its last frame stays.
        if (!DirectorPaused(*this)) SampleAt(clipDuration());
    }

private:
    // Does nothing until OnBehaviourPlay has bound the clip, so a missing clip or object turns the
    // whole behaviour into a no-op. WrapTime applies the wrap mode first; its ended flag is not
    // needed here.
    void SampleAt(double t) {
        if (!clip || !bound_) return;
        bool ended = false;
        clip->Sample(binding_, clip->WrapTime(t, ended));
    }
    AnimationClip::Binding binding_;
    bool bound_ = false;
};

}  // namespace

ENGINE_REGISTER_PLAYABLE(ActivationPlayable, "Activation") {}
ENGINE_REGISTER_PLAYABLE(AnimationClipPlayable, "AnimationClip") { t.Field("clip", &AnimationClipPlayable::clip); }

}  // namespace engine
