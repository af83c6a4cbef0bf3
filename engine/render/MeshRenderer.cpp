/*
 * Registers MeshRenderer with the type registry under fixed field names; its material is a record
 * of its own, registered in Material.cpp.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Mesh.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_AS(MeshRenderer, Component, "MeshRenderer") {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("meshAsset", &MeshRenderer::meshAsset)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

}  // namespace engine
