/*
 * Fills one text into a message line: the first %s takes it, %% gives one percent sign, and a
 * later %s or a lone final % stays as written.
 */
#include "game/shell/startup_texts.h"

std::string FormatLineWithText(std::string_view line, std::string_view argument) {
  std::string out;
  out.reserve(line.size() + argument.size());
  bool used = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 1 < line.size()) {
      if (line[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (line[i + 1] == 's' && !used) {
        out.append(argument);
        used = true;
        ++i;
        continue;
      }
    }
    out += line[i];
  }
  return out;
}
