// The placement dialogs the map view opens on a right click and the name
// dialog of teams and locations. Each writes the map only on OK (or the
// berry dialog's apply-to-all), through the placement edits.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "landwright/editor/app/character_edits.h"

class QCheckBox;
class QLineEdit;

namespace plat::appkit {
class SpinEdit;
}

// A berry bush's amount, the default amount of new bushes and the amount
// for every bush. Opened on either cell of a bush; edits its left cell.
class CBerryDialog : public QDialog {
  Q_OBJECT

 public:
  CBerryDialog(int32_t cx, int32_t cy, QWidget* parent = nullptr);
  void accept() override;     // OK: this bush
  void OnApplyToAll();        // command 3: every bush

 private:
  // Fields to members (checked, then limited as the map takes them) or back.
  bool UpdateData(bool toMembers);
  void StoreDefaults();
  int32_t cx_, cy_;
  struct {
    int32_t selected, defaultAmount, all;
  } amounts_{};
  plat::appkit::SpinEdit* selected_;
  plat::appkit::SpinEdit* default_;
  plat::appkit::SpinEdit* all_;
};

// The amount of an item lying on the map (items 1-4).
class CItemDialog : public QDialog {
  Q_OBJECT

 public:
  CItemDialog(uint32_t object, QWidget* parent = nullptr);
  void accept() override;

 private:
  bool UpdateData(bool toMembers);
  uint32_t object_;
  int32_t amountValue_ = 0;
  plat::appkit::SpinEdit* amount_;
};

// The selected units' values: HP and MP as percentages, maxima, attack,
// defence, level, food, the player (shown only), the name of one unit, the
// usable magics and four flags in three-state boxes. An empty field or a
// mixed box leaves each unit's own value.
class CCharacterDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CCharacterDialog(QWidget* parent = nullptr);
  // Cancel at once when no unit is selected.
  int exec() override;
  void accept() override;
  QLineEdit* Field(int32_t value) const { return fields_[value]; }

 private:
  bool UpdateData(bool toMembers);
  CharacterFields merged_;
  // The members the fields exchange: texts (empty for a mixed value), the
  // one unit's name and the boxes' states (0, 1, 2 mixed).
  QString texts_[kCharValueCount];
  QString nameText_;
  int32_t states_[kCharFlagCount] = {};
  QLineEdit* fields_[kCharValueCount] = {};
  QLineEdit* name_;
  QCheckBox* flags_[kCharFlagCount] = {};
};

// A team's or location's name, at most 31 bytes in the program's text.
class CNameDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CNameDialog(QWidget* parent = nullptr);
  void SetName(const std::string& cp949);
  std::string Name() const;  // CP949, cut to 31 bytes on a character boundary
  void accept() override;

 private:
  bool UpdateData(bool toMembers);
  QString name_;  // the member the edit exchanges
  QLineEdit* nameEdit_;
};
