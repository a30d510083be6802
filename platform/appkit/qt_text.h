// CP949 texts and names at the edge to Qt. The tools keep every text and path
// as CP949 bytes; only what a Qt widget shows or a Qt dialog returns is
// converted, here.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace plat::appkit {

// A CP949 text for a widget; invalid bytes show as U+FFFD.
QString FromCp949(std::string_view cp949);
// A widget's text as CP949; what CP949 cannot hold becomes '?'.
std::string ToCp949(const QString& text);
// A file name from a dialog, a drop or the command line as CP949, or nullopt
// when it has no exact CP949 form (no file of the system could name it).
std::optional<std::string> NameToCp949(const QString& name);

}  // namespace plat::appkit
