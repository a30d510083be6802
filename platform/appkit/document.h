// The document half of a tool's document and window: the file it belongs to,
// the title shown for it, and whether it holds changes not yet saved. The
// tool's own document class derives from it and keeps its data.
#pragma once

#include <QObject>
#include <QString>

namespace plat::appkit {

class Document : public QObject {
  Q_OBJECT

 public:
  explicit Document(QObject* parent = nullptr) : QObject(parent) {}

  // The document's file, empty for a new document.
  const QString& FilePath() const { return path_; }
  void SetFilePath(const QString& path);
  // The file's name without its folder, or "Untitled".
  QString Title() const;
  // "Title - Application", with a "*" after the title while modified.
  QString FrameTitle(const QString& application) const;

  bool IsModified() const { return modified_; }
  void SetModified(bool modified);

 signals:
  // The path, title or modified flag changed.
  void Changed();

 private:
  QString path_;
  bool modified_ = false;
};

}  // namespace plat::appkit
