// Where a tool keeps its settings and recent files: under the program's own
// name in the user's configuration folder ($XDG_CONFIG_HOME, by default
// ~/.config), as <program>/<program>.ini.
#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace plat::appkit {

std::unique_ptr<QSettings> ToolSettings(const QString& program);

}  // namespace plat::appkit
