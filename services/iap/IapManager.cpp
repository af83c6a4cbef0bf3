/*
 * Sells the in-app products and grants what was paid for. Init creates the one manager object,
 * fetches the native store helper and loads the product table. Buy notes a pending purchase and
 * calls the helper, whose answer arrives as a text message in Iap_Native_Callback. A paid answer
 * is verified through Adjust before OnVerification passes it to OnPurchaseResult, which picks the
 * waiting Buy, the restore handler or a direct grant. curSkuId and curToken_ describe the
 * transaction being handled, so they must be set before OnPurchaseResult runs.
 */
#include "services/iap/IapManager.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/CryptUtils.h"
#include "base/FileHelper.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/StoreTemplate.h"
#include "platform/Platform.h"
#include "platform/StoreProtocol.h"
#include "services/analytics/AdjustEventHelper.h"
#include "services/analytics/AdjustPurchase.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/widgets/MessageBox.h"

using engine::Debug;
using engine::PlayerPrefs;

ENGINE_REGISTER_COMPONENT(IapManager, engine::Component) {
    // Ties the callback name of the store protocol to the method that parses its messages.
    t.Message(platform::StoreProtocol::kCallbackMethod, &IapManager::Iap_Native_Callback);
}

namespace {

// Preference marking a store transaction as granted: a digest of its token, never the token.
const std::string kGrantedPrefix = "iap_tx_";

// Keeps empty fields so that positions stay fixed: "a||b" split at "|" gives "a", "" and "b". Text
// without a separator gives one field, so the result is never empty. The separator must not be
// empty, or the loop would not advance.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

// Accepts the text only if all of it is a number that fits: "12" passes, while "12a", "" and an
// overflowing value fail. After a failure out must not be used, since "12a" has already written 12
// to it.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

std::string ResultName(IapManager::IapResult r) {
    switch (r) {
        case IapManager::IapResult::Success: return "Success";
        case IapManager::IapResult::RepeatedPurchase: return "RepeatedPurchase";
        case IapManager::IapResult::IOSSandboxSuccess: return "IOSSandboxSuccess";
        case IapManager::IapResult::UserCancelled: return "UserCancelled";
        case IapManager::IapResult::InvalidReceipt: return "InvalidReceipt";
        case IapManager::IapResult::InvalidSku: return "InvalidSku";
        case IapManager::IapResult::Other: return "Other";
    }
    return std::to_string(static_cast<int>(r));
}

// A repeated purchase counts as paid here. Whether its contents are handed out is decided later by
// GrantOnce.
bool IsPaid(IapManager::IapResult r) {
    return r == IapManager::IapResult::Success || r == IapManager::IapResult::RepeatedPurchase ||
           r == IapManager::IapResult::IOSSandboxSuccess;
}

// Returns strings as they are and other values as JSON text, so a productType of 1 and of "1" look
// alike to the caller. A missing or null member gives an empty string. The entry must be an
// object, which the callers test first.
std::string Text(const engine::Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_null()) return {};
    return it->dump();
}

// The product's price as a number; 0 with a log when it has none that parses.
double PriceNumber(const std::string& sku, const IapManager::SkuInfo* info) {
    const std::string text = info ? info->numericPrice : std::string();
    double value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "4.99" gives 4.99, but "4,99" stops at the comma and is
    // tracked as 0.
    if (text.empty() || ec != std::errc() || p != end) {
        Debug::LogWarning("IapManager: the price of " + sku + " is not a number (\"" + text + "\"); tracked as 0");
        return 0;
    }
    return value;
}

std::string PriceText(const std::string& sku, const IapManager::SkuInfo* info) {
    const double value = PriceNumber(sku, info);
    // Returns the original text and not a printed double, so "4.99" is reported digit for digit. A
    // value other than 0 can only come from an existing info, so the pointer is not null there.
    return value == 0 ? std::string("0") : info->numericPrice;
}

