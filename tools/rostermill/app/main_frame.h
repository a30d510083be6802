// The editor's main window: a tool bar of seven entries, the menus, and a
// splitter with the category tree on the left and one editor view at a time
// on the right. Every view is made once; choosing a tree item shows the view
// of its kind.
#pragma once

#include <QMainWindow>

#include <map>

class QAction;
class QSettings;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidgetItem;
class CCharacterView;
class CLeftView;

namespace plat::appkit {
class RecentFileList;
}

// Command ids of the frame.
enum RosterCommand {
  ID_LOAD_ALL_UNITS = 32785,
  ID_SAVE_ALL_UNITS = 32786,
  ID_TOOL_3 = 32788,
  ID_TOOL_4 = 32787,
  ID_TOOL_5 = 32789,
  ID_APP_ABOUT = 57664,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
};

class CWeaphonView;

class CMainFrame : public QMainWindow {
 public:
  // `categories` is the category file the tree reads.
  CMainFrame(QSettings& settings, const std::string& categories, QWidget* parent = nullptr);
  ~CMainFrame() override;

  QAction* Action(int id) const;
  QToolBar* ToolBar() const { return toolBar_; }
  CLeftView* LeftView() const { return left_; }
  CCharacterView* CharacterView() const { return character_; }
  // The view of child id 1-8 (nullptr for an editor not provided), and the
  // one the right pane shows.
  QWidget* View(int childId) const;
  QWidget* ShownView() const;
  QSplitter* Splitter() const { return splitter_; }
  plat::appkit::RecentFileList& RecentFiles() { return *recent_; }

  // The switching rule for a tree item.
  void SelectionChanged(QTreeWidgetItem* item, QTreeWidgetItem* previous);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QAction* Add(int id, const QString& text, const QKeySequence& keys = {});
  void MovePane();

  std::map<int, QAction*> actions_;
  std::map<int, QWidget*> views_;
  QToolBar* toolBar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QStackedWidget* right_ = nullptr;
  CLeftView* left_ = nullptr;
  CCharacterView* character_ = nullptr;
  CWeaphonView* weapon_ = nullptr;
  plat::appkit::RecentFileList* recent_ = nullptr;
  bool reverting_ = false;
  bool laidOut_ = false;
};
