#pragma once
// The ads facade: banner, interstitials after a level result, rewarded videos that pay
// game rewards, and the cross-promotion view. It refuses what must not be shown, keeps
// the interstitial cool-down, listens to the bridge's ad events, reports every outcome to
// the partner tracker (batched) and hands results back through the caller's callbacks.
// Static state for the process; main thread only.
#include <functional>
#include <string>

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class AdsManager {
public:
    // The member names travel as the tracked event names.
    enum class EAdsType { interstitial = 0, rewardedVideo = 1, banner = 2, native = 3, showCross = 4 };
    enum class EInterstitialType { None = 0, SucceeView = 1, FailedView = 2 };
    enum class EActionType { Play = 1, Finish = 2, Fail = 3, Click = 4 };
    enum class ECrossType { None = 0, TapView = 1, SuccessView = 2 };
    // Rewarded-video placements; the member name is the unlock key the platform side gets.
    enum class ERewardVideoType {
        None = 0,
        Level_Balloon = 1,
        Level_Aircraft = 2,
        Multiplicity_Coin = 3,
        Level_Result_Skin = 4,
        Into_Reward_Level = 5,
        Shop_Skin = 6,
        Level_TryOn_Skin = 7,
        Level_TryOn_Pet = 8,
        Shop_Pet = 9,
        Level_Skip = 10,
        Failed_Skip = 11,
        Choose_Heaven = 12,
        Choose_Hell = 13,
    };

    using Callback = std::function<void()>;
    // true when the reward was earned.
    using RewardCloseCallback = std::function<void(bool)>;

    static const char* Name(EAdsType type);
    static const char* Name(ERewardVideoType type);

    static inline bool IsPlayingInterstitial = false;
    static inline EInterstitialType InterstitialType = EInterstitialType::None;
    // Start of the current cool-down, in seconds of the monotonic real-time clock (a change
    // of the wall clock neither refuses nor frees interstitials).
    static inline double LastInterstitialTime = 0;
    static inline Callback InterstitialStartHandle;
    static inline Callback InterstitialCloseHandle;
    static inline bool IsPlayingRewardedVideo = false;
    static inline ERewardVideoType RewardVideoType = ERewardVideoType::None;
    static inline Callback RewardedVideoStartHandle;
    static inline RewardCloseCallback RewardedVideoCloseHandle;
    static inline ECrossType CrossType = ECrossType::None;

    // Start-up: starts the cool-down clock, listens to the bridge and starts the banner
    // unless ads are removed. Once per process; a second call only restarts the clock.
    static void Init();

    // --- banner ---
    static void ShowBanner();
    static void HideBanner();
    static void RemoveBanner();
    // A product that removes ads was granted.
    static void BuyNoAds();

    // --- interstitial ---
    // Refused requests call close at once (ads removed and the consent scene call neither).
    static void ShowInterstitial(EInterstitialType from, Callback start, Callback close);
    static void ResetInterstitialTimer();

    // --- rewarded video ---
    // True when the video was asked for; the close handle then gets exactly one call. A
    // request while a video plays is refused; one that replaces a request the platform side
    // never started first closes the earlier caller with false.
    static bool ShowRewardedVideo(ERewardVideoType from, Callback start, RewardCloseCallback close);

    // --- cross-promotion over the rectangle tran; a to b runs its width, a to c its height ---
    static void ShowCross(ECrossType type, engine::RectTransform* tran, engine::Transform* a, engine::Transform* b,
                          engine::Transform* c);
    // The geometry and show alone, without the removed, network and ready tests.
    static void ShowCrossTest(ECrossType type, engine::RectTransform* tran, engine::Transform* a, engine::Transform* b,
                              engine::Transform* c);
    static void HideCross();

    // --- bridge events ---
    static void OnInterstitialStart();
    static void OnInterstitialClose();
    static void OnRewardedVideoStart(const std::string& key, bool rewarded);
    static void OnRewardedVideoClose(const std::string& rvLockKey, bool rewarded);
    static void OnAdsClick(int action);

    // Tests: back to the start values, unbound from the bridge.
    static void Reset();
};