// The message as logged: a purchase's token is left out.
std::string LoggedParam(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += IapManager::IAP_ACTION_MESSAGE_SEPARATOR;
        // Index 6 is where Iap_Native_Callback finds the token. Other message kinds keep that
        // field, and an empty token stays empty so the log shows that it was missing.
        const bool token = i == 6 && fields[0] == std::to_string(static_cast<int>(IapManager::IapCallbackAction::PurchaseFinished));
        out += token && !fields[i].empty() ? std::string("<token>") : fields[i];
    }
    return out;
}

// The function is taken by value because the coroutine outlives the call; a reference would dangle
// once it suspends.
engine::Routine OneFrameLater(std::function<void()> fn) {
    co_await engine::NextFrame{};
    fn();
}

}  // namespace

void IapManager::Awake() { remoteIapFile = FileHelper::GetCachesFolderPath("") + platform::StoreProtocol::kProductList; }

void IapManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void IapManager::Reset() {
    purchaseFinishDelegate = nullptr;
    restoreFinishDelegate = nullptr;
    Instance = nullptr;
    employedSdkType = SDKType::Adjust;
    skuInfoDict.clear();
    curSkuId.clear();
    curTransactionId.clear();
    curToken_.clear();
    restoreAction = false;
    remoteIapFile.clear();
    iabHelperJO = nullptr;
    pendingBuys_.clear();
}

void IapManager::Init(SDKType sdkType) {
    // A later call keeps the existing object and its SDK type, but still fetches the helper again
    // and repeats the sync.
    if (!Instance) {
        employedSdkType = sdkType;
        engine::GameObject* go = engine::GameObject::Create(kObjectName);
        Instance = go->AddComponent<IapManager>();
        engine::GameObject::DontDestroyOnLoad(go);
        Debug::Log("IapManager Init - Instance Creation Finished.");
    }
    if (platform::NativeObjectPtr activity = platform::Platform::Side().CurrentActivity()) {
        iabHelperJO = activity->Call(platform::StoreProtocol::kGetHelper, {}).AsObject();
    } else {
        Debug::Log("IapManager Init - Get Java Activity Failed.");
    }
    SyncIapInfo();
    Debug::Log("IapManager Init - All Finished.");
}

void IapManager::CallHelper(const char* method, const std::string& sku) {
    if (!iabHelperJO) {
        Debug::LogError("IabHelper Java Object is NULL.");
        return;
    }
    platform::Args args;
    // An empty sku means a call without arguments, which is how the sync request is sent.
    if (!sku.empty()) args.emplace_back(sku);
    iabHelperJO->Call(method, args);
}

void IapManager::SyncIapInfo() {
    // The bundled list fills the table at once; the store's values replace them when the sync
    // message arrives.
    ReadLocalIapInfo();
    CallHelper(platform::StoreProtocol::kSync, "");
}

void IapManager::InAppPurchase(const std::string& sku) {
    // Marks the coming answer as a purchase, since OnPurchaseResult chooses between the purchase
    // and restore handlers by this flag.
    restoreAction = false;
    CallHelper(platform::StoreProtocol::kPurchase, sku);
}

void IapManager::InAppRestore() { restoreAction = true; }

void IapManager::FinishTransaction() { CallHelper(platform::StoreProtocol::kFinishTransaction, curSkuId); }

void IapManager::ReadLocalIapInfo() {
    skuInfoDict.clear();
    const engine::Json list = FileHelper::ReadStreamingAssetsPlistArray(localIapFile);
    if (!list.is_array()) return;
    for (const engine::Json& entry : list) {
        if (!entry.is_object()) continue;
        SkuInfo info;
        info.identifier = Text(entry, "productID");
        info.valid = true;
        const std::string type = Text(entry, "productType");
        // Types "1" and "3" are named cases; any other value, or none, is treated as a
        // non-consumable.
        info.skuType = type == "1" ? SkuType::Consumable : type == "3" ? SkuType::Subscription : SkuType::NonConsumable;
        info.fullPrice = Text(entry, "productPrice");
        // A price beginning with the yen sign "￥" is taken as CNY and everything else as USD,
        // until the store's list supplies the real code.
        info.currency = info.fullPrice.rfind("￥", 0) == 0 ? "CNY" : "USD";
        const std::size_t digit = info.fullPrice.find_first_of("0123456789");
        // Takes everything from the first digit on: "$4.99" gives "4.99". A price without digits
        // leaves this empty, and PriceNumber then tracks it as 0.
        info.numericPrice = digit == std::string::npos ? std::string() : info.fullPrice.substr(digit);
        skuInfoDict[info.identifier] = info;
    }
}

