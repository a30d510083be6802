/*
 * Ties the core, the document and the main window together and answers the core's FramewrightUi
 * calls with windows and prompts. InitInstance must come before use, since it creates the frame
 * and the recent list. An opened file may leave a script pending; ScheduleIdle then queues OnIdle,
 * which runs the batch, keeps its result and gives the exit handler a status.
 */
#include "tools/framewright/app/framewright_app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <cstdio>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/tool_settings.h"
#include "platform/cli/command_line.h"
#include "tools/framewright/app/framewright_view.h"

namespace {
constexpr int kRecentFiles = 4;
}

CFramewrightApp::CFramewrightApp(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent),
      settings_(settings ? std::move(settings) : plat::appkit::ToolSettings(QStringLiteral("framewright"))),
      exit_([](int code) { QCoreApplication::exit(code); }) {}

CFramewrightApp::~CFramewrightApp() {
  // The pointer turns null when the viewer deletes itself on close, so this deletes a viewer still
  // open or does nothing.
  delete viewer_.data();
}

bool CFramewrightApp::InitInstance(const QStringList& arguments) {
  frame_ = std::make_unique<CMainFrame>(core_, doc_);
  recent_ = std::make_unique<plat::appkit::RecentFileList>(*settings_, kRecentFiles, this);
  QList<QAction*> fileActions = frame_->FileMenu()->actions();
  recent_->AttachTo(frame_->FileMenu(), fileActions.last());
  connect(recent_.get(), &plat::appkit::RecentFileList::FileChosen, this, [this](const QString& path) {
    if (!frame_->OpenFile(path)) recent_->Remove(path);
  });
  connect(frame_.get(), &CMainFrame::Opened, this, [this](const QString& path) {
    recent_->Add(path);
    if (core_.script.Pending()) ScheduleIdle();
  });
  if (!arguments.isEmpty()) {
    const QString& file = arguments.first();
    // This goes straight to the document rather than through the frame's OpenFile, so the title,
    // the kind bar and the recent list are brought up to date here.
    if (!doc_.OnOpenDocument(file)) {
      std::fprintf(stderr, "framewright: %s: %s\n", file.toLocal8Bit().constData(), kNotSupportedText);
      return false;
    }
    frame_->setWindowTitle(QString::asprintf("%s(%d-bit)", QFileInfo(file).fileName().toUtf8().constData(),
                                             core_.picture.depth));
    frame_->RebuildKindBar();
    recent_->Add(doc_.FilePath());
    // A script named on the command line runs once the window is up.
    if (core_.script.Pending()) ScheduleIdle();
  }
  frame_->show();
  return true;
}

// A zero timer fires only once the event loop runs. That matters at startup, because
// QCoreApplication::exit has no effect before exec.
void CFramewrightApp::ScheduleIdle() { QTimer::singleShot(0, this, &CFramewrightApp::OnIdle); }

void CFramewrightApp::OnIdle() {
  // A shot that arrives while a batch runs, or after the script was taken, is dropped.
  if (!core_.script.Pending() || core_.batchRunning) return;
  core_.batchRunning = true;
  lastBatch_ = doc_.Core().SpriteBatchRun();
  core_.batchRunning = false;
  frame_->View()->update();
  if (!core_.script.NoClose()) exit_(lastBatch_.Succeeded() ? 0 : 1);
}

void CFramewrightApp::ScriptViewerOpen() {
  if (viewer_ != nullptr) return;
  viewer_ = new DlgScript(frame_.get());
  viewer_->setAttribute(Qt::WA_DeleteOnClose);  // the next batch opens a new one
  viewer_->show();
}

void CFramewrightApp::ScriptViewerLine(std::string_view text) {
  // The user may close the viewer in the middle of a batch; the next line then opens a new one.
  if (viewer_ == nullptr) ScriptViewerOpen();
  viewer_->AddLine(plat::appkit::FromCp949(text));
}

void CFramewrightApp::MessageBox(std::string_view text) {
  plat::appkit::Prompts().Message(frame_.get(), plat::appkit::FromCp949(text));
}

void CFramewrightApp::ErrorBox(std::string_view text) {
  plat::appkit::Prompts().Message(frame_.get(), plat::appkit::FromCp949(text),
                                  plat::appkit::MessageStyle{QString(), true});
}

void CFramewrightApp::PauseBox(std::string_view text) {
  plat::appkit::Prompts().Message(frame_.get(), plat::appkit::FromCp949(text));
}

void CFramewrightApp::ScriptProblem(std::string_view script, int line, std::string_view text) {
  // An unattended run leaves its reasons on the terminal as well.
  plat::cli::PrintCp949Line(stderr, "framewright: " + plat::cli::Located(script, line, text));
}

void CFramewrightApp::KindChanged() {
  // frame_ is null until InitInstance has built the window, so an earlier notice is dropped.
  if (frame_) frame_->SyncKindBar();
}

void CFramewrightApp::BitsChanged() {
  if (frame_) frame_->SyncBits();
}

void CFramewrightApp::NameChanged() {
  if (frame_) frame_->SyncName();
}

void CFramewrightApp::PictureChanged() {
  // repaint draws at once, where update would wait for the event loop that a batch keeps busy.
  if (frame_) frame_->View()->repaint();
}
