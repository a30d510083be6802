#include "tools/qvz/app/qvz_app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <cstdio>

#include "platform/appkit/qt_text.h"
#include "tools/qvz/app/qvz_view.h"

namespace {
constexpr int kRecentFiles = 4;
}

CQvzApp::CQvzApp(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent),
      settings_(settings ? std::move(settings)
                         : std::make_unique<QSettings>(QStringLiteral("Local AppWizard-Generated Applications"),
                                                       QStringLiteral("qvz"))),
      exit_([](int code) { QCoreApplication::exit(code); }) {}

CQvzApp::~CQvzApp() = default;

bool CQvzApp::InitInstance(const QStringList& arguments) {
  frame_ = std::make_unique<CMainFrame>(doc_);
  recent_ = std::make_unique<plat::appkit::RecentFileList>(*settings_, kRecentFiles, this);
  QList<QAction*> fileActions = frame_->FileMenu()->actions();
  recent_->AttachTo(frame_->FileMenu(), fileActions[fileActions.size() - 2]);
  connect(recent_.get(), &plat::appkit::RecentFileList::FileChosen, this, [this](const QString& path) {
    if (!OpenDocumentFile(path)) recent_->Remove(path);
  });
  connect(frame_.get(), &CMainFrame::OpenRequested, this, &CQvzApp::OpenDocumentFile);
  connect(frame_.get(), &CMainFrame::Saved, this, [this](const QString& path) { recent_->Add(path); });

  if (!arguments.isEmpty()) {
    const QString& file = arguments.first();
    commandLineList_ = PathExtension(plat::appkit::ToCp949(file)) == ".qvl";
    doc_.SetUnattended(commandLineList_);
    if (!OpenDocumentFile(file)) {
      std::fprintf(stderr, "qvz: cannot open %s\n", file.toStdString().c_str());
      return false;
    }
  }
  frame_->show();
  return true;
}

bool CQvzApp::OpenDocumentFile(const QString& path) {
  const bool opened = doc_.OpenDocumentFile(path);
  frame_->View()->Sync(doc_.Core().Rows());
  if (opened) recent_->Add(QFileInfo(path).absoluteFilePath());
  if (opened && doc_.Core().Mode() == DocMode::kPackList) ScheduleIdle();
  return opened;
}

void CQvzApp::ScheduleIdle() { QTimer::singleShot(0, this, &CQvzApp::OnIdle); }

void CQvzApp::OnIdle() {
  PackScript& script = Script();
  const bool ran = doc_.Core().RunPackScript();
  // A list named on the command line ends the program even when it had no
  // line to run: an unattended run must not wait for a user.
  if (!ran && !commandLineList_) return;
  commandLineList_ = false;
  if (script.StayOpen()) {
    doc_.SetUnattended(false);
    return;
  }
  const std::vector<std::string>& failures = doc_.Core().Failures();
  for (const std::string& failure : failures) {
    std::fprintf(stderr, "qvz: %s\n", plat::appkit::FromCp949(failure).toStdString().c_str());
  }
  exit_(failures.empty() ? 0 : 1);
}
