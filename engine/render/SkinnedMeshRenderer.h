#pragma once
// A mesh renderer whose shape blends between named targets (a figure's body weight).
// Weights are in percent, 0..100, one per blend shape.
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::vector<std::string> blendShapeNames;
    std::vector<float> blendShapeWeights;

    int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    // -1 for an unknown name.
    int GetBlendShapeIndex(const std::string& name) const;
    // An index outside the blend shapes logs one line and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    void OnAfterDeserialize() override { blendShapeWeights.resize(blendShapeNames.size(), 0.f); }
};

}  // namespace engine
