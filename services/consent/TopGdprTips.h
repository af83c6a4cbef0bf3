#pragma once
// The consent tip over the start screen. The partner tracker hangs its out-of-game
// level-end report on the tip while a level is open; without a tip the hooks do nothing.
#include <functional>

#include "engine/scene/Component.h"

class TopGdprTips : public engine::Component {
public:
    static inline engine::Ref<TopGdprTips> Inst;
    static inline bool isshow = false;

    // Called when the user leaves a level through the tip.
    std::function<void()> OutGameLevelEnd;

    static void SetOutGameLevelEnd(std::function<void()> callback);
    static void RemoveOutGameLevelEnd();
    static void Close();

    void OnDestroy() override;
};
