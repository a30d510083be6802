// The doodad editor's window: the core's doodad page as controls, its canvas
// (clicks mark the occupied cells), playback, and the doodad files.
#pragma once

#include <QScrollArea>
#include <QTimer>

#include "tools/rostermill/app/form_controls.h"
#include "tools/rostermill/core/doodad_page.h"

class QListWidget;
class QPlainTextEdit;
class DoodadCanvas;

class Doodad_View : public QScrollArea {
 public:
  explicit Doodad_View(QWidget* parent = nullptr);

  DoodadPage& Page() { return page_; }
  FormControls& Controls() { return controls_; }
  QWidget* Canvas() const;
  void ScanFolder(const std::string& folder);
  void Load(const std::string& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class DoodadCanvas;
  void Build();
  void Sync();
  void Refresh();

  DoodadPage page_;
  FormControls controls_;
  QListWidget* sprites_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
  DoodadCanvas* canvas_ = nullptr;
  QTimer timer_;
};
