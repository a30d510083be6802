#include "tools/rostermill/app/unit_level_up.h"

#include "landwright/scenario/pages/app/unit_level_up_dlg.h"

bool RosterLevelUpDialog(QWidget* parent, UnitTypeRecord& record) {
  return RunLevelUpDialog(parent, RostermillLevelUpLayout(), record);
}
