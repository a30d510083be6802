/*
 * Starts the packer, opens files in its one document and runs a loaded pack list. InitInstance
 * must come first, since it creates the window and the recent files that OpenDocumentFile uses.
 * Opening a pack list only queues OnIdle, which runs the script once the event loop turns and
 * passes the exit status to exit_. commandLineList_ carries the fact of an unattended start from
 * InitInstance to that run.
 */
#include "tools/qvz/app/qvz_app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <cstdio>

#include "platform/appkit/qt_text.h"
#include "platform/appkit/tool_settings.h"
#include "tools/qvz/app/qvz_view.h"
#include "tools/qvz/core/pack_command_line.h"

namespace {
constexpr int kRecentFiles = 4;
}

CQvzApp::CQvzApp(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent),
      settings_(settings ? std::move(settings) : plat::appkit::ToolSettings(QStringLiteral("qvz"))),
      exit_([](int code) { QCoreApplication::exit(code); }) {}

CQvzApp::~CQvzApp() = default;

bool CQvzApp::InitInstance(const QStringList& arguments) {
  frame_ = std::make_unique<CMainFrame>(doc_);
  recent_ = std::make_unique<plat::appkit::RecentFileList>(*settings_, kRecentFiles, this);
  QList<QAction*> fileActions = frame_->FileMenu()->actions();
  // The anchor is the last but one action of the File menu, so the menu must already hold at least
  // two.
  recent_->AttachTo(frame_->FileMenu(), fileActions[fileActions.size() - 2]);
  connect(recent_.get(), &plat::appkit::RecentFileList::FileChosen, this, [this](const QString& path) {
    if (!OpenDocumentFile(path)) recent_->Remove(path);
  });
  connect(frame_.get(), &CMainFrame::OpenRequested, this, &CQvzApp::OpenDocumentFile);
  connect(frame_.get(), &CMainFrame::Saved, this, [this](const QString& path) { recent_->Add(path); });

  if (!arguments.isEmpty()) {
    const QString& file = arguments.first();
    // Both flags are set before the file is opened, so that a failure while opening raises no
    // message box and the queued run knows how it was started.
    commandLineList_ = PathExtension(plat::appkit::ToCp949(file)) == ".qvl";
    doc_.SetUnattended(commandLineList_);
    if (!OpenDocumentFile(file)) {
      std::fprintf(stderr, "qvz: %s: Open Error !\n", file.toStdString().c_str());
      return false;
    }
  }
  frame_->show();
  return true;
}

bool CQvzApp::OpenDocumentFile(const QString& path) {
  // The file's folder becomes the packer's folder: the names inside a list
  // are found beside it, as are the files a listing's rows name.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const std::optional<std::string> name = EnterFolderOfFile(absolute.toStdString());
  const bool opened = name && doc_.OpenDocumentFile(plat::appkit::FromCp949(*name));
  frame_->View()->Sync(doc_.Core().Rows());
  if (opened) recent_->Add(absolute);
  if (opened && doc_.Core().Mode() == DocMode::kPackList) ScheduleIdle();
  return opened;
}

// A zero timer fires only from the event loop, so InitInstance has shown the window before the
// list runs.
void CQvzApp::ScheduleIdle() { QTimer::singleShot(0, this, &CQvzApp::OnIdle); }

void CQvzApp::OnIdle() {
  PackScript& script = Script();
  const bool ran = doc_.Core().RunPackScript();
  // A list named on the command line ends the program even when it had no
  // line to run: an unattended run must not wait for a user.
  if (!ran && !commandLineList_) return;
  // Cleared after one run, so a later list with nothing to run leaves the program open.
  commandLineList_ = false;
  if (script.StayOpen()) {
    doc_.SetUnattended(false);
    return;
  }
  const PackListRun run = PackListRunOf(doc_.Core(), true);
  PrintPackListRun(plat::appkit::FromCp949(doc_.Core().Script().ScriptPath()).toStdString(), run);
  exit_(run.Succeeded() ? 0 : 1);
}
