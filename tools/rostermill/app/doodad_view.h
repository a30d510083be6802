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

class Doodad_View : public FormView {
 public:
  explicit Doodad_View(QWidget* parent = nullptr);

  DoodadPage& Page() { return page_; }
  QWidget* Canvas() const;
  void ScanFolder(const std::string& folder);
  void Load(const std::string& path);

 private:
  friend class DoodadCanvas;
  void Build();
  void Sync() override;
  void Refresh() override;
  void Dropped(const std::string& name) override;

  DoodadPage page_;
  QListWidget* sprites_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
  DoodadCanvas* canvas_ = nullptr;
  QTimer timer_;
};
