// The sprite tool's application object: the core with its state, the one
// document and main window, the recent files, the script viewer, the
// command line, and the idle run of a loaded script, after which the
// program ends unless the script said /noclose.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/appkit/recent_file_list.h"
#include "tools/framewright/app/framewright_dialogs.h"
#include "tools/framewright/app/framewright_doc.h"
#include "tools/framewright/app/main_frame.h"
#include "tools/framewright/core/framewright_core.h"

class CFramewrightApp : public QObject, public FramewrightUi {
  Q_OBJECT
 public:
  // `settings` keeps the recent files; by default the tool's own settings.
  explicit CFramewrightApp(std::unique_ptr<QSettings> settings = nullptr, QObject* parent = nullptr);
  ~CFramewrightApp() override;

  // Creates the window, opens a file named on the command line (`arguments`
  // without the program's own name) and shows the window. False when that
  // file cannot be opened.
  bool InitInstance(const QStringList& arguments);
  // Runs a pending script unless a batch runs; then ends the program, unless
  // the script said /noclose, with status 0 when every line converted and
  // every file was written, else 1.
  void OnIdle();

  FramewrightCore& Core() { return core_; }
  CFramewrightDoc& Doc() { return doc_; }
  CMainFrame& Frame() { return *frame_; }
  DlgScript* ScriptViewer() const { return viewer_; }
  plat::appkit::RecentFileList& RecentFiles() { return *recent_; }
  const BatchResult& LastBatch() const { return lastBatch_; }
  // How the program ends (QCoreApplication::exit by default).
  void SetExitHandler(std::function<void(int)> exit) { exit_ = std::move(exit); }

  // FramewrightUi
  void ScriptViewerOpen() override;
  void ScriptViewerLine(std::string_view text) override;
  void MessageBox(std::string_view text) override;
  void ErrorBox(std::string_view text) override;
  void PauseBox(std::string_view text) override;
  void ScriptProblem(std::string_view script, int line, std::string_view text) override;
  void KindChanged() override;
  void BitsChanged() override;
  void NameChanged() override;
  void PictureChanged() override;

 private:
  void ScheduleIdle();

  std::unique_ptr<QSettings> settings_;
  FramewrightCore core_{*this};
  CFramewrightDoc doc_{core_};
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<plat::appkit::RecentFileList> recent_;
  QPointer<DlgScript> viewer_;
  BatchResult lastBatch_;
  std::function<void(int)> exit_;
};
