// The avatar select dialog: the items of the interface archive's icon list
// as a grid of icon cells, and one cell for an empty slot. Choosing returns
// the item number (also its icon's frame), -1 for the empty slot.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

#include "game/interface/narrow_table.h"
#include "landwright/scenario/pages/avatar_icon_choice.h"

class QListWidget;
class StripPicture;

// Frames of the item icon strip (the empty slot's icon is the last).
inline constexpr int32_t AVATAR_STRIP_FRAMES = AVATAR_EMPTY_FRAME + 1;

class CAvatarSelectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CAvatarSelectDialog(QWidget* parent = nullptr);
  ~CAvatarSelectDialog() override;

  // The caller's strip; frames outside its `frames` draw nothing.
  void SetIconStrip(const StripPicture* strip, int32_t frames = AVATAR_STRIP_FRAMES);
  // Reads the icon list and fills the cells (once the strip is set).
  void OnInitDialog();
  // The chosen item number; nothing when OK was pressed without a choice.
  std::optional<int32_t> Result() const { return result_; }
  void OnOK();
  void accept() override { OnOK(); }

  QListWidget* Cells() const { return cells_; }
  const TextList& Icons() const { return icons_; }

 private:
  const StripPicture* strip_ = nullptr;
  int32_t frames_ = 0;
  TextList icons_;
  std::optional<int32_t> result_;
  QListWidget* cells_ = nullptr;
};

// The Avatar page's entry: runs the dialog over `icons`; true on a choice,
// with the item number (-1 none) in `chosen`. OK without a choice is Cancel.
bool RunAvatarSelect(QWidget* parent, const StripPicture* icons, int32_t* chosen);
// The seam through which tests answer the dialog.
extern NarrowEntry<int(CAvatarSelectDialog& dialog)> gRunAvatarSelect;
