/*
 * Walks the line once, copying plain characters and putting values in place of the fields it can
 * fill. Values are used up strictly in order. When a field can't be filled only its per-cent sign
 * is copied, and the loop reads the characters after it as ordinary text.
 */
#include "game/frontend/results/line_format.h"

#include <cctype>

std::string LineFormat(std::string_view line, const std::vector<LineFormatValue>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      out += line[i];
      continue;
    }
    // "%%" is one per-cent sign; "%d", "%2d", "%02d", "%s" take a value.
    if (line[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    const bool zero = j < line.size() && line[j] == '0';
    size_t width = 0;
    while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) width = width * 10 + (line[j++] - '0');
    if (j >= line.size() || (line[j] != 'd' && line[j] != 's') || next >= values.size() || width > 32) {
      out += line[i];
      continue;
    }
    std::string piece;
    const LineFormatValue& v = values[next++];
    if (line[j] == 'd' && std::holds_alternative<long long>(v)) {
      piece = std::to_string(std::get<long long>(v));
    } else if (line[j] == 's' && std::holds_alternative<std::string_view>(v)) {
      piece = std::string(std::get<std::string_view>(v));
    } else {
      // Hands the value back for the next field: with the single number 5, "%s %d" becomes "%s 5".
      --next;
      out += line[i];
      continue;
    }
    if (piece.size() < width) piece.insert(piece.begin(), width - piece.size(), zero ? '0' : ' ');
    out += piece;
    i = j;
  }
  return out;
}
