// Integer fields of the tools' dialogs: what they take and how a refusal
// names the field.
#include <gtest/gtest.h>

#include "tools/common/dialog_fields.h"

namespace {

// Comparing optionals keeps a refused field apart from a zero: "-0" must give 0, while "" must
// give nothing.
TEST(DialogFields, IntegersAreTakenWithBlanksAroundAndASignWithinThirtyTwoBits) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Both ends of the range are tried, with 2147483648 just past the upper one. Two cases have
  // eleven digits: "00000000012" is taken and "99999999999" refused, so the value counts and not
  // the length.
  const Case cases[] = {
      {"20", 20},           {" -7 ", -7},        {"+5", 5},       {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
      {"1.5", std::nullopt}, {"12a", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt},
      {"++1", std::nullopt}, {"- 1", std::nullopt}, {"0x10", std::nullopt}, {"00000000012", 12},
      {"99999999999", std::nullopt}, {"-0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDialogInteger(c.text), c.value);
  }
}

// The control number must come back unchanged, and the label stands before the framework's text.
TEST(DialogFields, ARefusalNamesTheField) {
  const FieldRefusal refused = IntegerRefusal(1011, "HP");
  EXPECT_EQ(refused.control, 1011);
  EXPECT_EQ(refused.message, "HP: Please enter an integer.");
}

}  // namespace
