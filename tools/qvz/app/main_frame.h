// The packer's main window: the list view, tool bar 128, the File, View and
// Help menus, the status bar, and files dropped on the window. Each command
// of the tool bar and menus runs the document's operation of the same name.
#pragma once

#include <QDialog>
#include <QMainWindow>

#include <map>

class CQvzDoc;
class CQvzView;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;

// Command ids of the tool bar and menus.
enum QvzCommand : int {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_PACK_QVZ = 32774,
  ID_PACK_QVC = 32782,
  ID_PACK_ZIP = 32783,
  ID_APPEND_ON = 32776,
  ID_APPEND_OFF = 32780,
  ID_EXTRACT = 32784,
  ID_MOVE_UP = 32772,
  ID_MOVE_DOWN = 32771,
  ID_SORT_ON_DROP = 32775,
  ID_DELETE = 32773,
};

// The about box (dialog 100).
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CQvzDoc& doc, QWidget* parent = nullptr);

  CQvzView* View() const { return view_; }
  QToolBar* ToolBar() const { return toolBar_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QAction* Action(QvzCommand id) const { return actions_.at(id); }
  bool SortOnDrop() const { return sortOnDrop_; }
  bool SortAscending() const { return sortAscending_; }

  // Appends the files as rows, sorted afterwards when sort on drop is on.
  void DropFiles(const QStringList& paths);

 signals:
  // A file was chosen in the Open dialog.
  void OpenRequested(const QString& path);
  // The list was saved under a new name.
  void Saved(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddCommand(QvzCommand id, const QString& text, const QString& prompt, const QString& tip);
  void CreateMenus();
  void CreateToolBar();
  void UpdateTitle();
  void ShowAppendMode(bool append);

  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnExtract();
  void OnMoveUp();
  void OnMoveDown();
  void OnDelete();
  void OnHeaderClicked();
  void OnAbout();
  // Runs a document operation and shows the rows afterwards.
  template <class F>
  void Run(F&& operation);

  CQvzDoc& doc_;
  CQvzView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  std::map<int, QAction*> actions_;
  bool sortOnDrop_ = true;
  bool sortAscending_ = true;
};
