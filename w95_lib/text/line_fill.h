// Fills the fields of a text line of the archives ("%d", "%u", "%s", with an
// optional zero flag and width such as "%02d") in order from given values,
// without ever handing the line to printf: the line is data, and a line with
// more fields than values, or fields of another kind, must not read past
// what the caller gave. "%%" is one per-cent sign; a number fills only "%d"
// and "%u", a text only "%s"; a field without its value, or any other
// per-cent sequence, stays as it is written.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

class LineValue {
 public:
  template <std::integral T>
  LineValue(T number) : text_(std::to_string(number)), number_(true) {}
  LineValue(std::string_view text) : text_(text) {}
  LineValue(const char* text) : text_(text != nullptr ? text : "") {}
  LineValue(const std::string& text) : text_(text) {}

  const std::string& Text() const { return text_; }
  bool IsNumber() const { return number_; }

 private:
  std::string text_;
  bool number_ = false;
};

std::string FillLine(std::string_view line, std::initializer_list<LineValue> values);
// A line missing from its table (nullptr) reads as empty.
std::string FillLine(const char* line, std::initializer_list<LineValue> values);
