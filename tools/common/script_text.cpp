/*
 * Decides how a script's bytes are encoded and converts only UTF-8, so ASCII and CP949 bytes come
 * back unchanged.
 */
#include "tools/common/script_text.h"

#include <algorithm>

#include "platform/cp949/cp949.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the cast.
bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

ScriptEncoding DetectScriptEncoding(std::string_view bytes) {
  // The mark settles it, even if malformed bytes follow.
  if (bytes.starts_with(kUtf8Mark)) return ScriptEncoding::kUtf8;
  if (IsAscii(bytes)) return ScriptEncoding::kAscii;
  return plat::cp949::IsValidUtf8(bytes) ? ScriptEncoding::kUtf8 : ScriptEncoding::kCp949;
}

std::string ScriptTextAsCp949(std::string_view bytes) {
  if (DetectScriptEncoding(bytes) != ScriptEncoding::kUtf8) return std::string(bytes);
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  return plat::cp949::FromUtf8(bytes);
}
