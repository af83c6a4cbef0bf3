#pragma once
// The game's root application object, the one component of the first scene. Its creation
// hook starts, in one frame and in a fixed order, everything the game needs before its
// first window: the native bridge, the settings language, the game-service sign-in, the
// remote A/B configuration (at once, or 3 s later when the remote values are not ready),
// the scene loader, the analytics wrappers, purchases, cross-promotion and ads, the
// consent probe and the loading window. It also turns focus changes into local reminders
// and the released back key into native action 16. One per process; main thread only.
#include "native/YHApplication.h"

class ApplicationScene : public YHApplication {
public:
    static constexpr const char* kPackageId = "com.ploom.marrowvale";
    static constexpr const char* kAppId = "1215";
    static constexpr float kRemoteConfigDelay = 3.f;  // seconds of scaled game time

    bool SuperOnAwake() override;
    void Initialize();
    void InitRemoteAB();
    void InitData();
    void InitVH();
    void CheckIap();
    void OnBannerShow();

    void OnApplicationFocus(bool focus) override;
    void LateUpdate() override;

    // The A/B configuration version in force for the two remote values.
    static int ChooseConfVersion(int confversion, int lastConfversion);
};
