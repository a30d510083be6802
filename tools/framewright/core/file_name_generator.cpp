/*
 * Counts through file names by changing chosen characters of a template, like an odometer whose
 * wheels may stand anywhere in the name. Setup turns the four strings into parallel arrays with
 * each wheel's position, low, high and current character; Next and Previous turn the wheels, and
 * Build puts them into the template. Setup works on local arrays and stores them only after the
 * last check, so a refusal changes nothing.
 */
#include "tools/framewright/core/file_name_generator.h"

#include <cstring>

bool FileNameGenerator::Setup(std::string_view format, std::string_view order, std::string_view start,
                              std::string_view end) {
  if (format.size() > kMaxText || order.size() > kMaxText || start.size() > kMaxText || end.size() > kMaxText) {
    return false;
  }
  // The counter characters, in the format.
  int count = 0;
  for (char c : format) count += c == '?';
  if (count == 0 || order.empty()) return false;
  // Their positions: counter character i is where the order holds '1' + i
  // over a '?' of the format.
  char positions[128] = {};
  std::memcpy(positions, positions_, sizeof(positions));
  for (int i = 0; i < count; ++i) {
    for (size_t j = 0; j < order.size(); ++j) {
      if (order[j] == static_cast<char>('1' + i) && j < format.size() && format[j] == '?') {
        positions[i] = static_cast<char>(j);
        break;
      }
    }
  }
  char low[128] = {}, high[128] = {};
  for (int i = 0; i < count; ++i) {
    const size_t at = static_cast<unsigned char>(positions[i]);
    // Also keeps Build inside its template, which is the end string.
    if (at >= start.size() || at >= end.size()) return false;
    low[i] = start[at];
    high[i] = end[at];
  }
  count_ = count;
  std::memcpy(positions_, positions, sizeof(positions_));
  std::memcpy(low_, low, sizeof(low_));
  std::memcpy(high_, high, sizeof(high_));
  std::memcpy(current_, low, sizeof(current_));
  templateText_.assign(end);
  valid_ = true;
  return true;
}

std::string FileNameGenerator::Build() const {
  if (!valid_) return {};
  std::string name = templateText_;
  for (int i = 0; i < count_; ++i) name[static_cast<unsigned char>(positions_[i])] = current_[i];
  return name;
}

void FileNameGenerator::Next() {
  for (int i = 0; i < count_; ++i) {
    if (static_cast<signed char>(current_[i]) < static_cast<signed char>(high_[i])) {
      ++current_[i];
      // ':' follows '9' in ASCII, so the step from '9' is moved on to 'a'; Previous makes the same
      // jump backwards at '`'.
      if (current_[i] == ':') current_[i] = 'a';
      return;
    }
    // This wheel starts over and the loop carries into the next one: "Test09" becomes "Test10",
    // and "Test99" wraps to "Test00".
    current_[i] = low_[i];
  }
}

void FileNameGenerator::Previous() {
  for (int i = 0; i < count_; ++i) {
    if (current_[i] != low_[i]) {
      --current_[i];
      if (current_[i] == '`') current_[i] = '9';
      return;
    }
    current_[i] = high_[i];
  }
}
