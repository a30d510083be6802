// The scenario sheet's avatar page: whether the map is an avatar game, and
// for each of the eight players up to four avatars (name, unit type, level,
// hit points, mana, attack, defence). It works on a copy of the map's avatar
// block taken when first shown and written back when the sheet is applied;
// Reset clears the map's block at once, as the map page's resets do.
#pragma once

#include <array>
#include <cstdint>

#include "platform/appkit/property_sheet.h"
#include "w95_lib/gdi/strip_picture.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

inline constexpr size_t kAvatarRecordBytes = 1012;
inline constexpr size_t kAvatarItemBytes = 116;
inline constexpr size_t kAvatarBlockBytes = 20 * kAvatarRecordBytes;
inline constexpr int kAvatarColumns = 4;
inline constexpr int32_t kNoAvatarFrame = 169;

class UnitProAvatar : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProAvatar();
  ~UnitProAvatar() override;

  void OnInitDialog() override;
  bool OnApply() override;

  void OnPlayer(int player);
  void OnAvatarMode();
  void OnPicture(int column);
  void OnApplyLevel(int column);
  void OnReset();
  // The page's copy into the controls for `player`, and back.
  void Load(int player);
  void Save(int player);

  // Avatar `column` of `player` in the page's copy.
  int32_t UnitType(int player, int column) const;
  void SetUnitType(int player, int column, int32_t type);
  const std::array<uint8_t, kAvatarBlockBytes>& Copy() const { return copy_; }
  int32_t player = -1;
  int32_t avatarMode = 0;
  QSpinBox* Level(int column) const { return columns_[column].level; }
  QSpinBox* Hp(int column) const { return columns_[column].hp; }
  QLineEdit* Name(int column) const { return columns_[column].name; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Column {
    QPushButton* picture;
    QLineEdit* name;
    QSpinBox* level;
    QPushButton* applyLevel;
    QSpinBox* hp;
    QSpinBox* mp;
    QSpinBox* op;
    QSpinBox* dp;
    QSpinBox* exp;
  };
  void EnableAvatars();
  uint8_t* Entry(int player, int column) { return copy_.data() + player * kAvatarRecordBytes + column * kAvatarItemBytes; }
  std::array<uint8_t, kAvatarBlockBytes> copy_{};
  StripPicture icons_;
  int32_t iconFrames_ = 0;
  std::array<Column, kAvatarColumns> columns_{};
  QCheckBox* mode_ = nullptr;
};

// The stats of a unit type raised from level 1 to `level` on a record of its
// own, the map's generators untouched: max hit points, mana, attack, defence.
struct AvatarStats {
  int32_t hp, mp, op, dp;
};
bool AvatarStatsAtLevel(int32_t type, int32_t level, AvatarStats& out);
