/*
 * Builds the tool's main window and ties its widgets to the shared core object. What the user does
 * in the bars and menus is written into the core (output name, depth, cell size) or calls one of
 * its commands, and the Sync methods carry the core's state back to the widgets without setting
 * off the handlers that write it. A new output kind goes from the combo through RebuildKindBar to
 * the core, and SyncKindBar then shows the matching set of controls. Opened and dropped files go
 * through the document object, after which the title and the kind bar are refreshed. The
 * construction order matters, since the later steps look up actions and menus made by the earlier
 * ones.
 */
#include "tools/framewright/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "tools/framewright/app/clipboard_text.h"
#include "tools/framewright/app/framewright_dialogs.h"
#include "tools/framewright/app/framewright_doc.h"
#include "tools/framewright/app/framewright_view.h"

namespace {

// Indexed by the item of the "Bits:" combo, so the order must match the texts added in
// SyncKindBar: item 3 reads "24-Bit" and gives 24. Item 0, "Use Input", is stored as 0.
constexpr int kBits[5] = {0, 8, 16, 24, 32};

// The position in this table is the output kind itself: the combo's index is passed to SelectKind
// unchanged, so items may not be sorted or left out.
const char* const kKindItems[OUTPUT_KINDS] = {
    "Sprite (spr)",       "Sprite Archive (spa)", "Sprite Zero Arc(spz)", "Tile Retangle (trt)",
    "Tile Quater (trq)",  "Palette RGBF (pnt)",   "Palette RGB (pal)",    "Screen (scr)",
    "Bitmap (bmp)",       "Mouse cursor(mcs)",    "Font(fnt)"};

// Wide enough for the widest kind bar and the name bar.
constexpr int kDefaultWidth = 800, kDefaultHeight = 600;
// The frame's margins and the bar's handle around a bar's own width.
constexpr int kBarSlack = 24;

// Makes titles such as "pic.bmp(8-bit)". QString::asprintf reads %s as UTF-8, hence toUtf8 rather
// than a local encoding. The display test finds the window by this exact text.
QString Title(const QString& name, int depth) { return QString::asprintf("%s(%d-bit)", name.toUtf8().constData(), depth); }

}  // namespace

// The sprite kinds are tested as a range, so they must stay numbered side by side. A kind that is
// neither in that range nor a grid kind gets 128.
int KindBarTemplate(int kind) {
  if (kind >= kOutputSpr && kind <= kOutputSpz) return 135;
  if (IsGridKind(kind)) return 134;
  return 128;
}

