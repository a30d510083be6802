/*
 * Puts the shared level-up dialog behind a global hook; RostermillInstall must run before the unit
 * form can reach it.
 */
#include "tools/rostermill/app/unit_level_up.h"

#include "landwright/scenario/pages/app/unit_level_up_dlg.h"
#include "tools/rostermill/app/roster_views.h"

void RostermillInstall() { gRosterLevelUpDialog = RosterLevelUpDialog; }

bool RosterLevelUpDialog(QWidget* parent, UnitTypeRecord& record) {
  return RunLevelUpDialog(parent, RostermillLevelUpLayout(), record);
}
