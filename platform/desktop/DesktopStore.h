#pragma once
// The desktop store: the purchase helper and the purchase verifier. How each product's
// purchase ends is set in "platform_store.json" in the data folder (written with the
// defaults when missing):
//   bought     answered at once and verified
//   cancelled  the player cancels
//   failed     the store fails
//   owned      the store says it is owned already
//   pending    no answer now; the paid purchase arrives at the next product sync
//   late       the bought answer arrives lateFrames frames later
//   twice      the bought answer arrives two times
// A one-time product stays owned once bought; a consumable stays owned until its
// transaction is finished. Owned products and unfinished transactions are kept in
// "platform_store_state.json". Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CallbackScheduler.h"
#include "platform/NativeObject.h"

namespace platform {

class DesktopPlatform;

struct DesktopStoreSettings {
    static constexpr const char* kFileName = "platform_store.json";
    struct Product {
        std::string id;
        bool consumable = true;
        std::string price;        // as shown
        std::string priceNumber;  // as a number text
        std::string currency;
    };
    std::string outcome = "bought";
    std::map<std::string, std::string> outcomes;  // store id -> outcome
    int lateFrames = 180;
    // "Passed", "Failed", "Unknown" or "NotVerified".
    std::string verification = "Passed";
    std::vector<Product> products;

    static DesktopStoreSettings Defaults();
    static DesktopStoreSettings Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

class DesktopStore {
public:
    // Registers the helper on the activity and the verifier class.
    static std::shared_ptr<DesktopStore> Attach(DesktopPlatform& platform, const std::filesystem::path& dataDir);

    explicit DesktopStore(const std::filesystem::path& dataDir);
    DesktopStoreSettings& settings() { return settings_; }

    void Sync();
    void Purchase(const std::string& sku);
    void FinishTransaction(const std::string& sku);
    void Verify(const std::string& sku, const std::string& token, const std::string& objectName, const std::string& requestId);

private:
    void SendPurchase(int result, const std::string& sku, const std::string& token, int afterFrames);
    std::string NewToken(const std::string& sku);
    const DesktopStoreSettings::Product* Find(const std::string& sku) const;
    void LoadState();
    void SaveState() const;
    void WriteProductList() const;

    std::filesystem::path dataDir_;
    DesktopStoreSettings settings_;
    std::vector<std::string> owned_;                  // one-time products bought
    std::map<std::string, std::string> unfinished_;  // token -> store id, paid and not finished
    std::vector<std::string> pending_;                // store ids paid later
    int nextOrder_ = 1;
    CallbackScheduler scheduler_;
};

}  // namespace platform
