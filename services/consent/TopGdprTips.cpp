#include "services/consent/TopGdprTips.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(TopGdprTips, engine::Component) {}

void TopGdprTips::SetOutGameLevelEnd(std::function<void()> callback) {
    if (Inst) Inst->OutGameLevelEnd = std::move(callback);
}

void TopGdprTips::RemoveOutGameLevelEnd() {
    if (Inst) Inst->OutGameLevelEnd = nullptr;
}

void TopGdprTips::Close() {
    if (!Inst) return;
    Inst->OutGameLevelEnd = nullptr;
    engine::Object::Destroy(Inst->gameObject());
    isshow = false;
}

void TopGdprTips::OnDestroy() {
    if (Inst.get() == this) Inst = nullptr;
}
