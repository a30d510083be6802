/*
 * Converts the force records and the player setup into the page's fields and back. A load builds a
 * label for each player slot first, then fills the forces, because the member lists are sorted by
 * those labels. A save works the other way from the fields alone: it turns each member list back
 * into a mask, so list order is not stored and the next load sorts again.
 */
#include "landwright/scenario/pages/forces_page_fields.h"

#include <algorithm>

#include "platform/records/packed.h"

namespace {

constexpr uint32_t kPlayerNameText = 101;
constexpr uint32_t kTribeText = 77;
constexpr uint32_t kControllerText = 700;

// Item n of the table for a stored number; an empty text for a negative one.
std::string TextFor(const TextList& table, uint32_t first, int32_t n) {
  return n < 0 ? std::string() : std::string(table.GetItem(first + static_cast<uint32_t>(n)));
}

}  // namespace

// With an empty name in slot 2, tribe 1 and controller 0, the label joins texts 103, 78 and 700. A
// negative tribe or controller leaves its place between the brackets empty.
std::string ForcesPlayerLabel(const PlayerSetupBlock& p, int32_t slot, const TextList& t9) {
  std::string name(plat::FieldText(p.names[slot]));
  if (name.empty()) name = TextFor(t9, kPlayerNameText, slot);
  return name + " (" + TextFor(t9, kTribeText, p.tribes[slot]) + ", " + TextFor(t9, kControllerText, p.types[slot]) +
         ")";
}

void ForcesSortMembers(const ForcesPageFields& f, std::vector<int32_t>& members) {
  std::stable_sort(members.begin(), members.end(), [&](int32_t a, int32_t b) {
    // Members index the labels unchecked, so each must be 0 to 7.
    return f.labels[a] != f.labels[b] ? f.labels[a] < f.labels[b] : a < b;
  });
}

void ForcesPageLoad(const ForceRecord* records, const PlayerSetupBlock& p, const TextList& t9, ForcesPageFields& f) {
  for (int32_t j = 0; j < FORCES_PLAYER_SLOTS; ++j) f.labels[j] = ForcesPlayerLabel(p, j, t9);
  for (int i = 0; i < FORCE_COUNT; ++i) {
    const ForceRecord r = records[i];
    ForceFields& force = f.forces[i];
    force.name = std::string(plat::FieldText(r.name));
    force.allies = r.allies != 0;
    force.alliedVictory = r.alliedVictory != 0;
    force.randomStart = r.randomStart != 0;
    force.sharedVision = r.sharedVision != 0;
    force.members.clear();
    // A mask of 5 gives slots 0 and 2.
    for (int32_t j = 0; j < FORCES_PLAYER_SLOTS; ++j)
      if (r.members >> j & 1) force.members.push_back(j);
    ForcesSortMembers(f, force.members);
  }
}

void ForcesPageSave(const ForcesPageFields& f, ForceRecord* records) {
  for (int i = 0; i < FORCE_COUNT; ++i) {
    // Starts from the stored record so that whatever the page does not edit survives the write
    // back.
    ForceRecord r = records[i];
    const ForceFields& force = f.forces[i];
    plat::SetFieldText(r.name, force.name, false);
    r.allies = force.allies;
    r.randomStart = force.randomStart;
    r.alliedVictory = force.alliedVictory;
    r.sharedVision = force.sharedVision;
    // Rebuilt from nothing, so removed members lose their bit; a slot listed twice sets the same
    // bit once.
    r.members = 0;
    for (int32_t j : force.members)
      if (j >= 0 && j < FORCES_PLAYER_SLOTS) r.members |= 1u << j;
    records[i] = r;
  }
}

void ForcesSetAllies(ForceFields& force, bool allies) {
  force.allies = allies;
  // Turning allies on leaves allied victory as it was.
  if (!allies) force.alliedVictory = false;
}
