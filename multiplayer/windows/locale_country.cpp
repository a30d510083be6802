/*
 * Cuts the two letters after the underscore out of a locale string, raises them to capitals and
 * looks them up in a small table, falling back to the letters themselves.
 */
#include "multiplayer/windows/locale_country.h"

#include <cctype>
#include <cstdlib>

namespace {

struct Territory {
  const char* code;
  const char* name;
};
constexpr Territory kTerritories[] = {
    {"KR", "Korea"},   {"US", "United States"}, {"JP", "Japan"},     {"CN", "China"},
    {"TW", "Taiwan"},  {"HK", "Hong Kong"},     {"GB", "United Kingdom"}, {"DE", "Germany"},
    {"FR", "France"},  {"CA", "Canada"},        {"AU", "Australia"}, {"RU", "Russia"},
    {"ES", "Spain"},   {"IT", "Italy"},         {"BR", "Brazil"},    {"NL", "Netherlands"},
    {"SE", "Sweden"},  {"PL", "Poland"},        {"SG", "Singapore"}, {"TH", "Thailand"},
};

}  // namespace

std::string LocaleCountryName(std::string_view locale) {
  const size_t underscore = locale.find('_');
  // Two characters must follow the underscore: "ko_KR" has it at 2 and 2 + 3 fits its size of 5,
  // while "ko_K" is one short.
  if (underscore == std::string_view::npos || underscore + 3 > locale.size()) return {};
  std::string code(locale.substr(underscore + 1, 2));
  for (char& c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const Territory& t : kTerritories)
    if (code == t.code) return t.name;
  return code;
}

std::string LocaleCountryName() {
  // The first variable that is set and not empty decides, even when it names no territory:
  // LC_ALL=C gives "" whatever LANG holds.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LocaleCountryName(value).substr(0, 128);
  }
  return {};
}
