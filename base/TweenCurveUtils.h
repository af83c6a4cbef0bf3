#pragma once
// Named animation curves packaged under the resource folder "AnimationCurves", one JSON
// file a curve: { "keys": [[time, value], ...] } (keys by time, linear between them).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/storage/Resources.h"

class AnimationCurveAsset : public engine::Asset {
public:
    engine::AnimationCurve curve;  // the value is the key's first component
    float Evaluate(float time) const { return curve.Evaluate(time).x; }
};

class TweenCurveUtils {
public:
    // Every curve asset of the folder, loaded the first time the list is empty.
    static const std::vector<std::shared_ptr<AnimationCurveAsset>>& CurveAssets();
    static std::shared_ptr<AnimationCurveAsset> Get(const std::string& name);
    static std::optional<engine::AnimationCurve> GetCurve(const std::string& name);
    static void Reset() { curveAssets.clear(); }

    static inline std::vector<std::shared_ptr<AnimationCurveAsset>> curveAssets;
};
