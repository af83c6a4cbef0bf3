/*
 * Walks the tree under the root twice, children first and then parents first, leaving out the
 * whole subtree of an inactive object. Both passes finish before the call returns, and a null root
 * does nothing.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void Up(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    for (Transform* c : t->children()) Up(c);
    // The fitter goes before the group on the same object, because the group places its children
    // inside the rectangle the fitter leaves.
    if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->Fit();
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->SetLayout();
}

void Down(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) g->SetLayout();
    for (Transform* c : t->children()) Down(c);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    Up(root);
    Down(root);
}

}  // namespace engine
