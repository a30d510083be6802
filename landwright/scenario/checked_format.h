// printf-style formats of the editor's text tables filled safely: each %d
// takes the next argument as a number, each %s as a text, %% is a percent
// sign; any other conversion, or a conversion without a matching argument,
// refuses the format, which is then shown as it stands. Texts that come from
// maps are only ever arguments, never formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct FormatArg {
  FormatArg(int32_t n) : number(n) {}  // NOLINT: numbers and texts mix in one list
  FormatArg(std::string_view s) : isText(true), text(s) {}  // NOLINT
  FormatArg(const char* s) : isText(true), text(s) {}  // NOLINT
  bool isText = false;
  int32_t number = 0;
  std::string_view text;
};

// Appends the filled format to `out`; false (and the format appended as it
// stands) when refused.
bool AppendFormatted(std::string& out, std::string_view format, std::span<const FormatArg> args);
std::string FormatChecked(std::string_view format, std::span<const FormatArg> args);