// The view comes first because the frame commands connect to it. CreateMenus must run before
// CreateToolBar, which takes its buttons from actions_ and adds entries to the View menu. The Sync
// calls at the end need the name bar and the kind bar's holder to exist.
CMainFrame::CMainFrame(FramewrightCore& core, CFramewrightDoc& doc, QWidget* parent)
    : QMainWindow(parent), core_(core), doc_(doc) {
  setWindowTitle(QStringLiteral("Untitled - Framewright"));
  setAcceptDrops(true);
  view_ = new CFramewrightView(core_, this);
  setCentralWidget(view_);
  CreateMenus();
  // One bar a row, so that each shows all of its commands at the default size
  // and a wider kind bar does not widen the window.
  CreateToolBar();
  addToolBarBreak();
  CreateNameBar();
  addToolBarBreak();
  kindBar_ = addToolBar(QStringLiteral("Kind"));
  kindBar_->setObjectName(QStringLiteral("kindBar"));
  // The holder stays in the tool bar for good and only the content inside it is replaced, so a
  // change of template never has to add or remove tool bar items.
  kindBarHolder_ = new QWidget(kindBar_);
  auto* holderLayout = new QHBoxLayout(kindBarHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  kindBar_->addWidget(kindBarHolder_);

  statusBar()->showMessage(QStringLiteral("Ready"));
  // Permanent widgets are not covered by the temporary messages that status tips put in the status
  // bar, so the pointer's position stays readable.
  for (int i = 0; i < 3; ++i) {
    panes_[i] = new QLabel(this);
    panes_[i]->setMinimumWidth(60);
    statusBar()->addPermanentWidget(panes_[i]);
  }
  connect(view_, &CFramewrightView::PointerAt, this, [this](int x, int y) {
    panes_[0]->setText(QString::asprintf("X=%d", x));
    panes_[1]->setText(QString::asprintf("Y=%d", y));
  });
  SyncName();
  // No content exists yet, so this call builds the kind bar for the core's starting kind.
  SyncKindBar();
  // Wider where the tool bar needs it (its buttons show their names).
  resize(std::max(kDefaultWidth, toolBar_->sizeHint().width() + kBarSlack), kDefaultHeight);
}

// Registers the action under its id. Action() and CreateToolBar read the map with at(), which
// throws for an id that was not added here first. The window owns the action as its parent.
QAction* CMainFrame::AddCommand(FramewrightCommand id, const QString& text, const QString& tip) {
  auto* action = new QAction(text, this);
  action->setToolTip(tip);
  action->setStatusTip(tip);
  actions_[id] = action;
  return action;
}

void CMainFrame::CreateMenus() {
  QAction* open = AddCommand(ID_FILE_OPEN, QStringLiteral("&Open..."), QStringLiteral("Open"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(open, &QAction::triggered, this, &CMainFrame::OnFileOpen);
  // Save has no shortcut on purpose of the key map: Ctrl+S belongs to Copy size below, and the
  // window test checks both.
  QAction* save = AddCommand(ID_FILE_SAVE, QStringLiteral("&Save"), QStringLiteral("Save"));
  connect(save, &QAction::triggered, this, [this] {
    doc_.Core().CommandSave();
    view_->update();
  });
  QAction* saveAll = AddCommand(ID_FILE_SAVE_ALL, QStringLiteral("Save &All"), QStringLiteral("Save All"));
  saveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(saveAll, &QAction::triggered, this, [this] {
    doc_.Core().CommandSaveAll();
    view_->update();
  });
  QAction* size = AddCommand(ID_COPY_SIZE, QStringLiteral("Copy si&ze to clipboard"), QStringLiteral("Copy size"));
  size->setIconText(size->toolTip());  // the tool bar's button
  size->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(size, &QAction::triggered, this, [this] { CopyToClipboard(true); });
  QAction* position =
      AddCommand(ID_COPY_POSITION, QStringLiteral("Copy &position to clipboard"), QStringLiteral("Copy position"));
  // As with Copy size, the button would otherwise take its text from the longer menu entry and
  // widen the tool bar.
  position->setIconText(position->toolTip());
  position->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(position, &QAction::triggered, this, [this] { CopyToClipboard(false); });
  QAction* exit = AddCommand(ID_APP_EXIT, QStringLiteral("E&xit"), QStringLiteral("Exit"));
  connect(exit, &QAction::triggered, this, &CMainFrame::OnExit);
  QAction* info = AddCommand(ID_FLC_INFO, QStringLiteral("&Info"), QStringLiteral("Flc Information"));
  connect(info, &QAction::triggered, this, &CMainFrame::FlcInfo);
  QAction* about = AddCommand(ID_APP_ABOUT, QStringLiteral("&About Framewright..."), QStringLiteral("About"));
  about->setIconText(about->toolTip());
  connect(about, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });

  // One row for each frame command. The member pointer lets a single loop connect them all to the
  // view, and Qt::Key_unknown marks a command without a shortcut.
  struct FrameCommand {
    FramewrightCommand id;
    const char* text;
    const char* tip;
    Qt::Key key;
    void (CFramewrightView::*run)();
  };
  const FrameCommand frameCommands[] = {
      {ID_GO_TOP, "Go Top", "Go Top frame", Qt::Key_unknown, &CFramewrightView::GoTop},
      {ID_GO_PREVIOUS, "Go Previous", "Go Previous frame", Qt::Key_Left, &CFramewrightView::GoPrevious},
      {ID_STOP, "Stop", "Stop", Qt::Key_Up, &CFramewrightView::Stop},
      {ID_GO_NEXT, "Go Next", "Go Next frame", Qt::Key_Right, &CFramewrightView::GoNext},
      {ID_GO_LAST, "Go Last", "Go Last frame", Qt::Key_unknown, &CFramewrightView::GoLast},
      {ID_PLAY, "Play", "Play", Qt::Key_Down, &CFramewrightView::Play},
  };
  for (const FrameCommand& c : frameCommands) {
    QAction* action = AddCommand(c.id, QString::fromLatin1(c.text), QString::fromLatin1(c.tip));
    if (c.key != Qt::Key_unknown) action->setShortcut(QKeySequence(c.key));
    connect(action, &QAction::triggered, view_, c.run);
    // These commands are in no menu, and a shortcut works only through a visible widget that holds
    // its action. Adding them to the window keeps the arrow keys working when the tool bar is
    // hidden.
    addAction(action);
  }

  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu_->addActions({open, save, saveAll});
  fileMenu_->addSeparator();
  fileMenu_->addActions({size, position});
  fileMenu_->addSeparator();
  fileMenu_->addAction(exit);
  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  menuBar()->addAction(info);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(about);
  // CreateToolBar finds the menu again by this name, so the two strings must agree.
  viewMenu->setObjectName(QStringLiteral("viewMenu"));
}

void CMainFrame::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Tool bar"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  // Groups are separated by a line in the tool bar. The rows have a fixed length of three, and 0
  // fills the unused places and is skipped below.
  const int groups[][3] = {{ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_ALL},
                           {ID_GO_TOP, ID_GO_PREVIOUS, 0},
                           {ID_STOP, ID_PLAY, 0},
                           {ID_GO_NEXT, ID_GO_LAST, ID_FLC_INFO},
                           {ID_COPY_SIZE, 0, 0},
                           {ID_COPY_POSITION, 0, 0},
                           {ID_APP_ABOUT, 0, 0}};
  bool first = true;
  for (const auto& group : groups) {
    if (!first) toolBar_->addSeparator();
    first = false;
    for (int id : group) {
      if (id != 0) toolBar_->addAction(actions_.at(id));
    }
  }
  QMenu* viewMenu = menuBar()->findChild<QMenu*>(QStringLiteral("viewMenu"));
  // Qt keeps this action's check mark in step with the bar, even when the bar is hidden by other
  // means. The status bar has no such action, so the entry below is made and connected by hand.
  QAction* showToolBar = toolBar_->toggleViewAction();
  showToolBar->setText(QStringLiteral("&Toolbar"));
  viewMenu->addAction(showToolBar);
  QAction* showStatus = viewMenu->addAction(QStringLiteral("&Status Bar"));
  showStatus->setCheckable(true);
  showStatus->setChecked(true);
  connect(showStatus, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
}

void CMainFrame::CreateNameBar() {
  nameBar_ = addToolBar(QStringLiteral("Name"));
  nameBar_->setObjectName(QStringLiteral("nameBar"));
  nameEdit_ = new QLineEdit(nameBar_);
  nameEdit_->setMinimumWidth(160);
  // textEdited is sent for the user's typing but not for setText, so SyncName can show a name
  // without writing it back to the core.
  connect(nameEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { core_.frame.outputName = plat::appkit::ToCp949(text); });
  nameSpin_ = new QSpinBox(nameBar_);
  // The spin box serves as a pair of step buttons: it rests at 0, and the only other values are
  // one step down and one step up. The narrow width below leaves little more than the arrows.
  nameSpin_->setRange(-1, 1);
  nameSpin_->setValue(0);
  nameSpin_->setMaximumWidth(nameSpin_->sizeHint().height());
  connect(nameSpin_, &QSpinBox::valueChanged, this, [this](int value) {
    if (value == 0) return;
    // The value returns to 0 before the step is taken, so that the next click can move again; left
    // at 1, the range would stop a second click upwards. The blocker keeps the reset from calling
    // this handler a second time.
    const QSignalBlocker block(nameSpin_);
    nameSpin_->setValue(0);
    GeneratorSpin(value);
  });
  auto* setup = new QPushButton(QStringLiteral("Setup Auto Fn"), nameBar_);
  connect(setup, &QPushButton::clicked, this, &CMainFrame::SetupAutoFn);
  nameBar_->addWidget(nameEdit_);
  nameBar_->addWidget(nameSpin_);
  nameBar_->addWidget(setup);
}

// Also called after a file is opened. The kind is then unchanged, but selecting it again lays the
// grid of a grid kind over the new picture. Before the combo exists the core's own kind is used.
void CMainFrame::RebuildKindBar() {
  const int kind = kindCombo_ != nullptr ? kindCombo_->currentIndex() : core_.outputKind;
  core_.SelectKind(kind);  // the grid of a grid kind anew; the bar follows
  view_->repaint();
}

// Widgets are built only when the template differs, so going from one sprite kind to another keeps
// the same controls. The values are refreshed in either case.
void CMainFrame::SyncKindBar() {
  const int kind = core_.outputKind;
  const int shown = KindBarTemplate(kind);
  if (kindBarContent_ == nullptr || shown != template_) {
    // The combo that asked for the change may still be in its signal.
    if (kindBarContent_ != nullptr) {
      // deleteLater keeps the old content alive until control is back in the event loop, so it is
      // hidden now to keep the holder from showing both rows.
      kindBarContent_->hide();
      kindBarContent_->deleteLater();
    }
    template_ = shown;
    kindBarContent_ = new QWidget(kindBarHolder_);
    auto* row = new QHBoxLayout(kindBarContent_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Wrt type:"), kindBarContent_));
    kindCombo_ = new QComboBox(kindBarContent_);
    for (int i = 0; i < OUTPUT_KINDS; ++i) {
      // On the grid template this one item ends in "]" instead of ")". The window test expects
      // both spellings.
      kindCombo_->addItem(i == kOutputMcs && shown == 134 ? QStringLiteral("Mouse cursor(mcs]")
                                                          : QString::fromLatin1(kKindItems[i]));
    }
    row->addWidget(kindCombo_);
    row->addWidget(new QLabel(QStringLiteral("Bits:"), kindBarContent_));
    bitsCombo_ = new QComboBox(kindBarContent_);
    bitsCombo_->addItems({QStringLiteral("Use Input"), QStringLiteral("8-Bit"), QStringLiteral("16-Bit"),
                          QStringLiteral("24-Bit"), QStringLiteral("32-Bit")});
    row->addWidget(bitsCombo_);
    // The old edits go away with the old content. Null tells CellSizeEdited, and the refresh
    // below, that the present template has none.
    sxEdit_ = syEdit_ = nullptr;
    if (shown == 134) {
      for (int which = 0; which < 2; ++which) {
        row->addWidget(new QLabel(which == 0 ? QStringLiteral("SX:") : QStringLiteral("SY:"), kindBarContent_));
        auto* edit = new QLineEdit(kindBarContent_);
        // With a validator set, Qt sends editingFinished only for acceptable text, so leaving an
        // empty edit does not change the cell size.
        edit->setValidator(new QIntValidator(0, 9999, edit));
        edit->setMaximumWidth(48);
        connect(edit, &QLineEdit::editingFinished, this, [this, which] { CellSizeEdited(which); });
        row->addWidget(edit);
        (which == 0 ? sxEdit_ : syEdit_) = edit;
      }
    }
    kindBarHolder_->layout()->addWidget(kindBarContent_);
    // The combo that had the focus is gone; the view takes it back (at start
    // too, where the name edit would otherwise take every key).
    view_->setFocus();
    // Connected only after the lists are filled. The first item added moves a combo's index from
    // -1 to 0, which would otherwise select kind 0 or depth 0 in the core while the bar is still
    // being built.
    connect(kindCombo_, &QComboBox::currentIndexChanged, this, [this] { RebuildKindBar(); });
    connect(bitsCombo_, &QComboBox::currentIndexChanged, this,
            [this](int item) { core_.SelectBits(item >= 0 && item < 5 ? kBits[item] : 0); });
  }
  {
    // Without the blocker, showing the core's kind would count as a choice and come back here
    // through RebuildKindBar. A kind outside the list leaves the combo blank.
    const QSignalBlocker block(kindCombo_);
    kindCombo_->setCurrentIndex(kind >= 0 && kind < OUTPUT_KINDS ? kind : -1);
  }
  if (sxEdit_ != nullptr) {
    sxEdit_->setText(QString::number(core_.frame.cellWidth));
    syEdit_->setText(QString::number(core_.frame.cellHeight));
  }
  SyncBits();
}

// Finds the item whose depth is the core's, for example 24 gives item 3. A depth not in the table
// shows as item 0. Does nothing until the kind bar has been built.
void CMainFrame::SyncBits() {
  if (bitsCombo_ == nullptr) return;
  int item = 0;
  for (int i = 0; i < 5; ++i) {
    if (kBits[i] == core_.outputBits) item = i;
  }
  const QSignalBlocker block(bitsCombo_);
  bitsCombo_->setCurrentIndex(item);
}

void CMainFrame::SyncName() {
  const QString name = plat::appkit::FromCp949(core_.frame.outputName);
  // setText moves the cursor to the end, so a name that already matches is left alone.
  if (nameEdit_->text() != name) nameEdit_->setText(name);
}

// Stores the size in the core and divides the picture anew if the current kind has a grid. Only
// the edited side changes and the other comes from the grid: 16 typed in SX over 32 x 32 cells
// gives 16 x 32, which makes 4 columns on a picture 64 wide. Marks on the old cells are lost.
void CMainFrame::CellSizeEdited(int which) {
  QLineEdit* edit = which == 0 ? sxEdit_ : syEdit_;
  if (edit == nullptr) return;
  const int value = edit->text().toInt();
  (which == 0 ? core_.frame.cellWidth : core_.frame.cellHeight) = value;
  if (GridPick* grid = core_.GridOfKind(core_.outputKind)) {
    const CurrentPicture& pic = core_.picture;
    grid->Init(pic.pixels, pic.depth, pic.width, pic.height, which == 0 ? value : grid->CellWidth(),
               which == 1 ? value : grid->CellHeight());
  }
  view_->update();
}

void CMainFrame::GeneratorSpin(int delta) { core_.GeneratorStep(delta); }

void CMainFrame::SetupAutoFn() {
  DlgSetupAutoFn(core_, this).exec();
  // The dialog's result is not used; whether the core's generator is valid decides if a name is
  // built from it.
  if (core_.frame.generator.Valid()) core_.SetOutputName(core_.frame.generator.Build());
}

void CMainFrame::FlcInfo() { DlgFlcInfo(core_.flic, *view_, this).exec(); }

void CMainFrame::CopyToClipboard(bool size) {
  QApplication::clipboard()->setText(plat::appkit::FromCp949(ClipboardText(core_, size)));
}

// On failure the method returns before the kind bar is rebuilt and before Opened is sent. On
// success Opened comes last, when the title and the bars already belong to the new file.
bool CMainFrame::OpenFile(const QString& path) {
  if (!doc_.OnOpenDocument(path)) {
    setWindowTitle(QStringLiteral("Untitled"));
    view_->update();
    plat::appkit::Prompts().Message(this, QString::fromLatin1(kNotSupportedText));
    return false;
  }
  setWindowTitle(Title(QFileInfo(path).fileName(), core_.picture.depth));
  RebuildKindBar();
  emit Opened(doc_.FilePath());
  return true;
}

void CMainFrame::OnFileOpen() {
  const QString path = plat::appkit::Prompts().OpenFileName(
      this,
      QStringLiteral("All Input Files (spt,flc,fli,pcx,bmp,tga) (*.spt *.flc *.fli *.pcx *.bmp *.tga);;"
                     "Framewright Scrept Files (*.spt) (*.spt);;All Files (*.*) (*)"),
      QString());
  // An empty path means that the dialog was cancelled.
  if (!path.isEmpty()) OpenFile(path);
}

// Only the first path is used. Unlike in OpenFile, the title leaves out the extension ("job.spt"
// gives "job(8-bit)"), and the title and kind bar are refreshed before a failure is reported.
void CMainFrame::DropFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  const QString& first = paths.first();
  const bool opened = doc_.OnOpenDocument(first);
  setWindowTitle(Title(QFileInfo(first).completeBaseName(), core_.picture.depth));
  RebuildKindBar();
  if (!opened) {
    plat::appkit::Prompts().Message(this, QString::fromLatin1(kNotSupportedText));
    return;
  }
  emit Opened(doc_.FilePath());
}

void CMainFrame::OnExit() {
  // The display copy goes first, as the view shows no picture without it.
  core_.picture.displayCopy.clear();
  view_->update();
  close();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop unless the drag was accepted here. Addresses that are not local files also
  // pass this test; dropEvent leaves them out, and DropFiles ignores an empty list.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  event->acceptProposedAction();
  DropFiles(paths);
}
