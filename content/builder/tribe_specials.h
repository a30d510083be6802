// The types the computer players train beside their fighters: each tribe's
// detector, sent with its attack waves, and its transport; the answers their
// counter table names; and the upgrade that speeds each tribe's gatherers,
// researched in its main building.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "content/builder/content_builder.h"
#include "world/records/unit_type_record.h"
#include "world/records/upgrade_record.h"

namespace content {

// A type drawn as a figure of its own. The first tribe's scout is its
// detector and its transport; the other tribes have a scout (detector) and a
// carrier (transport) each; the fourth tribe's detector is its shooter. The
// counter answers are fighters, trained in the tribe's hall except the one
// its unit obtains by picking up an item.
enum class SpecialKind { kScout, kCarrier, kAnswer, kPickedUp };
// Its key on the panels that offer it is its own there: no other button
// of the hall that trains it (nor of the tribe's main building) has it.
struct TribeSpecialType {
  int32_t type;
  int tribe;
  SpecialKind kind;
  const char* name;
  char hotkey;
};
std::span<const TribeSpecialType> TribeSpecialTypes();

// The record of a special type, from records/unit_005.txt: its tribe's hall
// is required, a raft detects nothing.
UnitTypeRecord TribeSpecialRecord(const BuildPaths& paths, const TribeSpecialType& special);

// What the specials add to the tribes' own records (type `type` of tribe
// `tribe`): the hall trains the tribe's detector, transport and answers, the main
// building researches the gathering upgrade, a shooter that is its tribe's
// detector sees what hides.
void TribeSpecialsOver(UnitTypeRecord& record, int32_t type, int tribe);

// Each tribe's gathering upgrade speeds that tribe's builder and needs that
// tribe's main building.
void TribeGatheringUpgradesOver(std::vector<UpgradeRecord>& upgrades);

}  // namespace content
