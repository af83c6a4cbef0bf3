#pragma once
#include "engine/scene/Object.h"
#include "ui/BaseView.h"

// The bundle offer of the win window, bought through the store.
class BundlePopView : public BaseView {
public:
    engine::Ref<engine::Transform> BuyBtn, NoThanks;

    void Awake() override;
    void Init(const engine::Args& args) override { BaseView::Init(args); }
};
