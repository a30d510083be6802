// The sprite tool's main window: the picture view, tool bar 128, the kind bar
// (output kind and depth, and the cell size of the grid kinds), the name bar
// (output name, the generator's spin and setup), the status bar with the
// pointer's position, the menus, the clipboard commands and dropped files.
#pragma once

#include <QMainWindow>
#include <map>

class CFramewrightDoc;
class CFramewrightView;
class FramewrightCore;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolBar;

// Command ids of the menus and the tool bar.
enum FramewrightCommand : int {
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 32779,
  ID_FILE_SAVE_ALL = 32778,
  ID_APP_EXIT = 57665,
  ID_COPY_SIZE = 32783,
  ID_COPY_POSITION = 32784,
  ID_FLC_INFO = 32771,
  ID_APP_ABOUT = 57664,
  ID_GO_TOP = 32772,
  ID_GO_PREVIOUS = 32773,
  ID_STOP = 32774,
  ID_GO_NEXT = 32775,
  ID_GO_LAST = 32776,
  ID_PLAY = 32777,
};

// The kind bar's template for an output kind: 135 sprite kinds, 134 grid
// kinds, 128 the others.
int KindBarTemplate(int kind);

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  CMainFrame(FramewrightCore& core, CFramewrightDoc& doc, QWidget* parent = nullptr);

  CFramewrightView* View() const { return view_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QAction* Action(FramewrightCommand id) const { return actions_.at(id); }

  // The kind bar as it stands; the cell-size edits exist for template 134 only.
  int KindBarTemplateShown() const { return template_; }
  QComboBox* KindCombo() const { return kindCombo_; }
  QComboBox* BitsCombo() const { return bitsCombo_; }
  QLineEdit* SxEdit() const { return sxEdit_; }
  QLineEdit* SyEdit() const { return syEdit_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QSpinBox* NameSpin() const { return nameSpin_; }
  QLabel* Pane(int i) const { return panes_[i]; }

  // Takes the kind chosen in the kind bar: sets the grid of a grid kind up
  // anew over the current picture and builds the bar of that kind.
  void RebuildKindBar();
  // Shows the core's kind, depth and output name in the bars.
  void SyncKindBar();
  void SyncBits();
  void SyncName();

  // Opens the first file (its folder becomes current) and names the window
  // after it.
  void DropFiles(const QStringList& paths);
  // Opens a file as File > Open does after its dialog.
  bool OpenFile(const QString& path);
  void CopyToClipboard(bool size);
  // The text of the cell-size edit `which` (0 SX, 1 SY) was left.
  void CellSizeEdited(int which);
  // The spin of the name bar moved by `delta`.
  void GeneratorSpin(int delta);
  void SetupAutoFn();
  void FlcInfo();

 signals:
  // A file was opened (its absolute path).
  void Opened(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddCommand(FramewrightCommand id, const QString& text, const QString& tip);
  void CreateMenus();
  void CreateToolBar();
  void CreateNameBar();
  void OnFileOpen();
  void OnExit();

  FramewrightCore& core_;
  CFramewrightDoc& doc_;
  CFramewrightView* view_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  std::map<int, QAction*> actions_;
  QToolBar* toolBar_ = nullptr;
  QToolBar* nameBar_ = nullptr;
  QToolBar* kindBar_ = nullptr;
  QWidget* kindBarHolder_ = nullptr;
  QWidget* kindBarContent_ = nullptr;
  int template_ = 0;
  QComboBox* kindCombo_ = nullptr;
  QComboBox* bitsCombo_ = nullptr;
  QLineEdit* sxEdit_ = nullptr;
  QLineEdit* syEdit_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QSpinBox* nameSpin_ = nullptr;
  QLabel* panes_[3] = {};
};
