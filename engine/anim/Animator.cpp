/*
 * Advances a state machine per layer and poses objects from the clips of the current states.
 * Enabling an animator adds it to a shared list, whose pass calls Tick on the live ones. Tick
 * moves each layer's time, takes a transition where one passes, and then hands over to
 * SampleClips. Setters just store parameter values, which the transitions read at the next Tick.
 * The values and layers are parallel to the parameters and layers of the bound controller, so
 * Reset rebuilds them together whenever the controller changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
// The frame time the pass runs with: the frame's scaled time, or what UpdateAll was given.
float gPassDelta = 0;
// A separate flag, because 0 is a valid frame time and could not mean "not given".
bool gPassDeltaGiven = false;

// Allocated once and never deleted, so animators destroyed during program exit can still remove
// themselves.
ComponentSystem<Animator>& Live() {
    static auto* system = new ComponentSystem<Animator>(FrameOrder::Animators, [](Animator& a) {
        if (a.isActiveAndEnabled()) a.Tick(gPassDeltaGiven ? gPassDelta : Time::deltaTime());
    });
    return *system;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}
}  // namespace

Animator::Animator() { AnimatorController::RegisterLoader(); }

// Repeats the removal done in OnDisable, so the list keeps no pointer to a destroyed animator even
// if that hook did not run.
Animator::~Animator() { Live().Remove(this); }

void Animator::Awake() { Reset(); }
// Loading writes the controller field directly, without SetController, so the state is rebuilt
// here.
void Animator::OnAfterDeserialize() { Reset(); }

void Animator::OnEnable() {
    // The reset waits for the return instead of running in OnDisable, so state and parameters stay
    // readable while disabled. The first enable skips it and keeps parameters set since Awake.
    if (wasDisabled_ && !keepAnimatorStateOnDisable) Reset();
    wasDisabled_ = false;
    Live().Add(this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    Live().Remove(this);
}

// Restarts even when given the controller already in use; assigning that same pointer to the field
// would change nothing.
void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller = std::move(c);
    Reset();
}

// Rebuilds all run state from the controller's defaults. Without a controller both lists stay
// empty, so Tick has nothing to run.
void Animator::Reset() {
    // Tells a SampleClips call further up the stack that its layer was replaced while a hook ran.
    ++generation_;
    bound_ = controller;
    values_.clear();
    layers_.clear();
    if (!bound_) return;
    for (const auto& p : bound_->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset whatever default the controller gives it, so none fires by itself
        // after a reset.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
        values_.push_back(v);
    }
    for (const auto& l : bound_->layers) {
        LayerState ls;
        ls.state = l.defaultState;
        layers_.push_back(std::move(ls));
    }
}

// The controller is a public field and may have been swapped since the last Tick. Resetting here,
// even from const getters, keeps a parameter index from being applied to the values of the old
// controller.
bool Animator::Ready(const char* what) const {
    if (controller && controller != bound_) const_cast<Animator*>(this)->Reset();
    if (bound_) return true;
    Debug::LogWarning(std::string("Animator on ") + (gameObject() ? gameObject()->name() : std::string("?")) + ": " + what +
                      " without a controller");
    return false;
}

// Gives the index of a parameter, valid in both the controller's list and values_, or -1 after one
// warning. The type must match exactly: SetFloat on an Int parameter is refused, not converted.
int Animator::Param(const std::string& name, AnimatorParameterType type, const char* what) const {
    if (!Ready(what)) return -1;
    int i = bound_->FindParameter(name);
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    if (i < 0) {
        Debug::LogWarning("Animator on " + owner + ": parameter \"" + name + "\" does not exist");
        return -1;
    }
    if (bound_->parameters[i].type != type) {
        Debug::LogWarning("Animator on " + owner + ": parameter \"" + name + "\" is a " + TypeName(bound_->parameters[i].type) +
                          ", not a " + TypeName(type));
        return -1;
    }
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger");
    // Stays set until a transition that tests it is taken, ResetTrigger clears it or the animator
    // resets.
    if (i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[i].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    int i = Param(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[i].b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    int i = Param(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) values_[i].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    int i = Param(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) values_[i].i = value;
}
// The getters answer false or 0 when the lookup fails, which looks like a real value; the log line
// tells the two apart.
bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i].b;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0.f;
}
int Animator::GetInteger(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}

// Changes just the layer's state and time; the pose follows at the next Tick.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!Ready("Play")) return;
    std::string state = stateName;
    int wanted = layer;
    auto dot = stateName.find('.');
    if (dot != std::string::npos) {
        std::string layerName = stateName.substr(0, dot);
        for (std::size_t l = 0; l < bound_->layers.size(); ++l) {
            // A prefix that names a layer overrides the layer argument. If none matches, the whole
            // text stays the state name, so a state with a dot in its own name can still be found.
            if (bound_->layers[l].name == layerName) {
                wanted = static_cast<int>(l);
                state = stateName.substr(dot + 1);
            }
        }
    }
    for (std::size_t l = 0; l < bound_->layers.size(); ++l) {
        if (wanted >= 0 && static_cast<int>(l) != wanted) continue;
        int s = bound_->layers[l].FindState(state);
        if (s < 0) continue;
        layers_[l].state = s;
        // Negative starts become 0, but values above 1 are kept: 2.5 in a looping state is the
        // middle of its third play.
        layers_[l].time = std::max(normalizedTime, 0.f);
        return;
    }
    Debug::LogWarning("Animator on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": state \"" + stateName +
                      "\" does not exist");
}

int Animator::layerCount() const { return bound_ ? static_cast<int>(bound_->layers.size()) : 0; }

std::string Animator::GetCurrentStateName(int layer) const {
    if (controller && controller != bound_) const_cast<Animator*>(this)->Reset();
    // A layer out of range gives an empty name without a warning, unlike the parameter calls.
    if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return bound_->layers[layer].states[layers_[layer].state].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (controller && controller != bound_) const_cast<Animator*>(this)->Reset();
    if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const AnimatorState& s = bound_->layers[layer].states[layers_[layer].state];
    info.name = s.name;
    info.normalizedTime = layers_[layer].time;
    info.length = s.length;
    info.loop = s.loop;
    return info;
}

// Bool and Trigger share the b field, which If and IfNot read. The comparisons use a float, so Int
// values beyond 16,777,216 may be rounded before Equals or NotEqual sees them.
bool Animator::Passes(const AnimatorCondition& c) const {
    const Value& v = values_[c.parameter];
    const AnimatorParameterType type = bound_->parameters[c.parameter].type;
    const float x = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
    switch (c.mode) {
        case AnimatorConditionMode::If: return v.b;
        case AnimatorConditionMode::IfNot: return !v.b;
        case AnimatorConditionMode::Greater: return x > c.threshold;
        case AnimatorConditionMode::Less: return x < c.threshold;
        case AnimatorConditionMode::Equals: return x == c.threshold;
        case AnimatorConditionMode::NotEqual: return x != c.threshold;
    }
    return false;
}

void Animator::Tick(float dt) {
    // Has no null test, so clearing the controller field takes effect here and drops all layers.
    if (controller != bound_) Reset();
    if (!bound_) return;
    bool anyClip = false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = bound_->layers[l];
        LayerState& ls = layers_[l];
        const AnimatorState& st = layer.states[ls.state];
        const float before = ls.time;
        // Normalised time keeps growing past 1 in states that do not loop, as exit times
        // above 1 expect; the pose holds the last frame.
        const float after = before + dt * speed * st.speed / st.length;
        ls.time = after;
        // At most one transition per layer and update; any-state transitions come first.
        for (const AnimatorTransition& t : layer.transitions) {
            // A negative from matches every state. The first transition in list order that passes
            // all tests is taken.
            if (t.from >= 0 && t.from != ls.state) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target on every Tick.
            if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime) {
                bool reached;
                if (st.loop && t.exitTime < 1) {
                    // Fires in the frame that crosses the exit time, once per round: with 0.75, a
                    // step from 1.7 to 1.8 takes the floor from 0 to 1, and the next crossing is
                    // at 2.75. The last part covers an exit time of 0 on entry, where no floor
                    // changes yet.
                    reached = std::floor(after - t.exitTime) > std::floor(before - t.exitTime) || (before == 0 && t.exitTime <= 0);
                } else {
                    // Stays true once passed, so the transition can still wait for its conditions.
                    reached = after >= t.exitTime;
                }
                if (!reached) continue;
            }
            bool ok = true;
            for (const AnimatorCondition& c : t.conditions) ok = ok && Passes(c);
            if (!ok) continue;
            // Triggers are used up only when the whole transition passes, so one whose other
            // conditions fail stays set for later. Layers run in order, so a trigger used here is
            // already gone for the layers after this one.
            for (const AnimatorCondition& c : t.conditions) {
                if (bound_->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
            }
            ls.state = t.to;
            // Time beyond the exit point is not carried over; the new state begins at its first
            // frame.
            ls.time = 0;
            break;
        }
        anyClip = anyClip || layer.states[ls.state].clip != nullptr;
    }
    // Runs after the loop because hooks fired by sampling may rebuild layers_, which would leave
    // the references held in the loop dangling.
    if (anyClip) SampleClips();
}

void Animator::PrefetchTickData() const {
    if (const GameObject* go = gameObject()) {
        // The active flags sit just before the object's last field (a pointer).
        __builtin_prefetch(reinterpret_cast<const char*>(go) + sizeof(GameObject) - 2 * sizeof(void*));
    }
    // A prefetch is only a hint and does not fault, so the null data pointer of an empty list does
    // no harm.
    __builtin_prefetch(layers_.data());
    __builtin_prefetch(values_.data());
}

void Animator::SampleClips() {
    bool any = false;
    for (std::size_t l = 0; l < layers_.size() && !any; ++l) any = bound_->layers[l].states[layers_[l].state].clip != nullptr;
    if (!any) return;
    Ref<Animator> self(this);
    for (std::size_t l = 0; l < layers_.size() && self && bound_; ++l) {
        const AnimatorState& st = bound_->layers[l].states[layers_[l].state];
        const std::shared_ptr<AnimationClip> clip = st.clip;  // held: a hook may change the controller
        if (!clip || !gameObject()) continue;
        LayerState& ls = layers_[l];
        // Looks the children up again only when the layer's clip changes, which spares the path
        // search, and a repeated warning for a missing child, on each frame.
        if (ls.bound != clip.get()) {
            ls.binding = clip->Bind(*gameObject());
            ls.bound = clip.get();
        }
        // The state's time, in seconds of the clip: looping states wrap, others hold the end.
        const float played = ls.time;
        // At 2.25 a looping state gives 0.25 and any other gives 1. The state's loop flag decides
        // here, not the clip's wrap mode, and the clip is stretched over the state: a 1 second
        // clip in a 2 second state plays at half speed.
        const float u = st.loop ? played - std::floor(played) : std::min(played, 1.f);
        // Sampling can run hooks that reset this animator: the binding is held outside
        // the layer list meanwhile and goes back only if the layer is still the same.
        AnimationClip::Binding binding = std::move(ls.binding);
        const unsigned generation = generation_;
        clip->Sample(binding, u * clip->length);
        // self is tested first because a hook may have destroyed this animator, and its members
        // with it.
        if (self && generation == generation_ && l < layers_.size() && layers_[l].bound == clip.get()) {
            layers_[l].binding = std::move(binding);
        } else if (self && l < layers_.size()) {
            // The binding was moved out and is not coming back, so the layer must look its objects
            // up again next time.
            layers_[l].bound = nullptr;
        }
    }
}

// The given time holds for this run alone; once the flag is cleared, the regular pass uses the
// scaled frame time again.
void Animator::UpdateAll(float dt) {
    gPassDelta = dt;
    gPassDeltaGiven = true;
    Live().Run();
    gPassDeltaGiven = false;
}

// Only the settings are registered as fields; parameter values and layer states are rebuilt from
// the controller after loading.
ENGINE_REGISTER_COMPONENT_AS(Animator, Component, "Animator") {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
}

}  // namespace engine
