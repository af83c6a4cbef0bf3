#pragma once
// The loading bar of a downloaded level bundle: full when the bundle is in, then the
// current level's scene; a failed load shows the connection toast.
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "ui/BaseView.h"

class PreloadingView : public BaseView {
public:
    engine::Ref<engine::Image> BarImage;
    bool ScenesFinish = false;
    engine::tween::Tween LoadingAnimation;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void LoadScenesSuccess(int id);
    void LoadScenesFaild(int type);
    // Loads the current level's scene once the bundle is in (called by name 0.1 s later).
    void DoIntoScene();
};
