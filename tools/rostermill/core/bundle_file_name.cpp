#include "tools/rostermill/core/bundle_file_name.h"

#include "w95_lib/text/text_chars.h"

bool BundleFileNameUsable(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '\\' || c == '/' || c == ':') return false;
  }
  // A trail byte of a double-byte character can look like '\' only in other
  // code pages; in CP949 trail bytes are letters or 0x81-0xFE, so the byte
  // scan above is exact.
  const std::string_view stem = name.substr(0, name.find('.'));
  static constexpr std::string_view kReserved[] = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view r : kReserved) {
    if (text_chars::EqualNoCase(stem, r)) return false;
  }
  if (stem.size() == 4 && (text_chars::EqualNoCase(stem.substr(0, 3), "COM") ||
                           text_chars::EqualNoCase(stem.substr(0, 3), "LPT")) &&
      stem[3] >= '1' && stem[3] <= '9') {
    return false;
  }
  return true;
}
