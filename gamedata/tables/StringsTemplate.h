#pragma once
// Localized texts, one column per language; Common::GetString picks the column. Only the
// three reminder rows are translated beyond Chinese and English; Arabic is empty in
// every row.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class StringsTemplate : public TemplateTable<StringsTemplate> {
public:
    std::string key;
    std::string text_zh;  // Simplified Chinese
    std::string text_en;
    std::string text_cht;  // Traditional Chinese
    std::string text_jp;
    std::string text_kr;
    std::string text_fr;
    std::string text_de;
    std::string text_ru;
    std::string text_vi;
    std::string text_it;
    std::string text_br;  // Portuguese
    std::string text_ar;

private:
    friend class TemplateTable<StringsTemplate>;
    static void BuildRows(std::vector<StringsTemplate>& rows);
};
