// The action table beyond code 49, in two parts by what the actions act on,
// and what the parts share with the first codes. Each part answers false for
// a code it does not hold; every code it holds is done, in range or not.
#pragma once

#include <cstdint>

#include "scripting/triggers/trigger_block.h"

// Orders between teams, stat changes of every member, items, facing,
// selection and kills or protection by location: 51, 52, 55, 57-60, 62-79,
// 88, 90 and 93-99, 120.
bool TriggerRunMemberAction(TriggerAction& action);
// Alliances of the first neutral owner, unit availability, the clock,
// voices, the counter label, trigger switches, supply limits, special
// counts, computer players, the status display and kills; the codes that do
// nothing: 50, 53, 54, 56, 61, 80-87, 89, 91, 92, 100-119, 121.
bool TriggerRunGameAction(TriggerAction& action);

// The current trigger's `keep` cleared (nothing outside a pass).
void TriggerClearCurrentKeep();
// The action's text from parameter byte `offset`, ended inside the area.
const char* TriggerActionText(TriggerAction& action, int offset);
// The game clock shown where the clock actions put it: (400, 12), colour 1.
void TriggerClockShowAtItsPlace();
