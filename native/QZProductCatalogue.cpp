#include "native/QZProductCatalogue.h"

namespace {
std::function<bool(const std::string&)>& Lookup() {
    static std::function<bool(const std::string&)> lookup;
    return lookup;
}
}  // namespace

bool QZProductCatalogue::IsKnownProductId(const std::string& productId) {
    if (productId.empty()) return false;
    auto& lookup = Lookup();
    // Until the store table is in the game, every non-empty id counts as known.
    return lookup ? lookup(productId) : true;
}

void QZProductCatalogue::SetLookup(std::function<bool(const std::string&)> lookup) { Lookup() = std::move(lookup); }
