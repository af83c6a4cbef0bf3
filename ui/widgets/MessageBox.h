#pragma once
// The rising toast: a copy of "UI/Prefab/MessageBox" under the UI root that shows a text,
// rises 200 units over 1.5 s and goes. Several may be up at once, each drawn above the one
// before.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class MessageBox : public engine::Component {
public:
    std::string message;
    engine::tween::Tween MoveTween;
    // The canvas sorting order the next toast gets.
    static inline int DefaultLayer = 20;

    static MessageBox* Create(const std::string& message);

    void Init(float width, float height);
    void Awake() override;
    void OnDestroy() override;

private:
    void Finish();
    engine::Vector3 origin_{0, 0, 0};
    bool finished_ = false;
};
