#include "engine/ui/CanvasDrawList.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

void Collect(const Transform* t, Canvas* root, Camera* camera, bool withModels, std::vector<CanvasDrawItem>& out, int& next) {
    GameObject* go = t->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (!g->isActiveAndEnabled()) continue;
            Canvas* canvas = g->canvas();
            out.push_back({g, nullptr, root, camera, canvas ? canvas->effectiveSortingOrder() : 0, next++});
        } else if (auto* r = withModels ? dynamic_cast<MeshRenderer*>(c.get()) : nullptr; r && r->isVisible()) {
            Canvas* canvas = go->GetComponentInParent<Canvas>();
            out.push_back({nullptr, r, root, camera, canvas ? canvas->effectiveSortingOrder() : 0, next++});
        }
    }
    for (const Transform* child : t->children()) Collect(child, root, camera, withModels, out, next);
}

}  // namespace

std::vector<CanvasDrawItem> CanvasDrawList::Build(bool withModels) {
    std::vector<CanvasDrawItem> items;
    int next = 0;
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->isRootCanvas() || !c->transform() || !c->isActiveAndEnabled()) continue;
        Camera* camera = c->eventCamera();
        Collect(c->transform(), c, camera, withModels && c->renderMode() != RenderMode::WorldSpace, items, next);
    }
    std::stable_sort(items.begin(), items.end(), [](const CanvasDrawItem& a, const CanvasDrawItem& b) {
        const bool ao = a.camera == nullptr, bo = b.camera == nullptr;
        if (ao != bo) return bo;
        if (!ao && a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
    return items;
}

}  // namespace engine
