#pragma once
// The system language for a POSIX locale name ("zh_CN.UTF-8", "pt_BR", "en").
#include <string_view>

#include "engine/app/Application.h"

namespace engine {

// Unknown for "C", "POSIX", an empty name and languages the game does not distinguish.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
