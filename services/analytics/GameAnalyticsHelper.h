#pragma once
// GameAnalytics through the platform side's Java class, on "__GAME_ANALYTICS_HELPER__".
// It starts once the ad mediation SDK is ready and the user's analytics choice allows it;
// events wait for that choice (and are dropped when it declines), then those made before
// its native SDK answers ready are queued and sent, purchases first, whenever it is found
// ready. Main thread only.
#include <deque>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "platform/NativeObject.h"

class GANativeInterface {
public:
    virtual ~GANativeInterface() = default;
    virtual void Init(const std::string& appKey, const std::string& appSecret) = 0;
    virtual bool IsNativeSDKInitialized() = 0;
    virtual void TrackPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId, const std::string& itemId,
                                    const std::string& receipt, const std::string& signature) = 0;
    virtual void TrackLevelEvent(int userAction, int level, int score) = 0;
};

class GAAndroidNativeHelper : public GANativeInterface {
public:
    void Init(const std::string& appKey, const std::string& appSecret) override;
    bool IsNativeSDKInitialized() override;
    void TrackPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId, const std::string& itemId,
                            const std::string& receipt, const std::string& signature) override;
    void TrackLevelEvent(int userAction, int level, int score) override;

private:
    platform::NativeObjectPtr javaObject_;
};

// Stands in for the SDK where the platform has none (the editor): it logs and answers
// initialised. Nothing creates it in the app.
class GADummyNativeHelper : public GANativeInterface {
public:
    void Init(const std::string& appKey, const std::string& appSecret) override;
    bool IsNativeSDKInitialized() override { return true; }
    void TrackPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId, const std::string& itemId,
                            const std::string& receipt, const std::string& signature) override;
    void TrackLevelEvent(int userAction, int level, int score) override;
};

class GameAnalyticsHelper : public engine::Component {
public:
    static constexpr const char* kObjectName = "__GAME_ANALYTICS_HELPER__";
    enum class LevelEventAction { LevelStart = 1, LevelComplete = 2, LevelFail = 3 };
    struct LevelEvent {
        LevelEventAction UserAction = LevelEventAction::LevelStart;
        int Level = 0;
        int Score = 0;
    };
    struct PurchaseEvent {
        int Revenue = 0;
        std::string Currency, SkuId, ItemId, Receipt, Signature;
    };

    static inline std::string IOSAppKey, IOSAppSecret, AndroidAppKey, AndroidAppSecret;
    static inline engine::Ref<GameAnalyticsHelper> Instance;

    std::unique_ptr<GANativeInterface> NativeImpl;
    std::string AppKey, AppSecret;
    bool NativeInitCalled = false;
    std::deque<PurchaseEvent> PurchaseEventQueue;
    std::deque<LevelEvent> LevelEventQueue;

    static void SetGameAnalyticsConfig(const std::string& iosGameKey, const std::string& iosSecretKey,
                                       const std::string& androidGameKey, const std::string& androidSecretKey);
    static void Init();
    static void TrackLevelEvent(int userAction, int level, int score);
    static void TrackPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId, const std::string& itemName,
                                   const std::string& receipt, const std::string& signature);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Reset();

private:
    // The events once the user's choice allows them.
    static void SendLevelEvent(int userAction, int level, int score);
    static void SendPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId, const std::string& itemName,
                                  const std::string& receipt, const std::string& signature);
    bool NativeReady();
    void Flush();
};
