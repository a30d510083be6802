/*
 * Runs the trigger actions that change settings of the game as a whole: alliances, availability,
 * counters, other triggers, the status display, computer players and kill counts.
 * TriggerRunGameAction switches on the code and reads its parameters through ActionParam. True
 * means that the code belongs here, even if its parameters name nothing and no change was made;
 * false means that the code is not handled here. Numbers used as table indexes are checked before
 * the write.
 */
#include "scripting/ai/ai_hooks.h"
#include "scripting/trigger_pass/trigger_action_parts.h"
#include "scripting/trigger_pass/trigger_display.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "world/overrides/overrides.h"
#include "world/services/game_clock.h"

namespace {

constexpr int32_t kFirstNeutralOwner = 8;
constexpr int32_t kUnitTypesOfTable = 96;       // unit types 0-95: one byte each of 768
constexpr int32_t kBuildingTypesOfTable = 74;   // building types 96-169 from byte 768
constexpr int32_t kStatusFlags = 7;             // flags 0-6 of the status display
constexpr uint32_t kClockShown = 0x40;
constexpr uint32_t kComputerRowsHidden = 0x80;
constexpr int32_t kCounterLabelOffset = 16;

bool CounterValid(int32_t c) { return c >= 0 && c < TRIGGER_SPECIAL_COUNTS; }

// The 1,360 availability bytes of action 56: player p's unit type t (below
// 96) at p x 96 + t, its building type t at 768 + p x 74 + t - 96.
void CopyAvailability(const TriggerAction& a) {
  for (int32_t p = 0; p < PLAYER_COUNT; ++p)
    for (int32_t t = 0; t < UNIT_TYPE_COUNT; ++t) {
      // Player 1's unit type 5 is byte 96 + 5 = 101, and its building type 100 is byte 768 + 74 +
      // 4 = 846. The layout has room for types 0-169; a larger type count would read into the next
      // player's bytes.
      const int32_t at = t < kUnitTypesOfTable
                             ? p * kUnitTypesOfTable + t
                             : PLAYER_COUNT * kUnitTypesOfTable + p * kBuildingTypesOfTable + t - kUnitTypesOfTable;
      gUnitAvailabilityTable[p][t] = a.params[at];
    }
}

void SetAvailable(int32_t player, int32_t type, uint8_t available) {
  if (PlayerValid(player) && UnitTypeValid(type)) gUnitAvailabilityTable[player][type] = available;
}

void SetComputerDisabled(int32_t player, int32_t disabled) {
  if (PlayerValid(player)) AiSetDisabled(player, disabled);
}

// Without the soundAvailable service the sound counts as off, so the voice service is not reached
// and only the first miss is counted.
void PlayVoice(int32_t play, int32_t voice) {
  if (play == 0) return;
  bool sound = false;
  if (gTriggerServices.soundAvailable) sound = gTriggerServices.soundAvailable();
  else ++gTriggerServiceMisses.soundAvailable;
  if (!sound) return;
  if (gTriggerServices.dialogVoicePlay) gTriggerServices.dialogVoicePlay(voice);
  else ++gTriggerServiceMisses.dialogVoice;
}

// The count's value is taken at the time of the call. When parameter 0 is 0, the position given in
// parameters 1 and 2 is ignored and (0, 0) is passed.
void ShowCounter(TriggerAction& a) {
  const int32_t count = ActionParam(a, 3);
  if (!CounterValid(count)) return;
  const bool own = ActionParam(a, 0) != 0;
  TriggerShowCounter(TriggerActionText(a, kCounterLabelOffset), gTriggerBlock.specialCounts[count],
                     own ? ActionParam(a, 1) : 0, own ? ActionParam(a, 2) : 0);
}

void GlideForLocalPlayer(int32_t player, int32_t location) {
  const TriggerLocation* l = LocationAt(location);
  if (!l || player != static_cast<int32_t>(gPlayerSlots.userPlayer)) return;
  int32_t x, y;
  LocationCentre(*l, x, y);
  TriggerViewGlide(GLIDE_LOCAL, x, y);
}

}  // namespace

bool TriggerRunGameAction(TriggerAction& a) {
  const auto p = [&](int i) { return ActionParam(a, i); };
  MapHeaderBlock& h = gMapHeaderBlock;
  switch (a.code) {
    // These codes do nothing, yet must return true so that they count as handled.
    case 50:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 87:
    case 121: return true;
    case 53:
    case 54:
      if (PlayerValid(p(0))) {
        // Only owner 8's view changes; the player's own mask stays as it is. For player 2 the bit
        // is 4, so code 53 turns a mask of 1 into 5 and code 54 turns it back into 1.
        const uint32_t mask = gPlayerSlots.allianceMask[kFirstNeutralOwner], bit = 1u << p(0);
        gPlayerSlots.allianceMask[kFirstNeutralOwner] = a.code == 53 ? mask | bit : mask & ~bit;
      }
      return true;
    case 56: CopyAvailability(a); return true;
    case 61: h.clockSeconds += p(0); return true;
    case 86: PlayVoice(p(0), p(1)); return true;
    case 89: ShowCounter(a); return true;
    case 91:
    case 92:
      if (TriggerRecord* r = TriggerAt(p(0))) r->enabled = a.code == 92 ? 1 : 0;
      return true;
    case 100:
      if (PlayerValid(p(0))) h.supplyCap[p(0)] = p(1);
      return true;
    case 101:
    case 102:
    case 109:
      if (CounterValid(p(0))) {
        int32_t& c = gTriggerBlock.specialCounts[p(0)];
        // 101 adds, 102 subtracts, 109 sets. The result is not held within bounds and may go below
        // 0.
        c = a.code == 101 ? c + p(1) : a.code == 102 ? c - p(1) : p(1);
      }
      return true;
    case 103:
    case 111: SetComputerDisabled(p(0), 0); return true;
    case 104:
    case 112: SetComputerDisabled(p(0), 1); return true;
    case 105:
    case 106:
      // Flag 6 is the clock (0x40), which must also be put in its place when shown. Bit 7 is out
      // of reach here; it belongs to codes 107, 108, 113 and 114, and works the other way round:
      // set, it hides the computer rows.
      if (p(0) >= 0 && p(0) < kStatusFlags) {
        const uint32_t flag = 1u << p(0);
        h.statusDisplay = a.code == 105 ? h.statusDisplay | flag : h.statusDisplay & ~flag;
        if (a.code == 105 && flag == kClockShown) TriggerClockShowAtItsPlace();
      }
      return true;
    case 107:
    case 113: h.statusDisplay &= ~kComputerRowsHidden; return true;
    case 108:
    case 114: h.statusDisplay |= kComputerRowsHidden; return true;
    case 110: GlideForLocalPlayer(p(0), p(1)); return true;
    case 115:
    case 119: SetAvailable(p(0), p(1), a.code == 115 ? 1 : 0); return true;
    case 116:
    case 117:
      if (PlayerValid(p(0))) {
        // The kill conditions add both counts, so the building count is zeroed to make the total
        // exactly p(1).
        h.unitsKilled[p(0)] = p(1);
        h.buildingsKilled[p(0)] = 0;
      }
      return true;
    case 118:
      h.scoreDisplayX = p(0);
      h.scoreDisplayY = p(1);
      return true;
    default: return false;
  }
}
