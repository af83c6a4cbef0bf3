#pragma once
// Lookups the windows do when they are created: a node by path under a root, and a
// component on it. A missing node logs one line naming the window and the path.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace uinodes {

inline engine::Transform* Node(engine::Transform* root, const std::string& path) {
    if (!root) return nullptr;
    engine::Transform* t = root->Find(path);
    if (!t) engine::Debug::LogError(root->name() + ": no node " + path);
    return t;
}

template <class T>
T* Get(engine::Transform* root, const std::string& path) {
    engine::Transform* t = Node(root, path);
    if (!t) return nullptr;
    T* c = t->gameObject()->GetComponent<T>();
    if (!c) engine::Debug::LogError(root->name() + ": node " + path + " carries no " + typeid(T).name());
    return c;
}

inline void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject()->SetActive(active);
}

}  // namespace uinodes
