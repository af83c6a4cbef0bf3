/*
 * Keeps the on/off state in Ison and mirrors it to the nodes through Apply, whether it was changed
 * by a click or by code.
 */
#include "services/consent/SwitchButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(SwitchButton, engine::Component) {}

namespace {

// Adds a Button where the node has none. The owner is held raw, which relies on the nodes being
// its children.
void OnClick(engine::GameObject* node, SwitchButton* owner) {
    if (!node) return;
    auto* button = node->GetComponent<engine::Button>();
    if (!button) button = node->AddComponent<engine::Button>();
    button->onClick().Add([owner] { owner->Click(); });
}

}  // namespace

void SwitchButton::Awake() {
    engine::Transform* t = transform();
    if (engine::Transform* n = t->Find("openbg")) openbg = n->gameObject();
    if (engine::Transform* n = t->Find("closebg")) closebg = n->gameObject();
    if (engine::Transform* n = t->Find("dot")) dot = dynamic_cast<engine::RectTransform*>(n);
}

void SwitchButton::Start() {
    // Start and SetIson can come in either order; whichever is first saves the knob's position,
    // because Apply replaces x and must keep y and z.
    if (!init) {
        init = true;
        if (dot) dotVec = dot->anchoredPosition3D();
    }
    Apply();
    if (dot) OnClick(dot->gameObject(), this);
    OnClick(openbg.get(), this);
    OnClick(closebg.get(), this);
}

void SwitchButton::Apply() {
    if (openbg) openbg->SetActive(Ison);
    if (!dot) return;
    dotVec.x = Ison ? openPos : closePos;
    dot->SetAnchoredPosition3D(dotVec);
}

void SwitchButton::Click() {
    Ison = !Ison;
    // The listener runs before Apply, so it sees the new Ison but the knob's old position.
    if (OnChange) OnChange(Ison);
    Apply();
}

void SwitchButton::SetIson(bool v) {
    if (!init) {
        init = true;
        if (dot) dotVec = dot->anchoredPosition3D();
    }
    Ison = v;
    Apply();
}
