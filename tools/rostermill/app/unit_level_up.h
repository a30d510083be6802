// The unit form's "Set level up": the level-up dialog in rostermill's layout
// over the unit type record the form edits.
#pragma once

class QWidget;
struct UnitTypeRecord;

// True when the dialog ended with OK and wrote the record's level-up fields.
bool RosterLevelUpDialog(QWidget* parent, UnitTypeRecord& record);

// rostermill's start-up: the unit form's entry for its level-up dialog.
void RostermillInstall();