// Lays the store's product list over the bundled one. An unreadable file returns early and leaves
// the local entries, with their valid marks, as they were.
void IapManager::ReadRemoteIapInfo() {
    std::ifstream in(remoteIapFile, std::ios::binary);
    if (remoteIapFile.empty() || !in) {
        Debug::LogError("Native Side Failed to Sync Iap Info from Server.");
        return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    Debug::Log("IapManager Read Remote Iap Info");
    // All entries are marked invalid first and only listed ones are marked valid again, so a
    // product the store no longer offers stays in the table but can be told apart.
    for (auto& [id, info] : skuInfoDict) info.valid = false;
    const engine::Json list = FileHelper::ParsePlist(bytes.str());
    if (!list.is_array()) return;
    for (const engine::Json& entry : list) {
        if (!entry.is_object()) continue;
        const std::string id = Text(entry, "productID");
        auto it = skuInfoDict.find(id);
        if (it == skuInfoDict.end()) {
            Debug::LogError("SKU Found in Server but not in Local productInfo.plist");
            it = skuInfoDict.emplace(id, SkuInfo{}).first;
            it->second.identifier = id;
        }
        SkuInfo& info = it->second;
        info.valid = true;
        info.numericPrice = Text(entry, "productPriceNumber");
        info.currency = Text(entry, "productCurrencyCode");
        info.fullPrice = Text(entry, "productPrice");
        Debug::Log("Remote SKU Info : " + id + ", Price : " + info.numericPrice + ", Currency : " + info.currency);
        // Name and description are replaced only when the list has them, whereas price and
        // currency are always overwritten, even with an empty text.
        if (entry.contains("productName")) info.name = Text(entry, "productName");
        if (entry.contains("productDescription")) info.description = Text(entry, "productDescription");
    }
}

void IapManager::Buy(const std::string& productKey, IapFrom from, const std::string& iapId, std::function<void()> onSuccess) {
    // Any key other than the two bundles is tracked as the no-ads product.
    IapType kind = IapType::NoAds;
    if (productKey == "ShopBundle") kind = IapType::ShopBundle;
    if (productKey == "PopBundle") kind = IapType::PopBundle;
    CopperHearthHelper::TrackIap(static_cast<int>(BuyStep::Start), static_cast<int>(from), static_cast<int>(kind), "");
    // Stored before the store is called, so that an answer finds its entry however soon it comes.
    // A second Buy of the same product replaces the entry, its callback included.
    pendingBuys_[iapId] = PendingBuy{productKey, from, kind, std::move(onSuccess)};
    purchaseFinishDelegate = [](const std::string& sku, IapResult result) {
        auto it = pendingBuys_.find(sku);
        if (it == pendingBuys_.end()) return;
        // Taken out of the map before anything else runs, so a Buy started from the success
        // callback adds a fresh entry that this one cannot erase.
        PendingBuy buy = std::move(it->second);
        pendingBuys_.erase(it);
        if (pendingBuys_.empty()) purchaseFinishDelegate = nullptr;
        const int from = static_cast<int>(buy.from);
        const int kind = static_cast<int>(buy.kind);
        if (!IsPaid(result)) {
            Debug::Log("购买失败" + ResultName(result));
            CopperHearthHelper::TrackIap(static_cast<int>(BuyStep::Failed), from, kind,
                                         result == IapResult::UserCancelled ? "1" : "2");
            return;
        }
        Debug::Log("购买回调" + ResultName(result));
        const StoreTemplate* row = RowOfSku(sku);
        if (!row) Debug::LogError("IapManager: no product row for " + sku);
        // The caller's callback runs only when something was really granted, not when GrantOnce
        // finds the transaction already used.
        if (row && GrantOnce(*row, sku, result) && buy.successCall) buy.successCall();
        // A repeated purchase brings no new money, so it returns before the success step and the
        // payment event.
        if (result == IapResult::RepeatedPurchase) {
            CopperHearthHelper::TrackIap(static_cast<int>(BuyStep::Failed), from, kind, "3");
            return;
        }
        CopperHearthHelper::TrackIap(static_cast<int>(BuyStep::Success), from, kind, "");
        const SkuInfo* info = GetSkuInfo(sku);
        CopperHearthHelper::TrackPayEvent(PriceText(sku, info), info ? info->currency : std::string(), sku, buy.productKey);
    };
    InAppPurchase(iapId);
}

const StoreTemplate* IapManager::RowOfSku(const std::string& sku) {
    // Guards against a table row without a store id, which an empty sku would otherwise match.
    if (sku.empty()) return nullptr;
    for (const StoreTemplate& row : StoreTemplate::Dic()) {
        if (row.IapId == sku) return &row;
    }
    return nullptr;
}

bool IapManager::GrantOnce(const StoreTemplate& row, const std::string& sku, IapResult result) {
    // A one-time product can be granted again without harm; a bundle's contents only once
    // per store transaction.
    const bool oneTime = row.key == "NoAds";
    // The same token always gives the same key. Example: the first result for a bundle finds 0,
    // grants and stores 1; a second result with that token finds 1 and is refused.
    const std::string grantedKey = curToken_.empty() ? std::string() : kGrantedPrefix + CryptUtils::Md5(curToken_);
    if (!oneTime) {
        if (!grantedKey.empty() && PlayerPrefs::GetInt(grantedKey, 0) == 1) {
            Debug::Log("IapManager: the transaction of " + sku + " was granted already");
            return false;
        }
        // Without a token there is nothing to tell a new purchase from an old one, so a bundle
        // reported as already owned is not granted again.
        if (grantedKey.empty() && result == IapResult::RepeatedPurchase) {
            Debug::Log("IapManager: " + sku + " is owned by a transaction without a token; not granted again");
            return false;
        }
    }
    // The mark and the granted contents are written before the one Save, so they reach storage
    // together.
    if (!grantedKey.empty()) PlayerPrefs::SetInt(grantedKey, 1);
    PlayerData::BuyIap(row);
    PlayerPrefs::Save();
    return true;
}

void IapManager::OnShopPurchaseSuccess(const std::string& key) {
    if (const StoreTemplate* row = StoreTemplate::Tem(key)) PlayerData::BuyIap(*row);
}

void IapManager::RestorePurchase() {
    // The handler is installed before InAppRestore sets the flag, since OnPurchaseResult needs
    // both to take the restore branch.
    restoreFinishDelegate = [](const std::string& sku, IapResult result) {
        if (!IsPaid(result)) {
            MessageBox::Create("Restore Failed!");
            return;
        }
        Debug::Log("恢复购买成功:" + sku);
        const StoreTemplate* row = nullptr;
        if (sku == "st20210914mvlnoads") row = StoreTemplate::Tem("NoAds");
        if (sku == "st20210926mvlbundle499" || sku == "st20210926mvlbundle299") row = StoreTemplate::Tem("ShopBundle");
        if (!row) return;
        // The return value is ignored: a purchase granted earlier is still reported to the user as
        // restored.
        GrantOnce(*row, sku, result);
        MessageBox::Create("Restore Succeed!");
    };
    InAppRestore();
}

// Grants owned products from the stored ownership marks, without asking the store. Those marks are
// written by the sync message and by OnPurchaseResult.
void IapManager::RestoreIap() {
    if (!Common::IsAdsRemoved()) {
        const StoreTemplate* row = StoreTemplate::Tem("NoAds");
        if (row && IsSkuPuchased(row->IapId)) {
            PlayerData::BuyIap(*row);
            Debug::Log("Restore------NoAds");
        }
    }
    if (PlayerData::CheckShopBundleBought()) return;
    Debug::Log("StartRestorePackageGift!!!!!!!!!!!!!!!!!!!!!!!");
    const StoreTemplate* row = StoreTemplate::Tem("ShopBundle");
    // ShopBundle is tried before PopBundle, and at most one of them is granted in a call.
    if (!row || !IsSkuPuchased(row->IapId)) {
        row = StoreTemplate::Tem("PopBundle");
        if (!row || !IsSkuPuchased(row->IapId)) return;
    }
    PlayerData::BuyIap(*row);
    Debug::Log("Restore------" + row->key);
}

bool IapManager::IsSkuPuchased(const std::string& sku) { return PlayerPrefs::GetInt(iapKeyPrefix + sku, 0) == 1; }

const IapManager::SkuInfo* IapManager::GetSkuInfo(const std::string& sku) {
    auto it = skuInfoDict.find(sku);
    // Points into the table, so it must not be kept across an Init, whose sync clears the table.
    if (it != skuInfoDict.end()) return &it->second;
    Debug::LogError("Sku " + sku + "is Not Found! Please Check Your productInfo.plist file!");
    return nullptr;
}

void IapManager::OnPurchaseResult(IapResult result) {
    // Copied because the handlers below may run code that starts another purchase and changes
    // curSkuId.
    const std::string sku = curSkuId;
    if (!restoreAction && purchaseFinishDelegate && pendingBuys_.count(sku)) {
        // The handler clears purchaseFinishDelegate when the last pending buy is done. Calling a
        // copy keeps the running function alive while that happens.
        PurchaseFinishDelegate call = purchaseFinishDelegate;
        call(sku, result);
    } else if (restoreAction && restoreFinishDelegate) {
        restoreFinishDelegate(sku, result);
    } else if (result == IapResult::Success) {
        // Paid and verified, but no Buy waits for it (a restart, or a late answer).
        const StoreTemplate* row = RowOfSku(sku);
        if (row && GrantOnce(*row, sku, result)) Debug::Log("IapManager: granted a paid purchase that no Buy waited for: " + sku);
    } else {
        Debug::Log("IapManager: a purchase result that no Buy waits for: " + sku + " " + ResultName(result));
    }
    // Ownership is recorded after the routing above and whichever branch ran, but only for
    // non-consumables; IsSkuPuchased reads this mark.
    if (result == IapResult::Success || result == IapResult::RepeatedPurchase) {
        auto it = skuInfoDict.find(sku);
        if (it != skuInfoDict.end() && it->second.skuType == SkuType::NonConsumable) {
            Debug::Log("Record Non-Consumable Purchase Status.");
            PlayerPrefs::SetInt(iapKeyPrefix + sku, 1);
            PlayerPrefs::Save();
        }
    }
}

void IapManager::OnVerification(const std::string& sku, const std::string& token, const ADJPVerificationInfo& info) {
    // Set again from the captured values, since other store messages may have changed both while
    // the verification was under way.
    curSkuId = sku;
    curToken_ = token;
    Debug::Log("Adjust Purchase Verification Info Arrived.");
    Debug::Log("Message: " + info.message);
    Debug::Log("Status code: " + std::to_string(info.statusCode));
    Debug::Log("Verification state: " + info.verificationState);
    const std::string& state = info.verificationState;
    if (state == "Passed") {
        Debug::Log("Adjust Receipt Validataion Success.");
        // The store learns first; then the grant and the reports, whatever the price says.
        FinishTransaction();
        OnPurchaseResult(IapResult::Success);
        const SkuInfo* product = GetSkuInfo(sku);
        AdjustEventHelper::TrackPurchaseEvent(PriceNumber(sku, product), product ? product->currency : std::string(), curTransactionId);
    } else if (state == "Failed") {
        Debug::Log("Adjust Receipt Validation Failed. Invalid Receipt.");
        OnPurchaseResult(IapResult::InvalidReceipt);
        // A rejected receipt is reported first and then finished. In the undecided case below, the
        // transaction is not finished at all.
        FinishTransaction();
    } else if (state == "Unknown" || state == "NotVerified") {
        Debug::Log("Adjust Receipt Validation Failed. Unknown or Not Verified");
        OnPurchaseResult(IapResult::Other);
    }
}

// Takes one message apart by position: field 0 is the action code, and the meaning of the rest
// depends on it. For a purchase, field 1 is the result, field 2 the sku and field 6 the token, if
// present. Malformed messages are logged and dropped before they change any state.
void IapManager::Iap_Native_Callback(const std::string& param) {
    const std::vector<std::string> fields = Split(param, IAP_ACTION_MESSAGE_SEPARATOR);
    if (fields.size() < 2) {
        Debug::LogWarning("IapManager: a purchase message of one field, ignored");
        return;
    }
    Debug::Log("IAP_NATIVE_CALLBACK : PARAM : " + LoggedParam(fields));
    int code = 0;
    if (!ParseInt(fields[0], code)) {
        Debug::LogWarning("IapManager: a purchase message without a code, ignored");
        return;
    }
    auto needFields = [&](std::size_t n) {
        if (fields.size() >= n) return true;
        Debug::LogWarning("IapManager: message " + fields[0] + " with " + std::to_string(fields.size()) + " fields, ignored");
        return false;
    };
    switch (static_cast<IapCallbackAction>(code)) {
        case IapCallbackAction::PurchaseFinished: {
            if (!needFields(3)) return;
            int result = 0;
            if (!ParseInt(fields[1], result)) {
                Debug::LogWarning("IapManager: a purchase result that is not a number, ignored");
                return;
            }
            curSkuId = fields[2];
            curToken_ = fields.size() > 6 ? fields[6] : std::string();
            // A result of 0 only claims that the purchase was paid. Nothing is granted yet; the
            // token goes to Adjust, and a purchase without one is reported as Other.
            if (result == 0) {
                if (employedSdkType != SDKType::Adjust) return;
                if (curToken_.empty()) {
                    Debug::LogWarning("IapManager: a paid purchase of " + curSkuId + " without a token cannot be verified");
                    OnPurchaseResult(IapResult::Other);
                    return;
                }
                const std::string sku = curSkuId;
                const std::string token = curToken_;
                AdjustPurchase::VerifyPurchaseAndroid(
                    sku, token, "",
                    [sku, token](const ADJPVerificationInfo& info) {
                        if (!Instance) return;
                        // The answer is handled one frame later on the manager's own coroutine.
                        // Sku, token and info are copied because the message that supplied them is
                        // gone by then.
                        Instance->StartCoroutine(OneFrameLater([sku, token, info] { OnVerification(sku, token, info); }));
                    },
                    AdjustPurchase::kObjectName);
            } else if (result == 1) {
                OnPurchaseResult(IapResult::RepeatedPurchase);
            } else if (result == 100 || result == 400) {
                // These two numbers are the enum's own values, so they can be cast directly.
                OnPurchaseResult(static_cast<IapResult>(result));
            }
            return;
        }
        case IapCallbackAction::SyncFinished: {
            // The store's list is read first so that products known only from it are in the table
            // when the owned ids are looked up.
            ReadRemoteIapInfo();
            if (fields[1] == "NoEntitlement") {
                Debug::Log("启动时未发现已购买的一次性内购项目");
                return;
            }
            for (const std::string& id : Split(fields[1], OWNED_ENTITLEMENT_SEPARATOR)) {
                auto it = skuInfoDict.find(id);
                if (it != skuInfoDict.end() && it->second.skuType == SkuType::NonConsumable) {
                    Debug::Log("启动时发现已购买的一次性内购项目" + id);
                    // Marks are only ever set here. An id that is unknown or not a non-consumable
                    // is logged and gets none.
                    PlayerPrefs::SetInt(iapKeyPrefix + id, 1);
                } else {
                    Debug::LogError("错误 - 已购买的内购项目 " + id + " 不是一次性内购项目");
                }
            }
            PlayerPrefs::Save();
            return;
        }
        case IapCallbackAction::RestoreFinished:
            if (!needFields(3)) return;
            // Only remembers the sku; no result is reported and nothing is granted from this
            // message.
            curSkuId = fields[2];
            return;
    }
}
