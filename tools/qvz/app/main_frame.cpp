/*
 * Builds the packer's main window and turns its menus, tool bar, header clicks and file drops into
 * operations on the pack document behind doc_.Core(). The document owns the rows and the view only
 * displays them, so a handler that changes rows ends by passing them to view_->Sync. Actions are
 * kept by command number in actions_, which lets menus and tool bar share them. State also flows
 * back by signals: the document reports title and append mode changes, and the window updates
 * itself from those. Opening a list is only requested from here, by the OpenRequested signal.
 */
#include "tools/qvz/app/main_frame.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "tools/qvz/app/qvz_doc.h"
#include "tools/qvz/app/qvz_view.h"
#include "tools/qvz/app/tool_icons.h"
#include "tools/qvz/core/pack_command_line.h"
#include "w95_lib/archive/archive_format.h"

// The widgets and the layout get the dialog as parent, so Qt deletes them with it.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About qvz"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("qvz Version 1.0"), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // The button box only signals that OK was pressed; without this connection the button would not
  // close the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// The document is held by reference and must outlive the window. It is given the view and the
// window before any command can run.
CMainFrame::CMainFrame(CQvzDoc& doc, QWidget* parent) : QMainWindow(parent), doc_(doc) {
  view_ = new CQvzView(this);
  setCentralWidget(view_);
  doc_.SetView(view_);
  doc_.SetWindow(this);
  // The menus come first: CreateToolBar looks up the open, save as and about actions that
  // CreateMenus puts into actions_.
  CreateMenus();
  CreateToolBar();
  statusBar()->showMessage(QStringLiteral("Ready"));
  setAcceptDrops(true);
  resize(840, 600);

  connect(view_, &CQvzView::HeaderClicked, this, &CMainFrame::OnHeaderClicked);
  connect(&doc_, &plat::appkit::Document::Changed, this, &CMainFrame::UpdateTitle);
  connect(&doc_, &CQvzDoc::AppendModeSwitched, this, &CMainFrame::ShowAppendMode);
  // The connections above report later changes only, so the buttons and the title are set once by
  // hand from the document's present state.
  ShowAppendMode(doc_.Core().AppendMode());
  UpdateTitle();
}

// Creates an action, files it under its command number and adds it to the window itself, so that
// its shortcut works even if no menu or tool bar holds it. The prompt appears in the status bar;
// with an empty tip Qt derives the tool tip from the text.
QAction* CMainFrame::AddCommand(QvzCommand id, const QString& text, const QString& prompt, const QString& tip) {
  auto* action = new QAction(text, this);
  if (!prompt.isEmpty()) action->setStatusTip(prompt);
  if (!tip.isEmpty()) action->setToolTip(tip);
  actions_[id] = action;
  addAction(action);
  return action;
}

// Runs one operation on the document at once and then brings the view up to date. Commands that
// change rows inside the document go through here so that the Sync cannot be forgotten.
template <class F>
void CMainFrame::Run(F&& operation) {
  operation(doc_.Core());
  view_->Sync(doc_.Core().Rows());
}

