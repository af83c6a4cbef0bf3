/*
 * Builds a box by copying a prefab, fills in its text and button, and pushes the copy on a stack
 * that Close pops from the back.
 */
#include "native/TestMessageBox.h"

#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"

void TestMessageBox::Show(const std::string& message, std::function<void()> onOK) {
    if (!UIRoot) {
        if (engine::GameObject* root = engine::GameObject::Find("UIRoot")) UIRoot = engine::Ref<engine::Transform>(root->transform());
    }
    auto prefab = engine::Resources::Load<engine::Prefab>(kTemplatePath);
    if (!prefab) return;
    engine::GameObject* copy = engine::Content::Instantiate(*prefab, UIRoot.get(), false);
    if (!copy) return;
    // A copy without the component is logged but still pushed below, so Close can remove it.
    if (auto* box = copy->GetComponent<TestMessageBox>()) {
        if (box->messageText) box->messageText->SetText(message);
        if (box->okBtn && onOK) box->okBtn->onClick().Add(std::move(onOK));
    } else {
        engine::Debug::LogError(std::string(kTemplatePath) + " has no TestMessageBox on its root");
    }
    uistack.emplace_back(copy);
}

void TestMessageBox::Close() {
    if (uistack.empty()) return;
    // The reference is copied before the pop; if its object is already gone, the entry is dropped
    // without a Destroy.
    engine::Ref<engine::GameObject> top = uistack.back();
    uistack.pop_back();
    if (top) engine::Object::Destroy(top.get());
}

ENGINE_REGISTER_COMPONENT(TestMessageBox, engine::Component) {
    t.Field("okBtn", &TestMessageBox::okBtn).Field("messageText", &TestMessageBox::messageText);
}
