#pragma once
// An on/off switch: the "open" background shows while on, the knob sits at x 31 when on
// and -2 when off. A click on the knob or either background flips it and reports the new
// state; SetIson sets it without a report.
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class SwitchButton : public engine::Component {
public:
    static constexpr float openPos = 31.f;
    static constexpr float closePos = -2.f;

    std::function<void(bool)> OnChange;
    engine::Ref<engine::GameObject> openbg;
    engine::Ref<engine::GameObject> closebg;
    engine::Ref<engine::RectTransform> dot;
    bool Ison = true;
    engine::Vector3 dotVec{};
    bool init = false;

    void Awake() override;
    void Start() override;
    void Click();
    void SetIson(bool v);

private:
    void Apply();
};
