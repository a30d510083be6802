// The user's country in English, as the lobby server is told it: from the
// territory of the locale settings (LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <string>
#include <string_view>

// The English name of a locale's territory ("ko_KR.UTF-8" gives "Korea"); a
// territory without a known name gives its two letters; none gives "".
std::string LocaleCountryName(std::string_view locale);
// The same for this process's locale settings, at most 128 characters.
std::string LocaleCountryName();
