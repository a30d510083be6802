/*
 * Crosses between QString and CP949 bytes by way of UTF-8, the form that both Qt's strings and the
 * cp949 functions take.
 */
#include "platform/appkit/qt_text.h"

#include "platform/cp949/cp949.h"

namespace plat::appkit {

QString FromCp949(std::string_view cp949) { return QString::fromStdString(plat::cp949::ToUtf8(cp949)); }

std::string ToCp949(const QString& text) { return plat::cp949::FromUtf8(text.toStdString()); }

std::optional<std::string> NameToCp949(const QString& name) { return plat::cp949::NameFromUtf8(name.toStdString()); }

}  // namespace plat::appkit
