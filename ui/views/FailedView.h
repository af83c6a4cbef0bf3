#pragma once
// The lose window: retry (shown after 2.5 s), an automatic retry when the 10 s countdown
// ends, a skip for a rewarded video (the level counts as won), or home.
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/BaseView.h"

class FailedView : public BaseView {
public:
    engine::Ref<engine::Transform> RetryButton, CloseBtn, SkipBtn;
    engine::Ref<engine::Image> DownIcon;
    engine::Ref<engine::Text> DownTxt;
    engine::Vector3 OriginRetrySize{1, 1, 1};
    float CurrentTime = 0;  // seconds left on the countdown
    bool IsDownTime = true;
    bool IsClick = false;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void Update() override;
    void Close() override;

private:
    void Retry(CopperHearthHelper::LevelStartType startType);
    void OnSkip();
};
