#pragma once
// A keyframe clip: curves over time, each on one object below the animated one (by child
// path, "" for the object itself) and one property. JSON under the resource root:
//   { "length": 1.5, "wrapMode": "loop",
//     "curves": [
//       { "path": "", "property": "localPosition",
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1.5, "value": [0, 2, 0] } ] },
//       { "path": "Arrow", "property": "localRotation", "keys": [ { "time": 0, "value": [0, 0, -60] } ] },
//       { "path": "Model", "property": "active", "keys": [ { "time": 0, "value": false }, { "time": 1, "value": true } ] },
//       { "path": "Icon", "property": "color", "keys": [ { "time": 0, "value": [1, 1, 1, 0] } ] },
//       { "path": "Bar", "property": "fillAmount", "keys": [ { "time": 0, "value": 0 } ] } ] }
// Properties: localPosition, localScale (3 numbers), localRotation (Euler degrees, 3
// numbers, interpolated per angle so a key of 360 turns a whole round), active (true or
// false, held until the next key), color (of the object's Graphic: 3 or 4 numbers or
// "#RRGGBB"), fillAmount (of its Image). Values between keys are linear; before the first
// key and after the last the end key holds. Wrap modes: "once" (plays to the end and
// stops there), "loop", "pingpong" (forward, then back), "clamp" (holds the last frame
// and keeps playing). Without "length" the clip lasts until its last key.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/storage/Resources.h"

namespace engine {

class GameObject;

enum class AnimationWrapMode { Once = 0, Loop = 1, PingPong = 2, Clamp = 3 };
enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Active, Color, FillAmount };

struct AnimationKey {
    float time = 0;  // seconds from the clip's start
    Vector4 value{0, 0, 0, 0};  // as many components as the property has
};

struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // by time
    Vector4 Evaluate(float time) const;
};

class AnimationClip : public Asset {
public:
    float length = 0;  // seconds
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    std::vector<AnimationCurve> curves;

    // The objects a clip's curves animate below one root, found once per play.
    struct Binding {
        std::vector<Ref<GameObject>> targets;  // one per curve; null where the path is missing
    };
    // Finds each curve's object; a missing one logs one line naming the clip and path.
    Binding Bind(GameObject& root) const;
    // Writes every curve's value at clip time t (seconds, already wrapped).
    void Sample(const Binding& binding, float t) const;
    // Time into the clip after t seconds of play, by wrap mode; ended is set once a clip
    // that plays once has reached its end.
    float WrapTime(double t, bool& ended) const;

    // Null, after one error line naming source, when malformed.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& source);
    // Resources::Load<AnimationClip> reads "<path>.json"; registered on first use.
    static void RegisterLoader();
};

}  // namespace engine
