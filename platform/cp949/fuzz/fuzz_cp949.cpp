// Arbitrary bytes through the text and name conversions, both ways, checking
// the properties the rest of the system relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp949/cp949.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The input up to its first NUL, as text mode sees it.
std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace cp = plat::cp949;
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  // Input read as CP949.
  const std::string utf8 = cp::ToUtf8(in);
  const std::u32string utf32 = cp::ToUtf32(in);
  Check(cp::NameToUtf8(cp::FromUtf8(utf8)).has_value());  // text output is always a valid name
  std::string again;
  for (char32_t c : utf32) {
    const cp::Encoded e = cp::EncodeOne(c);
    again.append(e.length ? std::string(e.bytes, e.length) : std::string("?"));
  }
  Check(cp::FromUtf8(utf8) == again);
  if (const auto name = cp::NameToUtf8(in)) {
    Check(*name == utf8);
    Check(cp::NameFromUtf8(*name) == std::string(in));
    Check(cp::FromUtf8(*name) == in);
  }
  if (utf32.find(U'\uFFFD') == std::u32string::npos) {
    Check(cp::FromUtf8(utf8) == UpToNul(in));
  }

  // Input read as UTF-8.
  const std::string cp949 = cp::FromUtf8(in);
  const auto back = cp::NameToUtf8(cp949);
  Check(back.has_value());
  Check(cp::ToUtf8(cp949) == *back);
  if (const auto name = cp::NameFromUtf8(in)) {
    Check(*name == cp949);
    Check(cp::NameToUtf8(*name) == std::string(in));
  }
  if (size > 0) {
    const cp::Decoded d = cp::DecodeOne(in);
    Check(d.length >= 1 && d.length <= 2 && static_cast<size_t>(d.length) <= size);
  }
  return 0;
}
