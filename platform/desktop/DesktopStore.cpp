/*
 * Plays the store's part on the desktop: a helper object turns named calls into Sync, Purchase and
 * FinishTransaction, a class handler passes on Verify, and the results go back as text messages
 * through scheduler_ instead of return values. The settings read at construction decide how a
 * purchase ends. A paid purchase gets a token in unfinished_, and Verify accepts that token only
 * while it is still there. Pending purchases wait for the next Sync, which gives them their
 * tokens.
 */
#include "platform/desktop/DesktopStore.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/StoreProtocol.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/JsonFile.h"

namespace platform {

namespace {

constexpr const char* kStateFile = "platform_store_state.json";

// The store's purchase results.
constexpr int kResultBought = 0;
constexpr int kResultOwned = 1;
constexpr int kResultCancelled = 100;
constexpr int kResultFailed = 400;

class Helper : public NativeObject {
public:
    explicit Helper(std::weak_ptr<DesktopStore> store) : store_(std::move(store)) {}
    const std::string& ClassName() const override {
        static const std::string name = "com.tarvi.iab.IabHelper";
        return name;
    }
    Value Call(const std::string& method, const Args& args) override {
        auto store = store_.lock();
        // The helper may outlive the store, since it holds only a weak pointer; a call made then
        // does nothing and returns an empty Value.
        if (!store) return {};
        // Calls without arguments, such as a sync, leave the sku empty instead of reading past the
        // end of args.
        const std::string sku = args.empty() ? std::string() : args[0].AsString();
        if (method == StoreProtocol::kSync) {
            store->Sync();
        } else if (method == StoreProtocol::kPurchase) {
            store->Purchase(sku);
        } else if (method == StoreProtocol::kFinishTransaction) {
            store->FinishTransaction(sku);
        } else {
            engine::Debug::LogWarning("platform: the purchase helper has no method " + method);
        }
        return {};
    }

private:
    std::weak_ptr<DesktopStore> store_;
};

// Escapes text for use between XML tags, in one pass over the input, so an ampersand added by an
// escape is not escaped again. Quotes pass unchanged, which suits element text but not attribute
// values.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

DesktopStoreSettings DesktopStoreSettings::Defaults() {
    DesktopStoreSettings s;
    s.products = {
        {"st20210914mvlnoads", false, "$0.99", "0.99", "USD"},
        {"st20210926mvlbundle499", true, "$1.99", "1.99", "USD"},
        {"st20210926mvlbundle299", true, "$1.99", "1.99", "USD"},
    };
    return s;
}

DesktopStoreSettings DesktopStoreSettings::Load(const std::filesystem::path& file) {
    // Starting from the defaults lets a file name only some settings: each member that is absent
    // or has the wrong type keeps its default.
    DesktopStoreSettings s = Defaults();
    const engine::Json j = jsonfile::Read(file);
    if (!j.is_object()) return s;
    jsonfile::ReadMember(j, "outcome", s.outcome);
    jsonfile::ReadMember(j, "outcomes", s.outcomes);
    jsonfile::ReadMember(j, "lateFrames", s.lateFrames);
    jsonfile::ReadMember(j, "verification", s.verification);
    auto products = j.find("products");
    if (products != j.end() && products->is_array()) {
        // A list in the file replaces the default products, it is not merged with them. An empty
        // array therefore leaves no products, and every purchase then fails as unknown.
        s.products.clear();
        for (const auto& p : *products) {
            if (!p.is_object()) continue;
            Product product;
            jsonfile::ReadMember(p, "id", product.id);
            jsonfile::ReadMember(p, "consumable", product.consumable);
            jsonfile::ReadMember(p, "price", product.price);
            jsonfile::ReadMember(p, "priceNumber", product.priceNumber);
            jsonfile::ReadMember(p, "currency", product.currency);
            // Find matches by id, so an entry without one could not be bought and is dropped. An
            // entry without "consumable" counts as consumable.
            if (!product.id.empty()) s.products.push_back(product);
        }
    }
    return s;
}

bool DesktopStoreSettings::Save(const std::filesystem::path& file) const {
    engine::Json j;
    j["outcome"] = outcome;
    j["outcomes"] = outcomes;
    j["lateFrames"] = lateFrames;
    j["verification"] = verification;
    // Created before the loop so that an empty list is still written as an array. Without the
    // member, the next Load would bring the default products back.
    j["products"] = engine::Json::array();
    for (const Product& p : products) {
        j["products"].push_back(
            {{"id", p.id}, {"consumable", p.consumable}, {"price", p.price}, {"priceNumber", p.priceNumber}, {"currency", p.currency}});
    }
    return jsonfile::Write(file, j);
}

std::shared_ptr<DesktopStore> DesktopStore::Attach(DesktopPlatform& platform, const std::filesystem::path& dataDir) {
    auto store = std::make_shared<DesktopStore>(dataDir);
    std::weak_ptr<DesktopStore> weak = store;
    auto helper = std::make_shared<Helper>(weak);
    // The handler captures the store as well as the helper, so the store lives as long as this
    // registration, even if the caller drops the returned pointer.
    platform.RegisterActivityMethod(StoreProtocol::kGetHelper, [helper, store](const Args&) { return Value(NativeObjectPtr(helper)); });
    platform.RegisterClass(StoreProtocol::kVerifierClass, [weak](const std::string& method, const Args& args) -> Value {
        auto s = weak.lock();
        // The argument at index 2 is not used, but it must be present: the object name and the
        // request id are read from indexes 3 and 4.
        if (!s || method != StoreProtocol::kVerify || args.size() < 5) return {};
        s->Verify(args[0].AsString(), args[1].AsString(), args[3].AsString(), args[4].AsString());
        return {};
    });
    return store;
}

DesktopStore::DesktopStore(const std::filesystem::path& dataDir) : dataDir_(dataDir) {
    const auto file = dataDir_ / DesktopStoreSettings::kFileName;
    settings_ = DesktopStoreSettings::Load(file);
    // Only a missing file is written. An existing file that cannot be parsed stays as it is, so a
    // typing mistake does not cost the user the other edits.
    if (!std::filesystem::exists(file)) settings_.Save(file);
    LoadState();
}

// The pointer leads into settings_.products and is valid only until that list changes; it is null
// for an unknown id.
const DesktopStoreSettings::Product* DesktopStore::Find(const std::string& sku) const {
    for (const auto& p : settings_.products) {
        if (p.id == sku) return &p;
    }
    return nullptr;
}

// With nextOrder_ at 7, sku "a" gives "desktop.a.7" and leaves 8. The counter is part of the saved
// state, so callers must save afterwards or a later run could hand out the same token again.
std::string DesktopStore::NewToken(const std::string& sku) { return "desktop." + sku + "." + std::to_string(nextOrder_++); }

void DesktopStore::SendPurchase(int result, const std::string& sku, const std::string& token, int afterFrames) {
    const std::string sep = StoreProtocol::kSeparator;
    // Without a token the order and token fields are empty, but their separators stay, so the
    // message has seven fields in every case. Token "desktop.a.7" gives order "GPA.desktop.a.7".
    const std::string order = token.empty() ? std::string() : "GPA." + token;
    const std::string text = "12110" + sep + std::to_string(result) + sep + sku + sep + order + sep + "0" + sep + "desktop" + sep + token;
    scheduler_.AfterFrames(afterFrames, StoreProtocol::kCallbackObject, StoreProtocol::kCallbackMethod, text);
}

void DesktopStore::Sync() {
    // Written before the answer is scheduled, so the list is on disk by the time the game hears of
    // the sync.
    WriteProductList();
    std::string owned;
    for (const std::string& id : owned_) {
        if (!owned.empty()) owned += StoreProtocol::kOwnedSeparator;
        owned += id;
    }
    if (owned.empty()) owned = StoreProtocol::kNoEntitlement;
    scheduler_.AfterFrames(0, StoreProtocol::kCallbackObject, StoreProtocol::kCallbackMethod,
                           std::string("12100") + StoreProtocol::kSeparator + owned);
    // Purchases paid while the game was away arrive now, unasked.
    for (const std::string& sku : pending_) {
        const std::string token = NewToken(sku);
        // Recorded before the answer is sent, because Verify looks the token up here.
        unfinished_[token] = sku;
        SendPurchase(kResultBought, sku, token, 0);
    }
    // The purchases now live in unfinished_. Clearing and saving together keeps a restart from
    // turning them into new transactions again.
    pending_.clear();
    SaveState();
}

void DesktopStore::Purchase(const std::string& sku) {
    const DesktopStoreSettings::Product* product = Find(sku);
    if (!product) {
        SendPurchase(kResultFailed, sku, "", 0);
        return;
    }
    bool ownedNow = false;
    for (const std::string& id : owned_) ownedNow = ownedNow || id == sku;
    for (const auto& [token, id] : unfinished_) ownedNow = ownedNow || id == sku;
    // An outcome set for this product wins over the general one.
    auto it = settings_.outcomes.find(sku);
    const std::string outcome = it != settings_.outcomes.end() ? it->second : settings_.outcome;
    // Tested ahead of the other outcomes, so a product already held answers "owned" even when it
    // is set to cancel or fail.
    if (ownedNow || outcome == "owned") {
        // The store names the transaction that still holds the product, when there is one.
        std::string token;
        for (const auto& [t, id] : unfinished_) {
            // The last match in the map's text order wins, so "desktop.a.9" is taken over
            // "desktop.a.10". A one-time product whose transaction is finished has no match and is
            // sent with an empty token.
            if (id == sku) token = t;
        }
        SendPurchase(kResultOwned, sku, token, 0);
        return;
    }
    if (outcome == "cancelled") return SendPurchase(kResultCancelled, sku, "", 0);
    if (outcome == "failed") return SendPurchase(kResultFailed, sku, "", 0);
    if (outcome == "pending") {
        // Only the sku is kept; the token is made when Sync delivers the purchase.
        pending_.push_back(sku);
        SaveState();
        return;
    }
    // Every outcome not handled above ends here as a paid purchase, including a text that matches
    // none of the known names.
    const std::string token = NewToken(sku);
    unfinished_[token] = sku;
    if (!product->consumable) owned_.push_back(sku);
    // Saved before the answer goes out: if the game closes during a late answer's wait, the
    // transaction survives, and the next Purchase of this sku reports it as owned with its token.
    SaveState();
    if (outcome == "late") return SendPurchase(kResultBought, sku, token, settings_.lateFrames);
    SendPurchase(kResultBought, sku, token, 0);
    // The second answer carries the same token one frame later, so the receiver can tell a repeat
    // from a new purchase.
    if (outcome == "twice") SendPurchase(kResultBought, sku, token, 1);
}

// Closes one transaction per call, found by sku and not by token. It leaves owned_ alone, so a
// one-time product stays owned.
void DesktopStore::FinishTransaction(const std::string& sku) {
    for (auto it = unfinished_.begin(); it != unfinished_.end(); ++it) {
        if (it->second == sku) {
            unfinished_.erase(it);
            // Erasing makes the iterator invalid, so the loop must end here.
            break;
        }
    }
    SaveState();
}

void DesktopStore::Verify(const std::string& sku, const std::string& token, const std::string& objectName, const std::string& requestId) {
    auto it = unfinished_.find(token);
    // The token must be unfinished and belong to this sku. Once FinishTransaction has removed it,
    // the same request is answered with "Failed" and 406, whatever the verification setting says.
    const bool known = it != unfinished_.end() && it->second == sku;
    const std::string state = known ? settings_.verification : std::string("Failed");
    engine::Json answer{{"id", requestId},
                        {"message", known ? "Verification done" : "Unknown purchase"},
                        {"statusCode", known ? 200 : 406},
                        {"verificationState", state}};
    scheduler_.AfterFrames(0, objectName, StoreProtocol::kVerifyAnswerMethod, answer.dump());
}

void DesktopStore::LoadState() {
    // With no readable state file the members keep their initial values: nothing owned and order
    // numbers from 1.
    const engine::Json j = jsonfile::Read(dataDir_ / kStateFile);
    if (!j.is_object()) return;
    jsonfile::ReadMember(j, "owned", owned_);
    jsonfile::ReadMember(j, "unfinished", unfinished_);
    jsonfile::ReadMember(j, "pending", pending_);
    jsonfile::ReadMember(j, "nextOrder", nextOrder_);
}

void DesktopStore::SaveState() const {
    engine::Json j{{"owned", owned_}, {"unfinished", unfinished_}, {"pending", pending_}, {"nextOrder", nextOrder_}};
    jsonfile::Write(dataDir_ / kStateFile, j);
}

void DesktopStore::WriteProductList() const {
    const auto file = dataDir_ / StoreProtocol::kProductList;
    std::error_code ec;
    // The error code form keeps a folder that cannot be made from throwing.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const auto& p : settings_.products) {
        out << "<dict>\n";
        const std::pair<const char*, std::string> members[] = {
            {"productID", p.id}, {"productPriceNumber", p.priceNumber}, {"productCurrencyCode", p.currency}, {"productPrice", p.price}};
        // Only the values need escaping, as the keys are fixed names.
        for (const auto& [key, value] : members) out << "<key>" << key << "</key><string>" << XmlText(value) << "</string>\n";
        out << "</dict>\n";
    }
    out << "</array>\n</plist>\n";
}

}  // namespace platform
