/*
 * Measures the text with a first vsnprintf pass, then formats into a string of that size from a
 * copy, as the first pass uses up args.
 */
#include "tools/common/text_format.h"

#include <cstdarg>
#include <cstdio>

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<size_t>(length));
    std::vsnprintf(out.data(), out.size() + 1, format, again);
  }
  va_end(again);
  return out;
}
