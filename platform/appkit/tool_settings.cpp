/*
 * Gives the caller an owned INI settings object, with the program as organization and application.
 */
#include "platform/appkit/tool_settings.h"

#include <QSettings>

namespace plat::appkit {

std::unique_ptr<QSettings> ToolSettings(const QString& program) {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, program, program);
}

}  // namespace plat::appkit
