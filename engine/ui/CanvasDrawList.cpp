/*
 * Flattens the trees of the enabled root canvases into one list and sorts it into drawing order.
 * Collect walks each tree parent first and numbers the items with a counter shared by all roots.
 * That number settles ties in the sort, so at equal sorting order a child is drawn over its parent
 * and a later sibling over an earlier one.
 */
#include "engine/ui/CanvasDrawList.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// canvas: the canvas nearest above t's parent (what GetComponentInParent would find
// there), carried down so that no graphic looks up its own.
void Collect(const Transform* t, Canvas* canvas, Canvas* root, Camera* camera, bool withModels, std::vector<CanvasDrawItem>& out,
             int& next) {
    GameObject* go = t->gameObject();
    // Stops the whole branch: nothing below an inactive object is active in the hierarchy.
    if (!go || !go->activeInHierarchy()) return;
    // Items go in with order 0 and are corrected after the loop, because the object's own canvas
    // may come after its graphics in the component list.
    const std::size_t first = out.size();
    Canvas* own = nullptr;  // the object's first canvas, as GetComponent finds it
    for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (!g->isActiveAndEnabled()) continue;
            out.push_back({g, nullptr, root, camera, 0, next++});
        } else if (auto* r = withModels ? dynamic_cast<MeshRenderer*>(c.get()) : nullptr; r && r->isVisible()) {
            out.push_back({nullptr, r, root, camera, 0, next++});
        } else if (auto* k = own ? nullptr : dynamic_cast<Canvas*>(c.get())) {
            own = k;
        }
    }
    // An object's own canvas governs its graphics as well as its children.
    if (own) canvas = own;
    if (out.size() > first) {
        const int order = canvas ? canvas->effectiveSortingOrder() : 0;
        for (std::size_t i = first; i < out.size(); ++i) out[i].sortingOrder = order;
    }
    for (const Transform* child : t->children()) Collect(child, canvas, root, camera, withModels, out, next);
}

}  // namespace

std::vector<CanvasDrawItem> CanvasDrawList::Build(bool withModels) {
    std::vector<CanvasDrawItem> items;
    int next = 0;
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->isRootCanvas() || !c->transform() || !c->isActiveAndEnabled()) continue;
        Camera* camera = c->eventCamera();
        const GameObject* above = c->transform()->parent() ? c->transform()->parent()->gameObject() : nullptr;
        Canvas* outer = above ? above->GetComponentInParent<Canvas>() : nullptr;
        Collect(c->transform(), outer, c, camera, withModels && c->renderMode() != RenderMode::WorldSpace, items, next);
    }
    std::stable_sort(items.begin(), items.end(), [](const CanvasDrawItem& a, const CanvasDrawItem& b) {
        const bool ao = a.camera == nullptr, bo = b.camera == nullptr;
        // Exactly one of the two is an overlay here, and the one with a camera goes first whatever
        // the sorting orders: a camera item of order 100 still lies below an overlay item of order
        // -5.
        if (ao != bo) return bo;
        // Cameras of equal depth fall through, so their items are mixed by sorting order.
        if (!ao && a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
    return items;
}

}  // namespace engine