void CMainFrame::CreateMenus() {
  const QString savePrompt = QStringLiteral("현재 선택된 파일의 리스트(Qvl)를 저장합니다. ");
  QAction* fileNew = AddCommand(ID_FILE_NEW, QStringLiteral("&New"), {}, {});
  fileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  QAction* open = AddCommand(ID_FILE_OPEN, QStringLiteral("&Open..."),
                             QStringLiteral("기존 화일 리스트 문서를 엽니다"), QStringLiteral("열기 리스트"));
  QAction* save = AddCommand(ID_FILE_SAVE, QStringLiteral("&Save"), savePrompt, {});
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* saveAs = AddCommand(ID_FILE_SAVE_AS, QStringLiteral("Save &As..."), savePrompt, QStringLiteral("저장 Qvl"));
  QAction* exit = AddCommand(ID_APP_EXIT, QStringLiteral("E&xit"), {}, {});
  QAction* about = AddCommand(ID_APP_ABOUT, QStringLiteral("&About qvz..."), {}, {});
  // This action is in no menu and on no tool bar; the key is the way to reach it, by way of the
  // addAction in AddCommand.
  QAction* remove = AddCommand(ID_DELETE, QStringLiteral("Delete"), {}, {});
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  // The key works whenever the window is active, whichever child widget has the focus.
  remove->setShortcutContext(Qt::WindowShortcut);

  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu_->addAction(fileNew);
  fileMenu_->addAction(open);
  fileMenu_->addAction(save);
  fileMenu_->addAction(saveAs);
  // While no recent files stand between them, Qt's menus draw two neighbouring separators as one.
  fileMenu_->addSeparator();
  // The recent files go in front of this separator.
  fileMenu_->addSeparator();
  fileMenu_->addAction(exit);

  connect(fileNew, &QAction::triggered, this, &CMainFrame::OnFileNew);
  connect(open, &QAction::triggered, this, &CMainFrame::OnFileOpen);
  connect(save, &QAction::triggered, this, &CMainFrame::OnFileSave);
  connect(saveAs, &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
  // Leaving goes through close(), the same path as the window's own close button, so both get the
  // same close event.
  connect(exit, &QAction::triggered, this, &QWidget::close);
  connect(about, &QAction::triggered, this, &CMainFrame::OnAbout);
  connect(remove, &QAction::triggered, this, &CMainFrame::OnDelete);
}

// Adds the packing, append, extract and ordering commands, then the tool bar. The View and Help
// menus are made here too, because the View menu needs the finished tool bar for its toggle.
void CMainFrame::CreateToolBar() {
  QAction* packQvz = AddCommand(ID_PACK_QVZ, QStringLiteral("Pack Qvz"),
                                QStringLiteral("선택된 화일 리스트를 Qvz로 묶어줍니다."), QStringLiteral("저장 Qvz"));
  QAction* packQvc = AddCommand(ID_PACK_QVC, QStringLiteral("Pack Qvc"),
                                QStringLiteral("선택된 화일 리스트를 Qvc로 묶어줍니다."), QStringLiteral("저장 Qvc"));
  QAction* packZip = AddCommand(ID_PACK_ZIP, QStringLiteral("Pack Zip"), {}, {});
  QAction* appendOn = AddCommand(ID_APPEND_ON, QStringLiteral("Append"),
                                 QStringLiteral("Qvz압축시 기존화일에 붙혀서 묶어줍니다."), QStringLiteral(" 붙혀묶기"));
  QAction* appendOff = AddCommand(ID_APPEND_OFF, QStringLiteral("New"),
                                  QStringLiteral("Qvz압축시 기존화일을 지우고 새로 묶어줍니다."),
                                  QStringLiteral("새로 묶기"));
  QAction* extract =
      AddCommand(ID_EXTRACT, QStringLiteral("Extract"), QStringLiteral("압축풀기"), QStringLiteral("압축풀기"));
  QAction* up = AddCommand(ID_MOVE_UP, QStringLiteral("Up"), QStringLiteral("선택된 항목을 위로"),
                           QStringLiteral("위로"));
  QAction* down = AddCommand(ID_MOVE_DOWN, QStringLiteral("Down"), QStringLiteral("선택된 항목을 아래로"),
                             QStringLiteral("\\아래로"));
  QAction* sortOnDrop = AddCommand(ID_SORT_ON_DROP, QStringLiteral("Sort on drop"),
                                   QStringLiteral("Drag-Drop시 쏘트를 기본으로 합니다."),
                                   QStringLiteral("기본 쏘트 지정"));
  appendOn->setCheckable(true);
  appendOff->setCheckable(true);
  // An action group is exclusive by default, so a click on one of the two modes releases the
  // other.
  auto* modes = new QActionGroup(this);
  modes->addAction(appendOn);
  modes->addAction(appendOff);
  sortOnDrop->setCheckable(true);
  sortOnDrop->setChecked(sortOnDrop_);

  const std::pair<QvzCommand, ToolIcon> icons[] = {
      {ID_FILE_OPEN, ToolIcon::kOpen},         {ID_FILE_SAVE_AS, ToolIcon::kSaveList},
      {ID_PACK_QVZ, ToolIcon::kPackBundle},    {ID_PACK_QVC, ToolIcon::kPackArchive},
      {ID_PACK_ZIP, ToolIcon::kPackZip},       {ID_APPEND_ON, ToolIcon::kAppend},
      {ID_APPEND_OFF, ToolIcon::kNew},         {ID_EXTRACT, ToolIcon::kExtract},
      {ID_MOVE_UP, ToolIcon::kUp},             {ID_MOVE_DOWN, ToolIcon::kDown},
      {ID_SORT_ON_DROP, ToolIcon::kSort},
  };
  // Each command listed needs its action by now; open and save as come from CreateMenus, the
  // others from the lines above.
  for (const auto& [id, icon] : icons) actions_[id]->setIcon(DrawToolIcon(icon));

  toolBar_ = addToolBar(QStringLiteral("Toolbar"));
  toolBar_->setObjectName(QStringLiteral("toolbar128"));
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setMovable(false);
  for (QvzCommand id : {ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_PACK_QVZ, ID_PACK_QVC, ID_PACK_ZIP}) {
    toolBar_->addAction(actions_[id]);
  }
  toolBar_->addSeparator();
  for (QvzCommand id : {ID_APPEND_ON, ID_APPEND_OFF, ID_EXTRACT}) toolBar_->addAction(actions_[id]);
  toolBar_->addSeparator();
  for (QvzCommand id : {ID_MOVE_UP, ID_MOVE_DOWN, ID_SORT_ON_DROP}) toolBar_->addAction(actions_[id]);

  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  // Qt supplies this action and keeps its check mark in step with the tool bar. The status bar has
  // no such action, so its toggle is made and connected by hand below.
  QAction* toolBarToggle = toolBar_->toggleViewAction();
  toolBarToggle->setText(QStringLiteral("&Toolbar"));
  viewMenu->addAction(toolBarToggle);
  QAction* statusToggle = viewMenu->addAction(QStringLiteral("&Status Bar"));
  statusToggle->setCheckable(true);
  statusToggle->setChecked(true);
  connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  helpMenu->addAction(actions_[ID_APP_ABOUT]);

  // The tool bar's Qvc packs stored members; its Zip packs compressed ones.
  connect(packQvz, &QAction::triggered, this, [this] { Run([](PackDocument& d) { d.PackSpriteBundle(); }); });
  connect(packQvc, &QAction::triggered, this,
          [this] { Run([](PackDocument& d) { d.PackArchive(ARCHIVE_STORED); }); });
  connect(packZip, &QAction::triggered, this, [this] { Run([](PackDocument& d) { d.PackArchiveZip(); }); });
  // The mode goes straight to the document, without Run. The buttons follow through
  // AppendModeSwitched, which is connected to ShowAppendMode.
  connect(appendOn, &QAction::triggered, this, [this] { doc_.Core().SetAppendMode(true); });
  connect(appendOff, &QAction::triggered, this, [this] { doc_.Core().SetAppendMode(false); });
  connect(extract, &QAction::triggered, this, &CMainFrame::OnExtract);
  connect(up, &QAction::triggered, this, &CMainFrame::OnMoveUp);
  connect(down, &QAction::triggered, this, &CMainFrame::OnMoveDown);
  // triggered carries the new check state, so the flag always takes the value the button shows
  // after the click.
  connect(sortOnDrop, &QAction::triggered, this, [this](bool on) { sortOnDrop_ = on; });
}

void CMainFrame::UpdateTitle() { setWindowTitle(doc_.FrameTitle(QStringLiteral("qvz"))); }

// setChecked does not emit triggered, so setting the buttons here does not call SetAppendMode
// again and no loop arises.
void CMainFrame::ShowAppendMode(bool append) {
  actions_[ID_APPEND_ON]->setChecked(append);
  actions_[ID_APPEND_OFF]->setChecked(!append);
}

// The document keeps paths in CP949, so each one is converted first. The new files are appended
// before the sort, so that it takes them in along with the older rows, and the view is refreshed
// once at the end.
void CMainFrame::DropFiles(const QStringList& paths) {
  std::vector<std::string> rows;
  for (const QString& path : paths) rows.push_back(plat::appkit::ToCp949(path));
  doc_.Core().AppendFiles(rows);
  // Uses the direction last set by a header click.
  if (sortOnDrop_) doc_.Core().Rows().Sort(sortAscending_);
  view_->Sync(doc_.Core().Rows());
}

// Qt delivers a drop only if the drag was accepted, so this must say yes to whatever dropEvent may
// use. Only the presence of URLs is checked; whether they are local files is decided at the drop.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    // URLs that name no local file, such as web addresses, are left out. If nothing remains, the
    // drop ends without touching the list.
    if (url.isLocalFile()) paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
  }
  if (paths.isEmpty()) return;
  DropFiles(paths);
  event->acceptProposedAction();
}

