/*
 * Creates windows from templates under one persistent root and keeps them in viewList, keyed by
 * registered type name. Opening goes from that map to an existing window, or to a new instance
 * that is registered once its Init has run. Closing runs Close, hides the window and, when asked,
 * destroys it and erases its entry. A window's own teardown comes back through RemoveView, so the
 * map can change while a close is under way.
 */
#include "ui/UIManager.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/ui/GraphicRaycaster.h"

engine::Transform* UIManager::UiRoot() {
    if (_uiRoot && !_uiRoot->IsDestroying()) return _uiRoot.get();
    // The kept camera was found under the old root, so both references are dropped together and
    // UiCamera searches the new root.
    _uiRoot.reset();
    _uiCamera.reset();
    auto prefab = engine::Resources::Load<engine::Prefab>(kPrefabFolder + "UiRoot");
    if (!prefab) {
        engine::Debug::LogError("UIManager: no template " + kPrefabFolder + "UiRoot");
        return nullptr;
    }
    engine::GameObject* root = engine::Content::Instantiate(*prefab);
    if (!root) return nullptr;
    root->SetName("UiRoot");
    engine::GameObject::DontDestroyOnLoad(root);
    _uiRoot = root->transform();
    return _uiRoot.get();
}

engine::Camera* UIManager::UiCamera() {
    if (_uiCamera) return _uiCamera.get();
    engine::Transform* root = UiRoot();
    if (!root) return nullptr;
    // A failed search is not remembered: the next call looks for the child again.
    if (engine::Transform* node = root->Find("Camera")) _uiCamera = node->gameObject()->GetComponent<engine::Camera>();
    return _uiCamera.get();
}

BaseView* UIManager::GetWindowByName(const std::string& name) {
    auto it = viewList.find(name);
    return it == viewList.end() ? nullptr : it->second.get();
}

// A window that is already showing is returned untouched, a hidden one is shown again and gets a
// fresh Init, and otherwise the template is instantiated. A negative siblingIndex leaves the
// window's place among its siblings alone.
BaseView* UIManager::OpenWindowByName(const std::string& name, int siblingIndex, const engine::Args& args) {
    if (name.empty()) {
        engine::Debug::LogError("UIManager: a window class without a registered name");
        return nullptr;
    }
    auto it = viewList.find(name);
    // An entry whose reference has gone null counts as no window, so the call goes on to build a
    // new one.
    if (it != viewList.end() && !it->second) viewList.erase(it), it = viewList.end();
    if (it != viewList.end()) {
        BaseView* view = it->second.get();
        // An open window keeps the arguments it was first opened with.
        if (view->gameObject()->activeSelf()) return view;
        view->gameObject()->SetActive(true);
        if (siblingIndex >= 0) view->transform()->SetSiblingIndex(siblingIndex);
        view->Init(args);
        return view;
    }
    auto prefab = engine::Resources::Load<engine::Prefab>(kPrefabFolder + name);
    if (!prefab) {
        engine::Debug::LogError("UIManager: no window template " + kPrefabFolder + name);
        return nullptr;
    }
    engine::Transform* root = UiRoot();
    engine::GameObject* go = engine::Content::Instantiate(*prefab, root, false);
    if (!go) return nullptr;
    if (siblingIndex >= 0) go->transform()->SetSiblingIndex(siblingIndex);
    go->SetActive(true);
    BaseView* view = nullptr;
    for (const auto& c : go->components()) {
        const engine::TypeInfo* info = c->GetTypeInfo();
        // The registered name must match exactly; a component of a derived class under another
        // name is not accepted.
        if (info && info->name == name) view = dynamic_cast<BaseView*>(c.get());
    }
    if (!view) {
        engine::Debug::LogError("UIManager: template " + kPrefabFolder + name + " carries no " + name);
        engine::Object::Destroy(go);
        return nullptr;
    }
    view->Init(args);
    // Registered only after Init: during its own Init a window is not yet found.
    if (view->gameObject() && !view->IsDestroying()) viewList[name] = view;
    return view;
}

void UIManager::CloseWindow(const std::string& viewName, bool isDestroy) {
    auto it = viewList.find(viewName);
    if (it == viewList.end()) return;
    // A copy of the reference, because Close may change viewList and leave the iterator invalid.
    engine::Ref<BaseView> view = it->second;
    if (view && view->IsForever) return;
    if (view && !view->IsDestroying()) {
        view->Close();
        // Close is virtual and may destroy the window, so the reference is tested again. With
        // isDestroy false the hidden window stays registered for the next open.
        if (view) view->gameObject()->SetActive(false);
    }
    if (isDestroy) {
        if (view) engine::Object::Destroy(view->gameObject());
        // Looked up afresh and compared, so an entry that now holds a newer window under this key
        // is kept.
        auto again = viewList.find(viewName);
        if (again != viewList.end() && again->second == view) viewList.erase(again);
    }
}

void UIManager::CloseAllWindows(bool isDestroy) {
    // The keys are copied first because CloseWindow erases from the map being walked.
    std::vector<std::string> keys;
    for (const auto& [key, view] : viewList) keys.push_back(key);
    for (const std::string& key : keys) CloseWindow(key, isDestroy);
}

void UIManager::RemoveView(const std::string& name) { viewList.erase(name); }

void UIManager::RemoveView(BaseView* view) {
    if (!view) return;
    const engine::TypeInfo* info = view->GetTypeInfo();
    if (!info) return;
    auto it = viewList.find(info->name);
    if (it != viewList.end() && it->second.get() == view) viewList.erase(it);
}

void UIManager::EventActive(bool isActive) {
    if (!_uiRoot) return;
    engine::GameObject* root = _uiRoot->gameObject();
    if (auto* raycaster = root->GetComponent<engine::GraphicRaycaster>()) raycaster->SetEnabled(isActive);
    if (engine::Transform* es = _uiRoot->Find("EventSystem")) es->gameObject()->SetActive(isActive);
}
