#pragma once
// Asks the config server again once a second (unscaled) while armed; the config client arms
// it while the device is offline. Main thread.
#include "engine/scene/Component.h"

class NetWorkListen : public engine::Component {
public:
    static inline NetWorkListen* Inst = nullptr;
    static constexpr float CheakGap = 1.0f;
    bool StartCheak = false;
    float time = 0;

    static void Open();
    static void Close();
    void Update() override;
    void OnDestroy() override;
};
