#pragma once
// The reward popup of the win window: a suit earned by the skin progress, or the outfit or
// pet tried on in the level, granted for a rewarded video. A suit is shown on the couple's
// display figure, dressed in the suit and cheering; a pet by its model.
#include "engine/scene/Object.h"
#include "ui/BaseView.h"

class SkinRewardView : public BaseView {
public:
    engine::Ref<engine::Transform> ShowNode, GettenNode, SkinTitleNode, PetTitleNode, SureButton, NoThanks, SkinModel, PetModel;
    int CurrentId = -1;
    bool IsTryOn = false;
    bool IsPet = false;
    bool IsClick = false;

    void Awake() override;
    // [id, isTryOn, isPet]
    void Init(const engine::Args& args) override;
    // Closes the popup; the start or win window below shows its cross-promotion again.
    void CloseView();

private:
    void OnSure();
    void OnNoThanks();
    int PopupType() const;
};
