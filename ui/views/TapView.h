#pragma once
// The start screen: level caption, stage strip, and the start, shop, store, settings and
// no-ads buttons; a tap anywhere on the background starts the level.
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class TapView : public BaseView {
public:
    engine::Ref<engine::Transform> LevelNode, LevelGrid, StartButton, SkinButton, ShopRedPoint, IapShopButton, LevelButton,
        SettingButton, NoAdsButton;
    engine::Ref<engine::Text> LevelTxt, LevelInfo;
    engine::Ref<engine::Image> LeftStageIcon, RightStageIcon;
    engine::Ref<engine::RectTransform> CrossPromoNode;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void Close() override;
    void OnDestroy() override;

    void RefreshLevelTip();
    void RefreshShopRedPoint();

private:
    void OnStart();
};
