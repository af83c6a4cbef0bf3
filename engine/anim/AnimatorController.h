#pragma once
// A state machine asset for animators, loaded from JSON under the resource root:
//   { "parameters": [ { "name": "ToIdle", "type": "Trigger" },
//                     { "name": "Speed", "type": "Float", "default": 1 } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//       "states": [ { "name": "Idle", "length": 1, "loop": true, "speed": 1 },
//                   { "name": "Open", "clip": "Anim/DoorOpen" } ],
//       "transitions": [ { "from": "Idle", "to": "Walk", "hasExitTime": false, "exitTime": 0.9,
//                          "conditions": [ { "parameter": "ToWalk", "mode": "If" } ] },
//                        { "from": "Any", "to": "Win", "canTransitionToSelf": false, ... } ] } ] }
// Parameter types: Trigger, Bool, Float, Int. Condition modes: If, IfNot, Greater, Less,
// Equals, NotEqual (the last four compare with "threshold").
// A state may name a keyframe clip (AnimationClip, by resource path): while the state is
// current, the clip plays on the animator's object at the state's time. Such a state's
// length and loop default to the clip's (loop for "loop" and "pingpong" clips); a clip that
// cannot be loaded is one error line, and the state plays without it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"
#include "engine/storage/Resources.h"

namespace engine {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one play at speed 1
    bool loop = false;
    float speed = 1;
    std::shared_ptr<AnimationClip> clip;  // sampled on the animator's object; may be null
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = any state
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 1;  // in normalised time of the source state
    float duration = 0;  // seconds; kept for the renderer, the switch itself is immediate
    bool canTransitionToSelf = true;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order
    int FindState(const std::string& name) const;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(const std::string& name) const;
    // Builds a controller from its JSON; null, after one error line naming source, when the
    // text is malformed or refers to states or parameters that do not exist.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& source);
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& source);
    // Resources::Load<AnimatorController> reads "<path>.json"; registered on first use.
    static void RegisterLoader();
};

}  // namespace engine
