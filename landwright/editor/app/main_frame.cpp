/*
 * Builds the editor's main window and carries out its File commands. OnCreate makes the view
 * first, then the menus, tool windows, status panes and tool bands around it, and last loads the
 * resources and sets the starting work type, piece and terrain before the view begins to draw.
 * Commands that replace the map, and closing the window, first pass through AskToSave, whose false
 * answer stops them; it may save through OnFileSave, which turns to OnFileSaveAs for a map without
 * a path. The document, the brush map and the text tables are reached through the one application
 * object.
 */
#include "landwright/editor/app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "game/shell/setup/setup_data.h"
#include "landwright/editor/app/about_dlg.h"
#include "landwright/editor/app/brush_bar.h"
#include "landwright/editor/app/editor_bitmaps.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_doc.h"
#include "landwright/editor/app/landwright_view.h"
#include "landwright/editor/app/minimap_bar.h"
#include "landwright/editor/app/new_map.h"
#include "landwright/editor/app/new_map_dialog.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/app/splash_wnd.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/appkit/recent_file_list.h"
#include "w95_lib/services/game_folder.h"
#include "world/map/tileset.h"
#include "world/state/map_properties_block.h"

namespace {

// Items of two different tables: the two error texts are looked up in TextTable9, the properties
// text in TextTable10.
constexpr uint32_t kResourceErrorText = 601, kTilesetErrorText = 600, kPropertiesText = 0;
constexpr int32_t kFullBerries = 1500;

// Dereferences without a test, so the application object must exist; the destructor, which may run
// later than that, tests the pointer first.
CLandwrightApp& App() { return *AfxGetLandwrightApp(); }

// The menus in the user's language: Korean, or English for every other.
QString MenuText(const char* english, const char* korean) {
  // Both literals are UTF-8. The choice is made when the menu is built, so a locale changed
  // afterwards leaves the menus as they are.
  return QString::fromUtf8(QLocale().language() == QLocale::Korean ? korean : english);
}

}  // namespace

CMainFrame::CMainFrame() { App().RegisterFrame(this); }

CMainFrame::~CMainFrame() {
  // Clears the registration only while it still names this frame, so a frame registered later is
  // not dropped by the end of an older one.
  if (AfxGetLandwrightApp() && App().GetMainFrame() == this) App().RegisterFrame(nullptr);
}

