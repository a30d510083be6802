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

// The refusal of the integer field `control` labelled `label` (CP949):
// "<label>: Please enter an integer."
FieldRefusal IntegerRefusal(int control, std::string_view label);
