#pragma once
// Base of every window: a component on the root of a window template, opened, closed and
// looked up through UIManager. The window's creation callback (Awake: node lookups, button
// wiring, bus listeners) runs before Init, its start hook after Init and before its first
// frame.
#include <functional>

#include "engine/core/Args.h"
#include "engine/scene/Component.h"

class BaseView : public engine::Component {
public:
    // Declared for windows that want one; nothing in the game sets or calls it.
    std::function<void()> CloseCallBack;
    // True from Init to Close.
    bool IsActive = false;
    // Set only in a window template: the manager never closes such a window.
    bool IsForever = false;

    // Arguments in positions each window defines; the base marks the window active.
    virtual void Init(const engine::Args& args);
    virtual void Close();

    // The teardown hook: drops this window's registration (only if it is this window).
    void OnDestroy() override;
};