void CMainFrame::OnFileNew() { Run([](PackDocument& d) { d.OnNewDocument(); }); }

// Only asks for the file and passes it on; loading is up to whoever is connected to OpenRequested.
// An empty name means the dialog was cancelled.
void CMainFrame::OnFileOpen() {
  const QString file = plat::appkit::Prompts().OpenFileName(
      this, QStringLiteral("Qvz 파일 *.qvz) (*.qvz *.QVZ);;All Files (*)"), QStringLiteral("qvz"));
  if (file.isEmpty()) return;
  emit OpenRequested(file);
}

void CMainFrame::OnFileSave() {
  // Only a pack list is saved over: the document's path may be an archive or
  // a bundle, which the list must never replace.
  const std::string& path = doc_.Core().Path();
  // A document at "pack.qvz" or with no path yet is sent to Save As, while "pack.qvl" is written
  // in place.
  if (path.empty() || PathExtension(path) != ".qvl") {
    OnFileSaveAs();
    return;
  }
  if (!doc_.Core().SaveList(path)) plat::appkit::Prompts().Message(this, QStringLiteral("Failed to save document."));
}

void CMainFrame::OnFileSaveAs() {
  const QString file = plat::appkit::Prompts().SaveFileName(
      this, QStringLiteral("Qvl Files (*.qvl *.QVL);;All Files (*)"), QStringLiteral("qvl"));
  if (file.isEmpty()) return;
  const std::optional<std::string> name = plat::appkit::NameToCp949(file);
  // A file name for which no CP949 form is returned counts as a failed save, with the same
  // message, and SaveList is not called.
  if (!name || !doc_.Core().SaveList(*name)) {
    plat::appkit::Prompts().Message(this, QStringLiteral("Failed to save document."));
    return;
  }
  // Sent only after the list has been written, so listeners never hear of a file that failed.
  emit Saved(file);
}

