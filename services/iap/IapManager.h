#pragma once
// In-app purchases through the platform side's purchase helper. Purchases are started with
// Buy; the helper answers on the persistent object "__IAP_MANAGER__" with "##@##"-separated
// messages; a paid purchase is verified by the Adjust purchase SDK before it is granted.
// Each answer is granted for the product it names, and each store transaction at most once
// (consumable bundles included); a verified, paid answer that no Buy waits for is granted
// once too. One-time products are recorded as "iap_" + store id and granted again at every
// start (RestoreIap). Purchase tokens never reach the log. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "platform/NativeObject.h"

class StoreTemplate;
struct ADJPVerificationInfo;

class IapManager : public engine::Component {
public:
    enum class IapFrom { TapView = 1, IapShop = 2, ResultPop = 3 };
    using IapOrigin = IapFrom;
    enum class IapType { NoAds = 1, ShopBundle = 2, PopBundle = 3 };
    enum class IapResult {
        Success = 0,
        RepeatedPurchase = 1,
        IOSSandboxSuccess = 2,
        UserCancelled = 100,
        InvalidReceipt = 200,
        InvalidSku = 300,
        Other = 400
    };
    enum class SkuType { None = 0, Consumable = 100, NonConsumable = 200, Subscription = 300 };
    enum class IapCallbackAction { SyncFinished = 12100, PurchaseFinished = 12110, RestoreFinished = 12900 };
    enum class BuyStep { Start = 1, Success = 2, Failed = 3 };
    enum class FailedReason { UserCancel = 1, PayFiled = 2, RestorePurchase = 3 };
    // The receipt verifier.
    enum class SDKType { Adjust = 2 };

    struct SkuInfo {
        std::string identifier;
        bool valid = false;
        SkuType skuType = SkuType::None;
        std::string numericPrice;
        std::string currency;
        std::string fullPrice;
        std::string name;
        std::string description;
    };
    using PurchaseFinishDelegate = std::function<void(const std::string& sku, IapResult result)>;

    static constexpr const char* kObjectName = "__IAP_MANAGER__";
    static inline const std::string localIapFile = "store/productInfo.plist";
    static inline const std::string iapKeyPrefix = "iap_";
    static inline const std::string IAP_ACTION_MESSAGE_SEPARATOR = "##@##";
    static inline const std::string OWNED_ENTITLEMENT_SEPARATOR = "|||";

    static inline PurchaseFinishDelegate purchaseFinishDelegate;
    static inline PurchaseFinishDelegate restoreFinishDelegate;
    static inline engine::Ref<IapManager> Instance;
    static inline SDKType employedSdkType = SDKType::Adjust;
    static inline std::map<std::string, SkuInfo> skuInfoDict;
    static inline std::string curSkuId;
    static inline std::string curTransactionId;
    static inline bool restoreAction = false;
    static inline std::string remoteIapFile;
    static inline platform::NativeObjectPtr iabHelperJO;

    static void Init(SDKType sdkType);
    // Starts a purchase of the store product iapId for the StoreTemplate row productKey;
    // onSuccess runs once the product is granted.
    static void Buy(const std::string& productKey, IapFrom from, const std::string& iapId, std::function<void()> onSuccess);
    static void RestorePurchase();
    // Grants again the products recorded as bought.
    static void RestoreIap();
    static bool IsSkuPuchased(const std::string& sku);
    static const SkuInfo* GetSkuInfo(const std::string& sku);
    static void OnShopPurchaseSuccess(const std::string& key);
    static void SyncIapInfo();
    static void InAppPurchase(const std::string& sku);
    static void InAppRestore();
    static void FinishTransaction();

    // The purchase helper's messages.
    void Iap_Native_Callback(const std::string& param);

    void Awake() override;
    void OnDestroy() override;

    // Tests: back to the start values (granted transactions stay in the preferences).
    static void Reset();

private:
    struct PendingBuy {
        std::string productKey;
        IapFrom from = IapFrom::TapView;
        IapType kind = IapType::NoAds;
        std::function<void()> successCall;
    };
    static inline std::map<std::string, PendingBuy> pendingBuys_;  // by store id
    static inline std::string curToken_;                            // of the answer being handled

    static void ReadLocalIapInfo();
    static void ReadRemoteIapInfo();
    static void CallHelper(const char* method, const std::string& sku);
    static void OnPurchaseResult(IapResult result);
    static void OnBuyResult(const std::string& sku, IapResult result, bool granted);
    static void OnRestoreResult(const std::string& sku, IapResult result, bool granted);
    static void OnVerification(const std::string& sku, const std::string& token, const ADJPVerificationInfo& info);
    // Grants the row once for the answer's transaction; false when it was granted before.
    static bool GrantOnce(const StoreTemplate& row, const std::string& sku, IapResult result);
    static const StoreTemplate* RowOfSku(const std::string& sku);
};
