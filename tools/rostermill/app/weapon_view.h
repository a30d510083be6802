// The weapon and magic editor's window: the core's weapon form as controls,
// the media lists, the information box, the preview with its animation
// buttons and timer, and the bundle's Load and Save.
#pragma once

#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "tools/rostermill/app/form_controls.h"
#include "tools/rostermill/core/picture_555.h"
#include "tools/rostermill/core/weapon_form.h"

class QListWidget;
class QPlainTextEdit;
class WeaponPreviewBox;

class CWeaphonView : public FormView {
 public:
  explicit CWeaphonView(QWidget* parent = nullptr);
  ~CWeaphonView() override;

  // What the shell calls whenever its tree shows the view.
  void WeaponRecordToControls();
  // Scans a folder as the folder button does with the chosen one.
  void ScanFolder(const std::string& folder);

  WeaponForm& Form() { return form_; }
  QWidget* PreviewBox() const;

  // How a sound plays: by default the platform's player, which drops a
  // request while another sound still plays.
  static std::function<void(const std::string&)>& PlaySound();

 private:
  friend class WeaponPreviewBox;
  void Build();
  void Sync() override;
  void Refresh() override;
  void Dropped(const std::string& name) override;
  void RedrawPreview();
  void FillModeLists();
  void LoadBackgroundPicture();

  WeaponForm form_;
  QListWidget* sprites_ = nullptr;
  QListWidget* sounds_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
  WeaponPreviewBox* preview_ = nullptr;
  std::optional<Picture555> background_;
  QTimer timer_;
};
