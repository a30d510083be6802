// The Forces page's values: four forces, each a name, its member player
// slots and four flags, and the labels that name the slots in the member
// lists. List items carry their slot number, so two slots with the same
// label stay apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w95_lib/text/text_list.h"
#include "world/records/override_records.h"
#include "world/state/player_setup_block.h"

inline constexpr int FORCES_PLAYER_SLOTS = 8;
inline constexpr int FORCE_NAME_SIZE = 32;

struct ForceFields {
  std::string name;
  bool allies = false;
  bool randomStart = false;
  bool alliedVictory = false;
  bool sharedVision = false;
  std::vector<int32_t> members;  // slot numbers, in list order
};

struct ForcesPageFields {
  ForceFields forces[FORCE_COUNT];
  std::string labels[FORCES_PLAYER_SLOTS];
};

// "%s (%s, %s)": the slot's name (T9:101 + slot when empty), its tribe's
// text T9:77 + tribe and its controller's T9:700 + controller.
std::string ForcesPlayerLabel(const PlayerSetupBlock& players, int32_t slot, const TextList& text9);

// The labels from the stored players; each force's members are the slots of
// its member mask, listed in label order (ties by slot).
void ForcesPageLoad(const ForceRecord* records, const PlayerSetupBlock& players, const TextList& text9,
                    ForcesPageFields& fields);
// Names, flags and member masks into the page's copy; other bytes kept.
void ForcesPageSave(const ForcesPageFields& fields, ForceRecord* records);
// Sorts a force's members as its list shows them: by label, then slot.
void ForcesSortMembers(const ForcesPageFields& fields, std::vector<int32_t>& members);
// The "Allies" box: clearing it clears allied victory too.
void ForcesSetAllies(ForceFields& force, bool allies);
