/*
 * Builds the main window: menus, tool bar, shortcuts, and a splitter with the category tree on the
 * left and a stack of pages on the right. The pages are made once and kept in views_ under the
 * number that LeftMenuViewFor answers for a tree record. A new tree selection runs through
 * SelectionChanged, which asks the unit form before changing units and puts the tree back if it
 * declines. Commands are kept in actions_ by id, so a menu and the tool bar can share one QAction.
 */
#include "tools/rostermill/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

#include "platform/appkit/recent_file_list.h"
#include "tools/rostermill/app/character_view.h"
#include "tools/rostermill/app/left_view.h"
#include "tools/rostermill/app/doodad_view.h"
#include "tools/rostermill/app/roster_views.h"
#include "tools/rostermill/app/table_views.h"
#include "tools/rostermill/app/weapon_view.h"
#include "tools/rostermill/core/roster_tables.h"
#include "tools/rostermill/core/roster_name_tables.h"

namespace {

// The tool bar's pictures, 32 x 31, drawn here: a stack of cards with an
// arrow out (read all) or in (write all), three blank keys and a question mark.
QIcon ToolPicture(int id) {
  QPixmap picture(32, 31);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto cards = [&] {
    for (int i = 0; i < 3; ++i) {
      p.setPen(Qt::black);
      p.setBrush(QColor(240, 232, 200));
      p.drawRect(4 + i * 3, 4 + i * 3, 16, 20);
    }
  };
  switch (id) {
    case ID_LOAD_ALL_UNITS:
    case ID_SAVE_ALL_UNITS: {
      cards();
      p.setPen(QPen(id == ID_LOAD_ALL_UNITS ? QColor(0, 128, 0) : QColor(160, 0, 0), 3));
      // The load arrow runs from x 18 to 28, with its head drawn back to 24; the save arrow runs
      // from 28 to 18, with its head back to 22.
      const int from = id == ID_LOAD_ALL_UNITS ? 18 : 28, to = id == ID_LOAD_ALL_UNITS ? 28 : 18;
      p.drawLine(from, 15, to, 15);
      p.drawLine(to, 15, to + (from < to ? -4 : 4), 11);
      p.drawLine(to, 15, to + (from < to ? -4 : 4), 19);
      break;
    }
    case ID_APP_ABOUT:
      p.setPen(QColor(0, 0, 160));
      p.setFont(QFont(QStringLiteral("Sans"), 18, QFont::Bold));
      p.drawText(QRect(0, 0, 32, 31), Qt::AlignCenter, QStringLiteral("?"));
      break;
    default:
      p.setPen(Qt::gray);
      p.drawRect(6, 6, 20, 19);
      break;
  }
  return QIcon(picture);
}

}  // namespace

