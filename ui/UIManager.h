#pragma once
// The window manager: opens windows from their templates "UI/Prefab/<class name>" under the
// persistent UI root "UiRoot", closes them and finds them by class. Main thread only.
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/Args.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/BaseView.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class UIManager {
public:
    static inline const std::string kPrefabFolder = "UI/Prefab/";

    // The persistent UI root, made from "UI/Prefab/UiRoot" on first use (and again when
    // the kept one was destroyed).
    static engine::Transform* UiRoot();
    // The camera of the root's child "Camera"; looked up once and kept.
    static engine::Camera* UiCamera();

    // Opens the window of class T (see OpenWindowByName); the open window, or null when
    // its template is missing or does not carry a T.
    template <class T>
    static T* OpenWindow(int siblingIndex = -1, const engine::Args& args = {}) {
        static_assert(std::is_base_of_v<BaseView, T>);
        return dynamic_cast<T*>(OpenWindowByName(ClassName<T>(), siblingIndex, args));
    }
    template <class T>
    static void CloseWindow(bool isDestroy = true) {
        CloseWindow(ClassName<T>(), isDestroy);
    }
    static void CloseWindow(const std::string& viewName, bool isDestroy = true);
    // Closes every registered window but those flagged IsForever.
    static void CloseAllWindows(bool isDestroy = true);

    template <class T>
    static T* GetWindow() {
        return dynamic_cast<T*>(GetWindowByName(ClassName<T>()));
    }
    template <class T>
    static bool IsActiveWindow() {
        BaseView* view = GetWindowByName(ClassName<T>());
        return view && view->IsActive;
    }

    // Drops the registration under the key when present.
    static void RemoveView(const std::string& name);
    // Drops the registration of this very window; a newer window of the same class that
    // took the key since stays registered.
    static void RemoveView(BaseView* view);

    // Switches the root's raycaster and its "EventSystem" child; nothing without a root.
    static void EventActive(bool isActive);

    // The registered window under a key, or null.
    static BaseView* GetWindowByName(const std::string& name);
    static BaseView* OpenWindowByName(const std::string& name, int siblingIndex, const engine::Args& args);
    static std::size_t OpenCount() { return viewList.size(); }

    template <class T>
    static std::string ClassName() {
        const engine::TypeInfo* info = engine::TypeRegistry::Of<T>();
        return info ? info->name : std::string();
    }

private:
    static inline std::map<std::string, engine::Ref<BaseView>> viewList;
    static inline engine::Ref<engine::Transform> _uiRoot;
    static inline engine::Ref<engine::Camera> _uiCamera;
};
