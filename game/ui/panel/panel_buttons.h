// The command panel's button list: the add rules and the builder that
// rebuilds the list from the selection and the world on every input step.
#pragma once

#include <cstdint>

#include "game/interface/panel_state.h"

// Appends one entry by the add rule of its id: its place, size and hotkey.
// Ids of 736 and above and ids no set adds do nothing; a full list refuses
// the entry and counts it (gPanelButtonsRefused).
void AddPanelButton(uint32_t id, uint32_t argument, uint32_t flags);
// Fills the command row up to its 8th slot with disabled blanks.
void PadCommandRow();
// Empties the list and both slot counters.
void PanelButtonsClear();
// Back to the main page with no map target pending.
void PanelModeReset();
// Throws the list away and builds it anew.
void BuildPanelButtons();

// Player p's avatar `number` (1-8) is on the map (a live or dying unit) or
// being trained or queued at one of the player's avatar halls.
bool AvatarUnitPresent(uint32_t p, uint32_t number);
bool AvatarUnitInProduction(uint32_t p, uint32_t number);

// What the selected units can do, as the hover cursor asks it: the OR of
// the ability bits of the selected live units the unit page summarises, and
// the fewest transport slots one of them that may be carried takes (0 when
// none may board).
uint32_t SelectionCapabilities();
int32_t SelectionSmallestBoarding();

// The four magic masks of a unit (bit k = magic kind k): usable, locked,
// short of hit points, short of mana.
struct MagicMasks {
  uint32_t usable = 0, locked = 0, shortOfHp = 0, shortOfMana = 0;
};
MagicMasks UnitMagicMasks(uint32_t unit);

// Whether player p may merge units into `type`: the first upgrade of the
// type's list researched and a unit of its first required type present.
bool MergeAllowed(int32_t type, uint32_t p);