CMainFrame::CMainFrame(QSettings& settings, const std::string& categories, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Untitled - rostermill"));

  // Menus.
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* open = Add(ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O"), QKeySequence(Qt::CTRL | Qt::Key_O));
  open->setEnabled(false);  // the document opens nothing
  QAction* save = Add(ID_FILE_SAVE, QStringLiteral("&Save\tCtrl+S"), QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* saveAs = Add(ID_FILE_SAVE_AS, QStringLiteral("Save &As..."));
  saveAs->setEnabled(false);  // the document holds nothing to write
  file->addAction(open);
  file->addAction(save);
  file->addAction(saveAs);
  QAction* exitSeparator = file->addSeparator();
  QAction* exit = file->addAction(QStringLiteral("E&xit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  recent_ = new plat::appkit::RecentFileList(settings, 4, this);
  recent_->AttachTo(file, exitSeparator);
  // Save writes what the shown view edits: the unit form saves its type.
  connect(save, &QAction::triggered, this, [this] {
    if (ShownView() == character_) character_->SaveCurrent();
  });

  // Tool bar: seven entries, the sixth a separator.
  toolBar_ = addToolBar(QStringLiteral("Tool bar"));
  toolBar_->setIconSize(QSize(32, 31));
  toolBar_->setMovable(false);
  QAction* loadAll = Add(ID_LOAD_ALL_UNITS, QStringLiteral("모든 캐릭 읽기"));
  loadAll->setStatusTip(QStringLiteral("모든 캐릭의 정보를 읽습니다."));
  QAction* saveAll = Add(ID_SAVE_ALL_UNITS, QStringLiteral("모든 캐릭 쓰기"));
  saveAll->setStatusTip(QStringLiteral("모든 캐릭의 정보를 기록니다."));
  saveAll->setEnabled(false);  // every type is saved by its own Save
  for (int id : {ID_LOAD_ALL_UNITS, ID_SAVE_ALL_UNITS, ID_TOOL_3, ID_TOOL_4, ID_TOOL_5}) {
    // The first two actions already exist and are only looked up; the other three are made here,
    // blank and disabled. The test relies on the ids' order: a tool id at or below
    // ID_SAVE_ALL_UNITS would be looked up before it exists and give null.
    QAction* a = id <= ID_SAVE_ALL_UNITS ? Action(id) : Add(id, QString());
    if (id > ID_SAVE_ALL_UNITS) a->setEnabled(false);
    a->setIcon(ToolPicture(id));
    toolBar_->addAction(a);
  }
  toolBar_->addSeparator();
  QAction* about = Add(ID_APP_ABOUT, QStringLiteral("&About rostermill..."));
  about->setIcon(ToolPicture(ID_APP_ABOUT));
  toolBar_->addAction(about);
  connect(about, &QAction::triggered, this, [this] { CAboutDlg(this).exec(); });

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->addAction(toolBar_->toggleViewAction());
  QAction* statusToggle = view->addAction(QStringLiteral("&Status Bar"));
  statusToggle->setCheckable(true);
  statusToggle->setChecked(true);
  connect(statusToggle, &QAction::toggled, statusBar(), &QWidget::setVisible);
  menuBar()->addMenu(QStringLiteral("&Help"))->addAction(about);
  statusBar()->showMessage(QStringLiteral("Ready"));

  // The splitter: the tree, and the right pane with every view made once.
  splitter_ = new QSplitter(this);
  left_ = new CLeftView(splitter_);
  right_ = new QStackedWidget(splitter_);
  // The first page added is the one the stack shows until a selection switches it. It is not in
  // views_, so View cannot return it.
  right_->addWidget(new CRightView(right_));
  character_ = new CCharacterView(right_);
  views_[1] = character_;
  views_[2] = new CBuildingView(right_);
  RosterTablesMake();
  weapon_ = new CWeaphonView(right_);
  views_[4] = weapon_;
  views_[5] = new CItemView(right_);
  views_[6] = new CUpgradeView(right_);
  views_[7] = new Doodad_View(right_);
  views_[8] = new CMiscView(right_);
  // Pages enter the stack in key order, but they are switched by widget pointer, so their stack
  // index does not matter.
  for (auto& [id, w] : views_) right_->addWidget(w);
  splitter_->addWidget(left_);
  splitter_->addWidget(right_);
  splitter_->setSizes({180, 130});
  // The window's growth goes to the right pane: the tree keeps its width.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
  // Runs on the unit form whichever page is showing.
  connect(loadAll, &QAction::triggered, character_, &CCharacterView::LoadAllUnits);

  // F6 and Shift+F6 move between the panes; Ctrl with the arrows and pages
  // are the unit form's preview keys.
  auto* next = new QShortcut(QKeySequence(Qt::Key_F6), this);
  auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
  connect(next, &QShortcut::activated, this, [this] { MovePane(); });
  connect(previous, &QShortcut::activated, this, [this] { MovePane(); });
  const std::pair<int, int> unitKeys[] = {{32779, Qt::Key_Up},   {32780, Qt::Key_Down},     {32781, Qt::Key_Right},
                                          {32782, Qt::Key_Left}, {32783, Qt::Key_PageDown}, {32784, Qt::Key_PageUp}};
  for (auto [id, key] : unitKeys) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
    // Each handler keeps its own copy of the id, and the keys do nothing while another page is
    // shown.
    connect(shortcut, &QShortcut::activated, this, [this, id = id] {
      if (ShownView() == character_) character_->UnitCommand(id);
    });
  }

  left_->LeftMenuLoad(categories);
  // Connected after the load, so building the tree does not call SelectionChanged. Choosing the
  // first item below then goes through it and opens the matching page, which is why the pages must
  // exist by now.
  connect(left_, &QTreeWidget::currentItemChanged, this, &CMainFrame::SelectionChanged);
  if (left_->topLevelItemCount() > 0) left_->setCurrentItem(left_->topLevelItem(0));
}

CMainFrame::~CMainFrame() = default;

// Adding the action to the window itself lets its shortcut work even when no menu holds it.
// Reusing an id replaces the entry Action finds.
QAction* CMainFrame::Add(int id, const QString& text, const QKeySequence& keys) {
  auto* a = new QAction(text, this);
  a->setObjectName(QStringLiteral("id%1").arg(id));
  if (!keys.isEmpty()) a->setShortcut(keys);
  // Drops the shortcut after the tab and the mnemonic mark: "&Save\tCtrl+S" gives the tip "Save".
  if (!text.isEmpty()) a->setToolTip(QString(text).remove(QRegularExpression(QStringLiteral("\t.*"))).remove('&'));
  addAction(a);
  actions_[id] = a;
  return a;
}

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QWidget* CMainFrame::View(int childId) const {
  auto it = views_.find(childId);
  return it == views_.end() ? nullptr : it->second;
}

QWidget* CMainFrame::ShownView() const { return right_->currentWidget(); }

void CMainFrame::SelectionChanged(QTreeWidgetItem* item, QTreeWidgetItem* previous) {
  // Putting the tree back emits currentItemChanged again from inside this method; without this
  // test the unit form would be asked a second time.
  if (reverting_) return;
  const LeftMenuItem* record = left_->RecordOf(item);
  if (record == nullptr) return;
  const int32_t types = static_cast<int32_t>(gRosterNames.unitNames.Count());
  const int childId = LeftMenuViewFor(*record, types);
  QWidget* chosen = View(childId);
  // A number without an entry in views_ leaves the shown page as it is.
  if (chosen == nullptr) return;
  // Asked before the page switches, and only for the unit form, so a refusal leaves the right pane
  // untouched.
  if (childId == 1 && !character_->ChooseUnit(record->value)) {
    // Cancelled: the tree goes back to the unit being edited.
    reverting_ = true;
    left_->setCurrentItem(previous);
    reverting_ = false;
    return;
  }
  // Called on each selection that leads to the weapon page, even if that page is already showing.
  if (chosen == weapon_) weapon_->WeaponRecordToControls();
  if (chosen != right_->currentWidget()) right_->setCurrentWidget(chosen);
}

// With two panes, forward and backward are the same move, so both shortcuts come here. If the tree
// lacks the focus, it gets it, wherever the focus was.
void CMainFrame::MovePane() {
  if (!left_->hasFocus()) {
    left_->setFocus();
  } else if (right_->currentWidget() == character_) {
    character_->Control(1010)->setFocus();  // the form's first field
  } else {
    right_->currentWidget()->setFocus();
  }
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The tree starts 180 pixels wide, whatever the window's size.
  if (!laidOut_) {
    laidOut_ = true;
    splitter_->setSizes({180, std::max(splitter_->width() - 180, 130)});
    left_->setFocus();  // the tree takes the keys first
  }
}

// The Exit entry calls close() and so passes through here too. Ignoring the event keeps the window
// open.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (character_->ConfirmClose()) event->accept();
  else event->ignore();
}
