/*
 * Shows a tip to EU users who opted out of something and takes them to the consent switches when
 * tapped. Create decides whether a tip is due, Start registers it in Inst and slides it in, and
 * Close or OnDestroy clears the shared state. ButtonShow and isshow are static, so they carry over
 * from one tip to the next.
 */
#include "services/consent/TopGdprTips.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/consent/GDPRTemplate.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"

ENGINE_REGISTER_COMPONENT(TopGdprTips, engine::Component) {}

void TopGdprTips::Create() {
    // A tip needs a finished consent check, an EU user and at least one opt-out. If one of these
    // fails, the button is hidden and an existing tip is removed.
    if (!GdprInit::GDPRChecked || !Gdpr::IsEu() || Gdpr::ChartBoostHasCD()) {
        ButtonShow = false;
        if (Inst) engine::Object::Destroy(Inst->gameObject());
        return;
    }
    // A tip was already brought up, so only the button is switched on.
    if (isshow) {
        ButtonShow = true;
        return;
    }
    auto prefab = engine::Resources::Load<engine::Prefab>(kResource);
    if (!prefab) {
        engine::Debug::LogError(std::string("TopGdprTips: no resource ") + kResource);
        return;
    }
    engine::GameObject* go = engine::Content::Instantiate(*prefab);
    if (!go) return;
    auto* tip = go->AddComponent<TopGdprTips>();
    engine::Ref<TopGdprTips> self(tip);
    if (engine::Transform* bg = go->transform()->Find("bg")) {
        auto* button = bg->gameObject()->GetComponent<engine::Button>();
        if (!button) button = bg->gameObject()->AddComponent<engine::Button>();
        button->onClick().Add([self] {
            // The level-end report has to run before Close, because Close clears the callback.
            if (self && self->OutGameLevelEnd) self->OutGameLevelEnd();
            Close();
            Gdpr::ChangeToThis(3);
        });
    }
}

void TopGdprTips::Start() {
    isshow = true;
    Inst = this;
    engine::Transform* bg = transform()->Find("bg");
    if (bg) rect = dynamic_cast<engine::RectTransform*>(bg);
    if (engine::Transform* text = transform()->Find("bg/Text")) {
        if (auto* t = text->gameObject()->GetComponent<engine::Text>()) {
            const GDPRTemplate* row = GDPRTemplate::Tem("@1023");
            t->SetText(row ? row->text : std::string());
        }
    }
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (!rect) return;
    engine::RectTransform* r = rect.get();
    const engine::Vector2 rest = r->anchoredPosition();
    // Starts one height above the resting place and slides to (0, 0) in one second: with a rest of
    // (0, 0) and a height of 120, y runs from 120 to 0.
    r->SetAnchoredPosition(rest + engine::Vector2(0, r->rect().height));
    engine::tween::To<engine::Vector2>(
        r, [r] { return r->anchoredPosition(); }, [r](const engine::Vector2& p) { r->SetAnchoredPosition(p); },
        engine::Vector2(0, 0), 1.f);
}

void TopGdprTips::SetOutGameLevelEnd(std::function<void()> callback) {
    if (Inst) Inst->OutGameLevelEnd = std::move(callback);
}

void TopGdprTips::RemoveOutGameLevelEnd() {
    if (Inst) Inst->OutGameLevelEnd = nullptr;
}

void TopGdprTips::Close() {
    if (!Inst) return;
    // Dropped first so that a level-end report cannot fire from a tip that is being closed.
    Inst->OutGameLevelEnd = nullptr;
    engine::Object::Destroy(Inst->gameObject());
    isshow = false;
}

void TopGdprTips::OnDestroy() {
    // However it goes (a tap, the consent scene, a later start screen without an opt-out),
    // a tip that is gone is no longer shown, so a new opt-out brings up a new one.
    if (Inst.get() == this) {
        Inst = nullptr;
        isshow = false;
    }
}
