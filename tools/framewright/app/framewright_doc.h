// The sprite tool's document in the window: the file last opened and the
// core's document, which opens inputs and saves outputs.
#pragma once

#include <QString>

#include "platform/appkit/document.h"
#include "tools/framewright/core/framewright_document.h"

class CFramewrightDoc : public plat::appkit::Document {
  Q_OBJECT
 public:
  explicit CFramewrightDoc(FramewrightCore& core, QObject* parent = nullptr) : Document(parent), doc_(core) {}

  // Makes the file's folder current (the names inside a script are found
  // beside it) and opens the file by its extension; true when it loaded.
  // The path is recorded on success.
  bool OnOpenDocument(const QString& path);
  FramewrightDocument& Core() { return doc_; }

 private:
  FramewrightDocument doc_;
};
