/*
 * Expands a format in one pass from left to right, appending straight to the output and cutting it
 * back to its starting length if a conversion is refused. Arguments left over at the end are
 * ignored.
 */
#include "landwright/scenario/checked_format.h"

#include <charconv>

bool AppendFormatted(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  const size_t start = out.size();
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone % at the end yields '\0' here and is refused like an unknown conversion.
    const char kind = i + 1 < format.size() ? format[i + 1] : '\0';
    ++i;
    if (kind == '%') {
      out += '%';
      continue;
    }
    const bool wantText = kind == 's';
    if ((kind != 'd' && kind != 's') || next >= args.size() || args[next].isText != wantText) {
      out.resize(start);
      out.append(format);
      return false;
    }
    const FormatArg& a = args[next++];
    if (wantText) {
      out.append(a.text);
    } else {
      // The longest int32_t, -2147483648, takes 11 characters, so to_chars always has room.
      char digits[12];
      const auto r = std::to_chars(digits, digits + sizeof digits, a.number);
      out.append(digits, r.ptr);
    }
  }
  return true;
}

std::string FormatChecked(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  AppendFormatted(out, format, args);
  return out;
}
