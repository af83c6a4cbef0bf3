#pragma once
// Which product ids the platform side may report as bought: the ids of the game's store
// catalogue. Main thread only.
#include <functional>
#include <string>

class QZProductCatalogue {
public:
    // False for the empty id and for ids the catalogue does not list.
    static bool IsKnownProductId(const std::string& productId);
    // Replaces the store table lookup (tests); an empty function restores it.
    static void SetLookup(std::function<bool(const std::string&)> lookup);
};
