#pragma once
// A matching pair of outfits; key = suit id "1" to "14". Suit 12 is the hell suit and 13
// the heaven suit.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class SuitClothTemplate : public TemplateTable<SuitClothTemplate> {
public:
    std::string key;
    std::string ClothIds;  // "<boy cloth id>,<girl cloth id>"

private:
    friend class TemplateTable<SuitClothTemplate>;
    static void BuildRows(std::vector<SuitClothTemplate>& rows);
};
