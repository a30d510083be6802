// FileNameGenerator: the counter that names long series of output files. It
// is set up from four strings, as the setup dialog and the script's "/af"
// commands give them:
//   format  "Test??.spr"  every '?' is one counter character;
//   order   "Test21.spr"  at each '?' the digit telling which counter
//                         character it is ('1' changes fastest);
//   start   "Test00.spr"  the first value of each counter character;
//   end     "Test99.spr"  the last value of each; all its other characters
//                         make the name.
// A counter character runs '0' to '9' and then 'a', 'b', ... up to its end
// character; characters are compared as signed bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class FileNameGenerator {
 public:
  static constexpr size_t kMaxText = 127;

  // Takes the four strings. False, with the generator exactly as it was, when
  // the format has no '?', the order is empty, a string is longer than 127
  // characters, or a counter position lies outside the start or end string.
  // On success the counter stands at the start value.
  bool Setup(std::string_view format, std::string_view order, std::string_view start, std::string_view end);

  // The current name; empty while no setup has succeeded.
  std::string Build() const;
  void Next();
  void Previous();

  bool Valid() const { return valid_; }
  void SwitchOff() { valid_ = false; }
  int Count() const { return count_; }

 private:
  bool valid_ = false;
  int count_ = 0;
  std::string templateText_;  // the end string
  char current_[128] = {};
  char positions_[128] = {};
  char low_[128] = {};
  char high_[128] = {};
};
