// landwright's main window: the map view, the File, View and Help menus, the
// status bar, the tool bar and the two tool windows: the minimap and the
// brush bar.
#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;
class QPrinter;
class CLandwrightView;
class CMiniMapDialogBar;
class CBrushDialogBar;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The frame's creation: view, menus, status panes, then the empty 128 x 128
  // map's properties, the display, the editor resources, the editor state.
  bool OnCreate();

  // The minimap tool window.
  CMiniMapDialogBar* GetMiniMapBar() const { return miniMap_; }
  // The brush tool window.
  CBrushDialogBar* GetBrushBar() const { return brush_; }

  // Pane 1 the position under the mouse, pane 2 the unit count.
  void SetPaneText(int pane, const QString& text);
  QString PaneText(int pane) const;

  // The File menu's commands.
  void OnFileNew();
  void OnFileOpen();
  bool OnFileSave();
  bool OnFileSaveAs();
  void OnFilePrint();
  void OnFilePrintSetup();
  // Opens a map file as the command line, the File menu, the recent files
  // and a file dropped on the window all do.
  bool OpenMapFile(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Local files dropped on the window are opened in turn.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool AskToSave();
  QPrinter& Printer();
  void UpdateTitle();

  CLandwrightView* view_ = nullptr;
  CMiniMapDialogBar* miniMap_ = nullptr;
  CBrushDialogBar* brush_ = nullptr;
  QLabel* panes_[3] = {};
  std::unique_ptr<QPrinter> printer_;  // kept between print set-up and print
};
