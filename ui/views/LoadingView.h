#pragma once
// The start-up loading bar: fills in 4 s, then the consent scene or the current level.
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "ui/BaseView.h"

class LoadingView : public BaseView {
public:
    engine::Ref<engine::Image> BarImage;

    void Awake() override;
    void Init(const engine::Args& args) override;
};
