#pragma once
// The consent texts, "@1001" to "@1025". Rich-text tags are part of the texts.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class GDPRTemplate : public TemplateTable<GDPRTemplate> {
public:
    std::string key;
    std::string text;

private:
    friend class TemplateTable<GDPRTemplate>;
    static void BuildRows(std::vector<GDPRTemplate>& rows);
};
