/*
 * Holds the one global trigger block, copies it to and from a container member byte for byte, and
 * answers questions about its slots. The packed struct is itself the stored format, so a change to
 * its layout changes what old files mean. Only reset and load write to the block here. The slot
 * functions for the editor share three templates that work on an array of any slot type with an
 * inUse field.
 */
#include "scripting/triggers/trigger_block.h"

#include <cstring>
#include <memory>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"

TriggerBlock gTriggerBlock;

namespace {

constexpr uint32_t kSaveGrowthStep = 50;
constexpr uint8_t kSaveMethodZlib = 2;

template <class Slot, int N>
int32_t CountUsed(const Slot (&slots)[N], int32_t n) {
  int32_t used = 0;
  // The array's own length N also bounds the loop, so an n that is too large counts all slots and
  // a negative one gives 0.
  for (int32_t i = 0; i < n && i < N; ++i) used += slots[i].inUse != 0;
  return used;
}

template <class Slot, int N>
int32_t NthUsed(const Slot (&slots)[N], int32_t n) {
  // n drops only at slots in use, because && skips n-- for the others. With slots 3, 5 and 9 in
  // use and n = 1, slot 3 lowers n to 0 and slot 5 is returned.
  for (int32_t i = 0; i < N; ++i)
    if (slots[i].inUse != 0 && n-- == 0) return i;
  return 0;
}

template <class Slot, int N>
int32_t FirstFree(const Slot (&slots)[N]) {
  for (int32_t i = 0; i < N; ++i)
    if (slots[i].inUse == 0) return i;
  return -1;
}

}  // namespace

void TriggerBlockReset() {
  std::memset(&gTriggerBlock, 0, sizeof gTriggerBlock);
  // Must follow the memset, which clears the enabled flags too.
  for (TriggerRecord& t : gTriggerBlock.triggers) t.enabled = 1;
}

bool TriggerBlockLoad(std::string_view containerPath, uint32_t index) {
  const std::unique_ptr<uint8_t[]> member = ArchiveLoadEntryAlloc(containerPath, index, 0);
  if (!member) return false;
  const uint32_t size = gArchiveReader.Entry().unpackedSize;
  // Tested before the reset, so a refused member leaves the current block alone and the copy below
  // cannot run past its end.
  if (size > TRIGGER_BLOCK_SIZE) return false;
  TriggerBlockReset();
  std::memcpy(&gTriggerBlock, member.get(), size);
  return true;
}

bool TriggerBlockReadMember(std::string_view containerPath, void* destination, uint32_t count) {
  // The read below is given no length, so this test is what ties the amount written to the
  // caller's buffer. Comparing as int64_t keeps the value of every uint32_t count.
  if (ArchiveEntrySize(containerPath, TRIGGER_MEMBER_INDEX) != static_cast<int64_t>(count)) return false;
  return ArchiveReadEntry(containerPath, TRIGGER_MEMBER_INDEX, destination);
}

bool TriggerBlockSave(std::string_view containerPath) {
  return ArchiveAddEntry(containerPath, "TRIGGERS", &gTriggerBlock, TRIGGER_BLOCK_SIZE, kSaveGrowthStep, kSaveMethodZlib);
}

int32_t TriggerTeamOfUnit(uint32_t unitNumber) {
  if (unitNumber == 0) return -1;  // an empty slot names no unit
  for (int32_t t = 0; t < TRIGGER_TEAMS; ++t) {
    const TriggerTeam& team = gTriggerBlock.teams[t];
    if (team.inUse == 0) continue;
    for (int32_t m : team.members)
      if (static_cast<uint32_t>(m) == unitNumber) return t;
  }
  return -1;
}

int32_t TriggerActionPhase(int32_t code) {
  switch (code) {
    case 0:
    case 1:
    case 25:
    case 34:
    case 89:
      return 1;
    default:
      // The lower bound only turns away negative codes, since 0 and 1 are handled above.
      return code >= 2 && code < TRIGGER_ACTION_NEITHER_PHASE ? 0 : -1;
  }
}

int32_t TriggerCountUsedLocations(int32_t n) { return CountUsed(gTriggerBlock.locations, n); }
int32_t TriggerNthUsedLocation(int32_t n) { return NthUsed(gTriggerBlock.locations, n); }
int32_t TriggerFirstFreeLocation() { return FirstFree(gTriggerBlock.locations); }
int32_t TriggerCountUsedTeams(int32_t n) { return CountUsed(gTriggerBlock.teams, n); }
int32_t TriggerNthUsedTeam(int32_t n) { return NthUsed(gTriggerBlock.teams, n); }
int32_t TriggerFirstFreeTeam() { return FirstFree(gTriggerBlock.teams); }
int32_t TriggerCountUsedTriggers(int32_t n) { return CountUsed(gTriggerBlock.triggers, n); }
int32_t TriggerNthUsedTrigger(int32_t n) { return NthUsed(gTriggerBlock.triggers, n); }
int32_t TriggerFirstFreeTrigger() { return FirstFree(gTriggerBlock.triggers); }
