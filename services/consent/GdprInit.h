#pragma once
// The consent probe. At start-up it decides whether the consent scene must be asked
// before the game: a user who was never checked ("IsCheaked" 0) gets a probe object
// "DGPRInti" that asks the platform side for its consent status once a second, at most
// four times; a checked user is decided from the stored choices at once. The loading
// window reads IsConfirmToGDPR when its bar is full. Main thread only.
#include "engine/scene/Component.h"

class GdprInit : public engine::Component {
public:
    static constexpr const char* kObjectName = "DGPRInti";
    static constexpr int kMaxFailures = 4;

    static inline engine::Ref<GdprInit> Inst;
    // True when consent must be asked before the game starts.
    static inline bool IsConfirmToGDPR = false;
    // True once the decision is made.
    static inline bool GDPRChecked = false;

    bool IsUpdate = true;
    int FirstFaildNum = 0;

    static void Create();
    // One poll of the platform side's consent status.
    void GetStata();

    void Start() override;
    void OnDestroy() override;

    // Tests: back to the start values.
    static void Reset();

private:
    engine::Routine Poll();
    void Finish();
};
