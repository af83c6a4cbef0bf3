/*
 * Turns a locale name into a SystemLanguage by cutting off codeset and modifier, lowering the case
 * and splitting language from region. Only Chinese looks at the region; the other languages go
 * through a table.
 */
#include "engine/app/LocaleLanguage.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so the bytes pass through as unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; "zh-Hant" style tags appear too.
    const auto end = locale.find_first_of(".@");
    // Without a codeset or modifier end is npos, and substr keeps the whole text. "zh_TW.UTF-8"
    // becomes "zh_tw", then language "zh" and region "tw".
    const std::string name = Lower(locale.substr(0, end));
    const auto sep = name.find_first_of("_-");
    const std::string language = name.substr(0, sep);
    const std::string region = sep == std::string::npos ? std::string() : name.substr(sep + 1);

    if (language == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return SystemLanguage::ChineseTraditional;
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    // The codes must be lower case, as the name was lowered before the comparison. "in" is the
    // older ISO 639 code for Indonesian, so both spellings are listed.
    static constexpr Entry kLanguages[] = {
        {"ar", SystemLanguage::Arabic},     {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},     {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
        {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"vi", SystemLanguage::Vietnamese},
    };
    for (const auto& entry : kLanguages) {
        if (language == entry.code) return entry.language;
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
