#pragma once
// The persistent consent tip over the start screen: shown to a consent-region user who
// opted out of something, it slides in from above and opens the consent scene's switch page
// when tapped. The partner tracker hangs its out-of-game level-end report on the tip while a
// level is open; without a tip the hooks do nothing.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class TopGdprTips : public engine::Component {
public:
    static constexpr const char* kResource = "GDPR/GDPR";

    static inline engine::Ref<TopGdprTips> Inst;
    static inline bool isshow = false;
    // The settings shortcut button may show.
    static inline bool ButtonShow = false;

    engine::Ref<engine::RectTransform> rect;
    // Called when the user leaves a level through the tip.
    std::function<void()> OutGameLevelEnd;

    static void Create();
    static void SetOutGameLevelEnd(std::function<void()> callback);
    static void RemoveOutGameLevelEnd();
    static void Close();

    void Start() override;
    void OnDestroy() override;
};
