// Reading a dialog's edit fields as the tools' dialogs exchange them: a field
// that must hold an integer takes blanks around an optional sign and decimal
// digits, within the signed 32-bit range; any other text is refused with the
// framework's own message, naming the field, and the dialog focuses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char kEnterIntegerText[] = "Please enter an integer.";

// A field the dialog refused: its control and the message to show.
struct FieldRefusal {
  int control;
  std::string message;
};

std::optional<int32_t> ReadDialogInteger(std::string_view text);

// Reads `text` into `value`, or returns the refusal of control `control`
// labelled `label` (CP949): "<label>: Please enter an integer." `value` is
// untouched on a refusal.
std::optional<FieldRefusal> ExchangeInteger(int control, std::string_view label, std::string_view text,
                                            int32_t& value);
