#pragma once
// Runs an animator controller's state machine: parameters, transitions, per-layer current
// state. It drives no skeleton; the renderer poses figures from the state. Animators advance
// once per frame in the animation phase, on scaled time times speed.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // plays so far: 0..1 in the first play, beyond 1 afterwards
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // false: a disabled or deactivated animator starts over in its default states with
    // default parameters when it comes back.
    bool keepAnimatorStateOnDisable = false;

    // Replaces the controller and restarts every layer in its default state.
    void SetController(std::shared_ptr<AnimatorController> c);
    // Unknown names, wrong types and a missing controller log one line and change nothing.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    // Jumps to a state at once; layer -1 takes the first layer that has it. "Layer.State" works too.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);

    int layerCount() const;
    std::string GetCurrentStateName(int layer = 0) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInState(const std::string& name, int layer = 0) const { return GetCurrentStateName(layer) == name; }

    // Advances by dt seconds (the frame loop calls it with the scaled frame time).
    void Tick(float dt);
    // Asks for the memory Tick reads beyond the animator itself (the frame pass calls it a
    // few animators ahead).
    void PrefetchTickData() const;
    // Every enabled animator on an active object, in the order they were enabled.
    static void UpdateAll(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterDeserialize() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        float time = 0;  // normalised
        const AnimationClip* bound = nullptr;  // the clip binding is for
        AnimationClip::Binding binding;
    };
    void SampleClips();
    bool Ready(const char* what) const;
    int Param(const std::string& name, AnimatorParameterType type, const char* what) const;
    void Reset();
    bool Passes(const AnimatorCondition& c) const;

    std::shared_ptr<AnimatorController> bound_;  // the controller the values below belong to
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    bool wasDisabled_ = false;
    unsigned generation_ = 0;  // bumped whenever layers_ is rebuilt
};

}  // namespace engine
