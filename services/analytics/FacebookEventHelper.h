#pragma once
// The Facebook SDK wrapper on "__FACEBOOK_EVENT_HELPER__": on the store channels it starts
// the SDK once the ad mediation SDK is ready and the user's analytics choice allows it, and
// activates the app, and again whenever the application pauses. Nothing is sent for a user
// who opted out. Main thread only.
#include <map>
#include <string>

#include "engine/scene/Component.h"

class FacebookEventHelper : public engine::Component {
public:
    static constexpr const char* kObjectName = "__FACEBOOK_EVENT_HELPER__";
    static inline engine::Ref<FacebookEventHelper> Instance;

    bool IsBrioVersion = false;

    static void Init();
    static void TrackEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
    static void TrackLevelStart(int level, int score);
    static void TrackLevelRestart(int level, int score);
    static void TrackLevelComplete(int level, int score);
    static void TrackLevelFail(int level, int score);
    static void TrackAllLevelsComplete();
    static void TrackRewardedVideoStart(const std::string& placement, int level);
    static void TrackRewardedVideoEnd(const std::string& placement, int level);
    static void TrackRewardedVideoRewardReceived(const std::string& placement, int level);
    static void TrackRewardedVideoClick(const std::string& placement, int level);
    static void TrackPurchaseEvent(float revenue, const std::string& currency, const std::string& skuId, const std::string& skuName);
    static void TrackCachedEvents() {}

    // The SDK's answer to its start ("1" when it is initialised).
    void OnInitComplete(const std::string& ok);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    static void Reset();

private:
    static bool SdkInitialized();
    static void Level(const char* name, int level, int score);
    static void Video(const char* name, const std::string& placement, int level);
};
