// The rules of the editor's number edit without a window: which texts it
// accepts within its range, the value a text holds, and the format values
// are written with, whose decimal places only ever grow.
#pragma once

#include <cstdint>
#include <string>

enum class NumCheck : int32_t { kInRange = 0, kOutOfRange = 1, kNotANumber = 2, kSignOnly = 3 };

class NumEditCore {
 public:
  NumCheck Check(const std::string& text) const;
  // The number in the text, or the minimum when the text does not check 0.
  float Value(const std::string& text) const;
  // The value written with the display format (which may gain places);
  // false, nothing written, when the value lies outside the range.
  bool Format(float value, std::string& text);
  // The display format for the value: "%.Nf", N raised to the places "%G"
  // writes after its point.
  std::string DisplayFormat(float value);

  void SetRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  float Minimum() const { return minimum_; }
  float Maximum() const { return maximum_; }
  void SetStep(float step) { step_ = step; }
  float Step() const { return step_; }
  int32_t Places() const { return places_; }

 private:
  uint8_t places_ = 0;
  float step_ = 1.0f;
  float minimum_ = -3.40282347e+38f;
  float maximum_ = 3.40282347e+38f;
};
