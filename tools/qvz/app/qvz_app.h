// The packer's application object: the settings and recent files, the one
// document and main window, the command line, and the idle run of a loaded
// pack list, after which the program ends unless the list said /noclose.
#pragma once

#include <QObject>
#include <QSettings>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/appkit/recent_file_list.h"
#include "tools/qvz/app/main_frame.h"
#include "tools/qvz/app/qvz_doc.h"

class CQvzApp : public QObject {
  Q_OBJECT

 public:
  // `settings` keeps the recent files; by default the tool's own settings.
  explicit CQvzApp(std::unique_ptr<QSettings> settings = nullptr, QObject* parent = nullptr);
  ~CQvzApp() override;

  // Creates the window, opens a file named on the command line (`arguments`
  // without the program's own name) and shows the window. A pack list named
  // there runs unattended. False when that file cannot be opened.
  bool InitInstance(const QStringList& arguments);

  // Opens a file as the Open command does and, for a pack list, runs it at
  // the next idle moment.
  bool OpenDocumentFile(const QString& path);

  // Runs a loaded pack list that has not run yet; then ends the program,
  // unless the list said /noclose, with status 1 when anything failed.
  void OnIdle();

  CQvzDoc& Doc() { return doc_; }
  CMainFrame& Frame() { return *frame_; }
  PackScript& Script() { return doc_.Core().Script(); }
  plat::appkit::RecentFileList& RecentFiles() { return *recent_; }

  // How the program ends (QCoreApplication::exit by default).
  void SetExitHandler(std::function<void(int)> exit) { exit_ = std::move(exit); }

 private:
  void ScheduleIdle();

  std::unique_ptr<QSettings> settings_;
  CQvzDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<plat::appkit::RecentFileList> recent_;
  std::function<void(int)> exit_;
  bool commandLineList_ = false;  // a pack list named on the command line
};
