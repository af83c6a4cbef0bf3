/*
 * Keeps blend shape weights beside their names. The name list sets how many shapes there are, and
 * the weight list is fitted to it on each successful write.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& name) const {
    for (std::size_t i = 0; i < blendShapeNames.size(); ++i) {
        if (blendShapeNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Debug::LogWarning("SkinnedMeshRenderer on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                          ": no blend shape " + std::to_string(index));
        return;
    }
    // Names may have been added since the last fit, so the list is sized before the indexed write;
    // new entries start at 0.
    blendShapeWeights.resize(blendShapeNames.size(), 0.f);
    blendShapeWeights[index] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // Checked against the weights, not the names, because a shape never written may have no entry
    // yet.
    if (index < 0 || index >= static_cast<int>(blendShapeWeights.size())) return 0;
    return blendShapeWeights[index];
}

ENGINE_REGISTER_COMPONENT_AS(SkinnedMeshRenderer, MeshRenderer, "SkinnedMeshRenderer") {
    t.Field("blendShapeNames", &SkinnedMeshRenderer::blendShapeNames)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

}  // namespace engine
