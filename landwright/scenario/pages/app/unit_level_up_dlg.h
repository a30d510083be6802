// The level-up dialog: edits the level-up fields of one unit type and shows,
// for a level the user picks, what they give. landwright opens it on an
// entry of the Unit and Buildings page's override copy, rostermill on the
// unit type record it edits; the two differ in the record, the name field's
// number and whether the captions come from the editor's text tables.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "landwright/scenario/pages/level_up_preview.h"
#include "landwright/scenario/pages/ranged_fields.h"

class QSlider;

// How the program opening the dialog shows it.
struct LevelUpLayout {
  int templateId;
  int nameControl;
  QString caption;
  // Item n of the program's text table 9 or 10, when it replaces the
  // captions (landwright); unset keeps the template's own (rostermill).
  std::function<QString(uint32_t)> text9, text10;
};
LevelUpLayout LandwrightLevelUpLayout(std::function<QString(uint32_t)> text9, std::function<QString(uint32_t)> text10);
LevelUpLayout RostermillLevelUpLayout();

class CUnitLevelUpDlg : public QDialog {
  Q_OBJECT

 public:
  // `fields` and `name` (CP949) of the record the caller owns; OK writes the
  // fields back into `fields`, Cancel leaves them. The generator is seeded
  // with the clock, or with `seed` when given.
  CUnitLevelUpDlg(const LevelUpLayout& layout, LevelUpFields& fields, const std::string& name,
                  QWidget* parent = nullptr, std::optional<uint32_t> seed = std::nullopt);

  // Reads the controls and refreshes the figures (levels above the preview
  // limit leave them).
  void UpdatePreview();
  // Checks and stores the fields; a refused field keeps the dialog open.
  void OnOK();
  void accept() override { OnOK(); }

 private:
  void Build();
  void LoadFields();
  // Reads every field; the first refused one is reported in the result and
  // the values before it are in `out`.
  RangedRead ReadFields(LevelUpFields& out, int32_t& level) const;
  void ShowPreview(const LevelUpPreview& p);
  void ReplaceTexts();

  LevelUpLayout layout_;
  LevelUpFields& record_;
  std::string name_;
  LevelUpRandom random_;
  bool initialised_ = false;
  QSlider* sliders_[LEVEL_UP_SHARE_COUNT] = {};
};

// Opens the dialog on a unit override entry (landwright) or a unit type
// record (rostermill); true on OK.
bool RunLevelUpDialog(QWidget* parent, const LevelUpLayout& layout, UnitOverride& record);
bool RunLevelUpDialog(QWidget* parent, const LevelUpLayout& layout, UnitTypeRecord& record);
