#pragma once
// The bridge diagnostic scene: a column of buttons under BtnsRoot that call the bridge by
// their object names ("Btn1" starts it, "Btn3" asks for a home-screen interstitial), and
// message boxes that report the interstitial's start and close. Main thread only.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class TestQZNative : public engine::Component {
public:
    engine::Ref<engine::Transform> BtnsRoot;

    void Start() override;
    // The bridge outlives the scene: its handlers go with this component.
    void OnDestroy() override;

private:
    engine::Event<>::Token interstitialStartToken_ = 0;
    engine::Event<>::Token interstitialCloseToken_ = 0;
    bool subscribed_ = false;
};