void CMainFrame::OnExtract() {
  const QString file = plat::appkit::Prompts().OpenFileName(
      this, QStringLiteral("Qvc Files (*.qvc *.QVC);;All Files (*)"), QStringLiteral("Qvc"));
  if (file.isEmpty()) return;
  // The archive's folder becomes the packer's folder, as the file dialogs of
  // the original platform leave it.
  const std::optional<std::string> name = EnterFolderOfFile(QFileInfo(file).absoluteFilePath().toStdString());
  if (!name) {
    plat::appkit::Prompts().Message(this, QStringLiteral("Open Error !"));
    return;
  }
  Run([&name](PackDocument& d) { d.ArchiveExtractAll(*name); });
}

// The document moves the rows and returns the row numbers to select afterwards. The view must be
// synced before they are selected, since they refer to the new order; the selection then follows
// the files, and repeated clicks keep moving the same ones.
void CMainFrame::OnMoveUp() {
  const std::vector<size_t> selected = doc_.Core().Rows().MoveUp(view_->SelectedRows());
  view_->Sync(doc_.Core().Rows());
  view_->SelectRows(selected);
}

void CMainFrame::OnMoveDown() {
  const std::vector<size_t> selected = doc_.Core().Rows().MoveDown(view_->SelectedRows());
  view_->Sync(doc_.Core().Rows());
  view_->SelectRows(selected);
}

// The view's row numbers are used directly as the document's, which holds only while the two lists
// match; this is why each change of rows is followed by a Sync. No selection is restored here.
void CMainFrame::OnDelete() {
  doc_.Core().Rows().Delete(view_->SelectedRows());
  view_->Sync(doc_.Core().Rows());
}

void CMainFrame::OnHeaderClicked() {
  // The direction is turned before the sort, so each click reverses the order of the last one. The
  // new direction also applies to later drops when sorting on drop is on.
  sortAscending_ = !sortAscending_;
  doc_.Core().Rows().Sort(sortAscending_);
  view_->Sync(doc_.Core().Rows());
}

void CMainFrame::OnAbout() {
  CAboutDlg about(this);
  // exec() returns only when the dialog is closed, so the dialog can live on the stack.
  about.exec();
}
