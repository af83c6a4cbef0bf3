/*
 * Checks a product id by scanning the store table row by row, unless a replacement lookup has been
 * set.
 */
#include "native/QZProductCatalogue.h"

#include "gamedata/tables/StoreTemplate.h"

namespace {
// The function-local static is built on first use, so SetLookup also works during another source
// file's static initialisation.
std::function<bool(const std::string&)>& Lookup() {
    static std::function<bool(const std::string&)> lookup;
    return lookup;
}

bool InStoreTable(const std::string& productId) {
    for (const StoreTemplate& row : StoreTemplate::Dic()) {
        if (row.IapId == productId) return true;
    }
    return false;
}
}  // namespace

bool QZProductCatalogue::IsKnownProductId(const std::string& productId) {
    if (productId.empty()) return false;
    auto& lookup = Lookup();
    return lookup ? lookup(productId) : InStoreTable(productId);
}

void QZProductCatalogue::SetLookup(std::function<bool(const std::string&)> lookup) { Lookup() = std::move(lookup); }
