/*
 * Keeps a document's path and modified flag, builds titles from them and emits Changed so that
 * views can refresh.
 */
#include "platform/appkit/document.h"

#include <algorithm>

namespace plat::appkit {

void Document::SetFilePath(const QString& path) {
  path_ = path;
  emit Changed();
}

QString Document::Title() const {
  if (path_.isEmpty()) return QStringLiteral("Untitled");
  // Without a separator both searches give -1, so mid(0) keeps the whole name.
  const qsizetype slash = std::max(path_.lastIndexOf(QLatin1Char('/')), path_.lastIndexOf(QLatin1Char('\\')));
  return path_.mid(slash + 1);
}

QString Document::FrameTitle(const QString& application) const {
  return Title() + (modified_ ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + application;
}

void Document::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  emit Changed();
}

}  // namespace plat::appkit