bool CMainFrame::OnCreate() {
  setObjectName(QStringLiteral("MainFrame"));
  view_ = new CLandwrightView(this);
  setCentralWidget(view_);

  QMenu* file = menuBar()->addMenu(MenuText("File(&F)", "파일"));
  file->addAction(MenuText("New(&N)", "새로"), QKeySequence(Qt::CTRL | Qt::Key_N), this, &CMainFrame::OnFileNew);
  file->addAction(MenuText("Open(&O)...", "열기"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &CMainFrame::OnFileOpen);
  file->addAction(MenuText("Save(&S)", "저장"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &CMainFrame::OnFileSave);
  file->addAction(MenuText("Save As(&A)...", "다른 이름으로 저장"), this, &CMainFrame::OnFileSaveAs);
  file->addSeparator();
  file->addAction(QStringLiteral("Print(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P), this, &CMainFrame::OnFilePrint);
  file->addAction(QStringLiteral("Print Setup(&R)..."), this, &CMainFrame::OnFilePrintSetup);
  file->addSeparator();
  QAction* exit = file->addAction(MenuText("Exit(&X)", "종료"), this, &QWidget::close);
  App().RecentFiles().AttachTo(file, exit);
  connect(&App().RecentFiles(), &plat::appkit::RecentFileList::FileChosen, this, [this](const QString& path) {
    // The order of the test matters: a cancelled save prompt stops before the open and keeps the
    // entry, and only a file that failed to open leaves the list.
    if (AskToSave() && !OpenMapFile(path)) App().RecentFiles().Remove(path);
  });
  // The tool windows come back from the View menu (in every language), and
  // its check follows a window closed by its own box.
  miniMap_ = new CMiniMapDialogBar(this);
  addDockWidget(Qt::LeftDockWidgetArea, miniMap_);
  miniMap_->setFloating(true);
  miniMap_->move(20, 100);
  QMenu* viewMenu = menuBar()->addMenu(MenuText("View(&V)", "보기(&V)"));
  QAction* showMiniMap = miniMap_->toggleViewAction();
  showMiniMap->setObjectName(QStringLiteral("32893"));
  showMiniMap->setText(MenuText("Mini map", "미니맵보기"));
  viewMenu->addAction(showMiniMap);
  brush_ = new CBrushDialogBar(this);
  addDockWidget(Qt::RightDockWidgetArea, brush_);
  brush_->setFloating(true);
  brush_->setWindowTitle(QStringLiteral("Brush"));
  QAction* showBrush = brush_->toggleViewAction();
  showBrush->setObjectName(QStringLiteral("32892"));
  showBrush->setText(MenuText("Brush", "브러쉬보기"));
  viewMenu->addAction(showBrush);
  QMenu* help = menuBar()->addMenu(MenuText("Help(&H)", "도움말"));
  help->addAction(MenuText("About Landwright(&A)...", "대하여..."), this, [this] { CAboutDlg(this).exec(); });
  // Properties: the scenario sheet, as the brush bar's button opens it.
  QAction* properties = new QAction(plat::appkit::FromCp949(App().TextTable10().GetItem(kPropertiesText)), this);
  properties->setObjectName(QStringLiteral("PropertiesCommand"));
  properties->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
  // The lambda looks up the hook when the command is triggered, not here, so scenarioProperties
  // may be set or replaced after the menu is built.
  connect(properties, &QAction::triggered, this, [] { gLandwrightCalls.scenarioProperties(); });
  // Index 4 is the separator behind New 0, Open 1, Save 2 and Save As 3, so Properties lands just
  // below Save As. The tool bar below takes actions 0 to 3 by position, so an action inserted
  // earlier in the menu would shift its buttons.
  file->insertAction(file->actions().at(4), properties);
  connect(brush_, &CBrushDialogBar::PropertiesClicked, this, [] { gLandwrightCalls.scenarioProperties(); });
  QAction* erase = new QAction(this);
  erase->setShortcut(QKeySequence::Delete);
  connect(erase, &QAction::triggered, view_, &CLandwrightView::OnEditDelete);
  // The action is in no menu; adding it to the frame is what makes its shortcut work.
  addAction(erase);
  // The edit keys of the frame's accelerators (copy, paste, cut, undo and the
  // pane keys): the frame takes them and nothing in the editor answers them.
  const struct {
    int id;
    QList<QKeySequence> keys;
  } editKeys[] = {
      {57634, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
      {57637, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
      {57635, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
      {57643, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
      {57680, {QKeySequence(Qt::Key_F6)}},
      {57681, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
  };
  // An action added to the frame claims its shortcut even with nothing connected to its triggered
  // signal.
  for (const auto& k : editKeys) {
    QAction* unanswered = new QAction(this);
    unanswered->setObjectName(QString::number(k.id));
    unanswered->setShortcuts(k.keys);
    addAction(unanswered);
  }

  for (int i = 0; i < 3; ++i) {
    panes_[i] = new QLabel(this);
    panes_[i]->setObjectName(QStringLiteral("StatusPane%1").arg(i));
  }
  panes_[0]->setText(QStringLiteral("Ready"));
  panes_[1]->setText(QStringLiteral("Map Pos xxxx,yyyy"));
  panes_[2]->setText(QStringLiteral("No Units = xxxx"));
  // The stretch of 1 gives the first pane the spare width; the permanent panes sit at the right
  // and are not covered by temporary status messages.
  statusBar()->addWidget(panes_[0], 1);
  statusBar()->addPermanentWidget(panes_[1]);
  statusBar()->addPermanentWidget(panes_[2]);
  // The rebar along the top: two bands, the tool bar (New, Open, Save, Save
  // As, About) and then the empty dialog bar, each with a gripper by which
  // the user drags it along its row, onto another row or before the other.
  const auto band = [this](const QString& title, int id) {
    QToolBar* bar = addToolBar(title);
    bar->setObjectName(QString::number(id));
    bar->setMovable(true);
    bar->setFloatable(false);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    return bar;
  };
  QToolBar* tools = band(QStringLiteral("Standard"), 59392);
  tools->setIconSize(QSize(kToolBarButtonWidth, kToolBarButtonHeight));
  const QImage pictures = ToolBarBitmap();
  // These are the menu's own action objects, not copies, so a button runs the same slot as its
  // menu item, and the icon set below also belongs to both.
  QList<QAction*> buttons = file->actions().mid(0, 4);
  buttons.append(help->actions().constFirst());
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    // The pictures lie side by side in one strip: button i is cut at x = i times the button width,
    // so About, i = 4, takes the fifth picture and gets the separator before it.
    buttons[i]->setIcon(QIcon(QPixmap::fromImage(
        pictures.copy(static_cast<int>(i) * kToolBarButtonWidth, 0, kToolBarButtonWidth, kToolBarButtonHeight))));
    if (i == 4) tools->addSeparator();
    tools->addAction(buttons[i]);
  }
  QToolBar* dialogBand = band(QStringLiteral("Dialog bar"), 59397);
  auto* dialogBar = new QWidget(dialogBand);
  dialogBar->setObjectName(QStringLiteral("128"));
  dialogBar->setFixedSize(330, 16);
  dialogBand->addWidget(dialogBar);

  CSplashWnd::ShowSplashScreen(this);

  // The empty 128 x 128 map the first new-map step finds.
  gMapProperties = MapPropertiesBlock{};
  gMapProperties.width = gMapProperties.height = 128;
  view_->resize(800, 600);
  std::string error;
  // A failed load does not stop the start: a detailed error, if there is one, is shown first, then
  // the general text, and the set-up goes on to return true.
  if (!App().GetEditorData()->LoadEditorResources(GameFolder(), error)) {
    if (!error.empty()) {
      plat::appkit::Prompts().Message(nullptr, QString::fromUtf8(error.c_str()), {QStringLiteral("Editor"), false});
    }
    plat::appkit::Prompts().Message(this, plat::appkit::FromCp949(App().TextTable9().GetItem(kResourceErrorText)));
  }
  gSetupData.fogOption = 1;  // the map is never shown revealed
  // Seeded from the clock in whole seconds, so the brush variants are not tied to one fixed seed
  // from run to run.
  BrushVariantSeed(static_cast<uint32_t>(std::time(nullptr)));
  App().SetWorkType(0);
  App().SetCurrentPiece(0);
  App().EndSelection();
  App().SetBerryAmounts(kFullBerries, kFullBerries);
  App().GetBrushMap()->SetBaseTerrain(0);
  BuildPieceTables();
  // Drawing begins with this call, so it follows the resources, the map properties and the
  // starting brush state.
  view_->OnInitialUpdate();
  gLandwrightCalls.rebuildButtons = RebuildBrushButtons;
  // The value passed on is the usable screen width less 275: 1920 gives 1645, and the fallback of
  // 1024 gives 749.
  const int32_t maximisedWidth = screen() ? screen()->availableGeometry().width() : 1024;
  brush_->Initialise(maximisedWidth - 275);
  connect(App().GetDocument(), &plat::appkit::Document::Changed, this, &CMainFrame::UpdateTitle);
  // Changes made before the connection above did not reach the title, so it is set once by hand.
  UpdateTitle();
  return true;
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
  // An index outside 0 to 2 or a pane not yet made is ignored, so callers need not check either.
  if (pane >= 0 && pane < 3 && panes_[pane]) panes_[pane]->setText(text);
}

QString CMainFrame::PaneText(int pane) const {
  return pane >= 0 && pane < 3 && panes_[pane] ? panes_[pane]->text() : QString();
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(App().GetDocument()->FrameTitle(QString::fromUtf8(kLandwrightTitle)));
}

// True means the caller may go on: the map was unmodified, the user chose No, or the save
// succeeded. Cancel, a failed save and a Save As dialog left without a name all give false, which
// keeps the map in memory.
bool CMainFrame::AskToSave() {
  CLandwrightDoc* doc = App().GetDocument();
  if (!doc->IsModified()) return true;
  const auto answer = QMessageBox::question(this, QString::fromUtf8(kLandwrightTitle),
                                            QStringLiteral("Save changes to %1?").arg(doc->Title()),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  // The save runs only for Yes, since No already settles the expression.
  return answer == QMessageBox::No || OnFileSave();
}

void CMainFrame::OnFileNew() {
  // The map in memory is replaced: a modified one is offered for saving first.
  if (!AskToSave()) return;
  CNewMapDialog dialog(this);
  // The dialog opens with the choices that describe the present map.
  dialog.OnInitDialog(NewMapChoiceOfMap(*App().GetBrushMap()));
  if (dialog.exec() != QDialog::Accepted) return;
  // Override cursors stack, so this call needs exactly one restore; a return added in between
  // would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!NewMapApply(dialog.Result(), *App().GetBrushMap(), LoadTileset))
    plat::appkit::Prompts().Message(this, plat::appkit::FromCp949(App().TextTable9().GetItem(kTilesetErrorText)));
  App().GetDocument()->OnNewDocument();
  QApplication::restoreOverrideCursor();
}

void CMainFrame::OnFileOpen() {
  if (!AskToSave()) return;
  const QString path = plat::appkit::Prompts().OpenFileName(this, QString::fromUtf8(kMapFileFilter), QStringLiteral("qvk"));
  // An empty path means the dialog was cancelled, and the present map stays.
  if (!path.isEmpty()) OpenMapFile(path);
}

bool CMainFrame::OpenMapFile(const QString& path) {
  const bool opened = App().GetDocument()->OnOpenDocument(path.toStdString());
  // The view is updated whether or not the open succeeded; the result goes back for the recent
  // file list, which drops a path that failed.
  view_->OnInitialUpdate();
  return opened;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // One local file among the dragged items is enough. Without one the drag is not accepted here,
  // and Qt delivers no drop for it.
  if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  // Local files are opened one after the other, each replacing the last: dropping a.qvk and b.qvk
  // opens a, then b. The save question comes before each, and a Cancel skips the files that
  // remain.
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    if (!AskToSave()) break;
    OpenMapFile(url.toLocalFile());
  }
  event->acceptProposedAction();
}

QPrinter& CMainFrame::Printer() {
  // Made on first use and then kept, so what the page setup dialog writes into it still holds for
  // the next print.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void CMainFrame::OnFilePrint() {
  QPrintDialog dialog(&Printer(), this);
  if (dialog.exec() == QDialog::Accepted) view_->PrintTo(Printer());
}

void CMainFrame::OnFilePrintSetup() {
  QPageSetupDialog(&Printer(), this).exec();
}

bool CMainFrame::OnFileSave() {
  CLandwrightDoc* doc = App().GetDocument();
  // A map that has never had a file has no path, so Save becomes Save As, and its result reaches
  // AskToSave in the same way.
  if (doc->FilePath().isEmpty()) return OnFileSaveAs();
  return doc->OnSaveDocument(doc->FilePath().toStdString());
}

bool CMainFrame::OnFileSaveAs() {
  const QString path = plat::appkit::Prompts().SaveFileName(this, QString::fromUtf8(kMapFileFilter), QStringLiteral("qvk"));
  // With no name chosen the document is not touched and the answer is false, so a close or open
  // waiting on the save is stopped too.
  return !path.isEmpty() && App().GetDocument()->OnSaveDocument(path.toStdString());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The Exit item calls close(), which arrives here as well, so the save question is asked in this
  // one place; ignoring the event keeps the window open.
  if (AskToSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}
