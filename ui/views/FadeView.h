#pragma once
// The full-screen cover of a scene load: opaque at once (as its template sets it), faded
// out by Hide once the new level runs.
#include <functional>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "ui/BaseView.h"

class FadeView : public BaseView {
public:
    engine::Ref<engine::Image> BgImg;
    engine::tween::Tween fadeTween;

    void Awake() override;
    // Fades to transparent over 1 s, closes the window, then runs the callback (if any).
    void Hide(std::function<void()> hideCompeletFun);
};
