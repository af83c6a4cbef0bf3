/*
 * Builds toasts from a template and takes them down again. Create places the copy under the UI
 * root, stores the message and calls Init, which writes the text and starts the rise. A toast ends
 * either in Finish, when the rise completes, or in the REMOVE_MESSAGE_BOX listener, whichever
 * comes first. The finished_ flag lets only one of them run, so each toast gives back its step of
 * the shared DefaultLayer once.
 */
#include "ui/widgets/MessageBox.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "ui/UIManager.h"

MessageBox* MessageBox::Create(const std::string& message) {
    auto prefab = engine::Resources::Load<engine::Prefab>(UIManager::kPrefabFolder + "MessageBox");
    if (!prefab) {
        engine::Debug::LogError("MessageBox: no template " + UIManager::kPrefabFolder + "MessageBox");
        return nullptr;
    }
    engine::GameObject* go = engine::Content::Instantiate(*prefab);
    if (!go) return nullptr;
    if (auto* canvas = go->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(DefaultLayer);
    // Counted only after the copy exists: the early returns above leave the counter alone, as no
    // toast would be there to lower it again.
    ++DefaultLayer;
    go->SetActive(true);
    engine::Transform* t = go->transform();
    t->SetParent(UIManager::UiRoot(), true);
    t->SetLocalScale({1, 1, 1});
    engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, p.y, -800});
    go->SetName("MessageBox");
    auto* box = go->GetComponent<MessageBox>();
    if (!box) box = go->AddComponent<MessageBox>();
    // Must be set before Init, which copies it into the Text.
    box->message = message;
    engine::Vector2 size{0, 0};
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) size = rt->sizeDelta();
    box->Init(size.x, size.y);
    return box;
}

void MessageBox::Awake() {
    // Each live toast listens for itself, so one event takes down all that are up.
    EventListenerManager::RegisterEventListener<>(this, ConstantDefine::REMOVE_MESSAGE_BOX, [this] {
        if (finished_) return;
        finished_ = true;
        MoveTween.Kill(false);
        engine::Object::Destroy(gameObject());
        --DefaultLayer;
    });
}

void MessageBox::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::REMOVE_MESSAGE_BOX); }

void MessageBox::Init(float width, float height) {
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, p.y + 400, p.z});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) rt->SetSizeDelta({width, height});
    if (engine::Transform* textNode = t->Find("Text")) {
        if (auto* text = textNode->gameObject()->GetComponent<engine::Text>()) text->SetText(message);
    }
    // Taken after the 400 unit lift, so the rise starts from there: a template at y 0 starts at
    // 400 and ends at 600.
    origin_ = t->localPosition();
    MoveTween = engine::tween::DOLocalMoveY(t, origin_.y + 200, 1.5f).OnComplete([this] { Finish(); });
}

void MessageBox::Finish() {
    if (finished_) return;
    finished_ = true;
    transform()->SetLocalPosition(origin_);
    engine::Object::Destroy(gameObject());
    --DefaultLayer;
}

ENGINE_REGISTER_COMPONENT(MessageBox, engine::Component) { t.Field("message", &MessageBox::message); }
