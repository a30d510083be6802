// The issuers of the panel's buttons, the item slots, the names, the cheats
// and the game's own commands: one record each, unless a check the player
// can see refuses it first.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/issue_steps.h"
#include "game/commands/transport_calls.h"
#include "game/render/text_overlay.h"
#include "game/session/game_state_flags.h"
#include "platform/cp949/cp949.h"
#include "world/buildings/avatar_units.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/orders/order_slot.h"
#include "world/services/map_view.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_research.h"

namespace {

constexpr uint32_t kProductionLimit = 4;
// The unit types whose production is cancelled with CMD_PRODUCE_AVATAR instead of CMD_PRODUCE.
constexpr uint32_t kAvatarHalls[4] = {111, 127, 143, 159};
// Argument 3 of the production, research and item purchase records.
constexpr uint32_t kCancel = 1, kStart = 0;
// A name travels in four argument words, 16 bytes, and the last byte stays 0 to end it.
constexpr size_t kNameBytes = 16, kKeptNameBytes = 15;

// The primary unit when it is the local player's, else 0.
uint32_t OwnPrimary() {
  const uint32_t p = IssuePrimaryUnit();
  return OwnUnit(p) ? p : 0;
}

// A unit with 3 entries queued passes, one with 4 does not.
bool RoomInQueue(uint32_t unit) { return UnitAt(unit).queueCount < kProductionLimit; }

const UnitTypeRecord* TypeOf(uint32_t unit) {
  // A type number beyond the table gives null, which callers must test, instead of a read past its
  // end.
  const uint32_t t = UnitAt(unit).type;
  return t < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[t] : nullptr;
}

// Whether entry 0 .. count - 1 (at most `capacity`) read by `at` is `value`.
template <class At>
bool Lists(uint32_t count, size_t capacity, uint32_t value, At at) {
  // The count comes from the type's data, so it is capped at the length of the array it describes.
  const size_t n = std::min<size_t>(count, capacity);
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint32_t>(at(i)) == value) return true;
  return false;
}

// The primary unit, the local player's with room in its queue, when its type
// lists `value` by `listed`.
template <class Listed>
uint32_t Producer(Listed listed) {
  // Returns 0 as soon as one condition fails, and the issuers take 0 as a refusal. The type is
  // looked up last, once the unit is known to be the player's own.
  const uint32_t p = OwnPrimary();
  if (p == 0 || !RoomInQueue(p)) return 0;
  const UnitTypeRecord* t = TypeOf(p);
  return t != nullptr && listed(*t) ? p : 0;
}

// True means that the issuer's checks passed, not that a record was stored: during playback
// SendCommand drops the command and this still returns true. The fixed result lets issuers write
// their checks and the send as one && chain.
bool Send(uint32_t code, uint32_t a1, uint32_t a2, uint32_t a3 = 0, uint32_t a4 = 0, uint32_t a5 = 0) {
  SendCommand(IssueWord(code), a1, a2, a3, a4, a5);
  return true;
}

}  // namespace

bool IssueProduce(uint32_t type) {
  const uint32_t p = Producer([type](const UnitTypeRecord& t) {
    return Lists(t.producibleCount, std::size(t.producibleTypes), type, [&t](size_t i) { return t.producibleTypes[i]; });
  });
  return p != 0 && Send(CMD_PRODUCE, type, p);
}

bool IssueProduceAvatar(uint32_t slot) {
  const uint32_t p = IssuePrimaryUnit();
  const uint32_t local = LocalPlayer();
  AvatarUnit avatar;
  // The slot counts from 1. It is checked here because the calls below take it as a signed number.
  if (!UnitOffsetValid(p) || slot < 1 || slot > static_cast<uint32_t>(AVATAR_SLOT_COUNT)) return false;
  // An avatar that is already present or in production is refused, so a slot is not asked for
  // twice.
  if (TransportAvatarUnitPresent(local, static_cast<int32_t>(slot)) ||
      TransportAvatarUnitInProduction(local, static_cast<int32_t>(slot)) || !RoomInQueue(p))
    return false;
  // AvatarUnitOf counts from 0, so slot 1 asks for index 0. The record itself carries the slot
  // counted from 1, in argument 5.
  if (!AvatarUnitOf(static_cast<int32_t>(local), static_cast<int32_t>(slot) - 1, avatar)) return false;
  return Send(CMD_PRODUCE_AVATAR, static_cast<uint32_t>(avatar.type), p, kStart, 0, slot);
}

// The producer's type picks the command: type 127 is in kAvatarHalls and sends CMD_PRODUCE_AVATAR,
// type 112 is not and sends CMD_PRODUCE. The index goes into argument 4.
bool IssueCancelProduction(uint32_t value, int32_t index) {
  const uint32_t p = IssuePrimaryUnit();
  if (!UnitOffsetValid(p)) return false;
  const uint32_t type = UnitAt(p).type;
  const bool hall = std::find(std::begin(kAvatarHalls), std::end(kAvatarHalls), type) != std::end(kAvatarHalls);
  return Send(hall ? CMD_PRODUCE_AVATAR : CMD_PRODUCE, value, p, kCancel, static_cast<uint32_t>(index));
}

bool IssueResearch(uint32_t upgrade) {
  const uint32_t p = Producer([upgrade](const UnitTypeRecord& t) {
    return Lists(t.upgradeCount, std::size(t.upgradeTypes), upgrade, [&t](size_t i) { return t.upgradeTypes[i]; });
  });
  if (p == 0) return false;
  const int32_t reason = UpgradeAvailability(static_cast<int32_t>(upgrade), static_cast<int32_t>(LocalPlayer()));
  // Only the two shortages stop the record here; the reason also serves as the number of the text
  // line shown.
  if (reason == UPGRADE_SHORT_A || reason == UPGRADE_SHORT_B) {
    AnnounceTextLine(reason);
    return false;
  }
  return Send(CMD_RESEARCH, upgrade, p, kStart);
}

// Does not go through Producer, whose test for room would refuse a cancel just when the queue is
// full.
bool IssueCancelResearch(uint32_t upgrade, int32_t index) {
  const uint32_t p = IssuePrimaryUnit();
  return UnitOffsetValid(p) && Send(CMD_RESEARCH, upgrade, p, kCancel, static_cast<uint32_t>(index));
}

bool IssueBuyItem(uint32_t item) {
  const uint32_t p = Producer([item](const UnitTypeRecord& t) {
    return Lists(t.itemCount, std::size(t.itemTypes), item, [&t](size_t i) { return t.itemTypes[i]; });
  });
  return p != 0 && Send(CMD_BUY_ITEM, item, p, kStart);
}

bool IssueCancelItem(uint32_t item, int32_t index) {
  const uint32_t p = IssuePrimaryUnit();
  return UnitOffsetValid(p) && Send(CMD_BUY_ITEM, item, p, kCancel, static_cast<uint32_t>(index));
}

bool IssueUseItem(uint32_t item) {
  const uint32_t p = OwnPrimary();
  return p != 0 && ItemAllowsType(p, static_cast<int32_t>(item)) && Send(CMD_USE_ITEM, item, p);
}

bool IssueItemSlotAtPoint(uint32_t slot, uint32_t unit, uint32_t target, int32_t x, int32_t y) {
  if (slot < 1 || slot > 6 || !OwnUnit(unit)) return false;
  const UnitRecord& u = UnitAt(unit);
  // Slot 1 is the weapon, 2 the armour and 3 to 6 the bag, so slot 4 reads items[3], which is
  // bag[1].
  const int32_t items[6] = {u.weaponItem, u.armourItem, u.bag[0], u.bag[1], u.bag[2], u.bag[3]};
  const int32_t item = items[slot - 1];
  // Zero or less counts as an empty slot. The item must also be found in the table before the
  // unit's type is tested against it.
  if (item <= 0 || ItemFind(item) == nullptr || !ItemAllowsType(unit, item)) return false;
  // The slot shares argument 1 with the queued mark in bit 31; slots 1 to 6 never reach that bit.
  SendCommandQueued(IssueWord(CMD_ITEM_SLOT_ORDER), slot, unit, target, static_cast<uint32_t>(x),
                    static_cast<uint32_t>(y));
  return true;
}

bool IssueItemSlotAtMapClick(uint32_t unit, int32_t x, int32_t y) {
  // Turns a point in the view into a map point: a click at x 100 with gViewX at 640 is map x 740.
  // The marker starts at the point before it is clamped, the order uses it afterwards.
  x += gViewX;
  y += gViewY;
  IssueOrderMarkerStart(x, y);
  ClampToMap(x, y);
  return IssueItemSlotAtPoint(IssuePendingItemSlot(), unit, 0, x, y);
}

bool IssueOrderAtUnitTarget(uint32_t unit, int32_t x, int32_t y) {
  constexpr uint32_t kCarrying = 69, kUnload = 36;
  if (!UnitOffsetValid(unit)) return false;
  const UnitRecord& u = UnitAt(unit);
  // The target offset is checked before the target's busyTicks is read. A target that is still
  // busy refuses the order, and nothing is sent.
  if ((u.state & STATE_CODE_MASK) != kCarrying || !UnitOffsetValid(u.target) || UnitAt(u.target).busyTicks != 0)
    return false;
  return Send(CMD_UNIT_ORDER, kUnload, unit, u.target, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

bool IssueVariantSwitch(uint32_t unit) {
  constexpr uint32_t kVariantBit = 0x80000000;
  if (!UnitOffsetValid(unit)) return false;
  // Keeps bit 31 alone and flips it: a unit with the bit set passes 0, one without it passes
  // 0x80000000. The other order flags are not passed on.
  return VariantSwitchOrders((UnitAt(unit).orderFlags & kVariantBit) ^ kVariantBit, 0, 0);
}

bool IssueRename(const char* name) {
  std::string_view text(name != nullptr ? name : "");
  // Cut on a character boundary, never through a double-byte character.
  if (text.size() >= kNameBytes) text = plat::cp949::CutToBytes(text, kKeptNameBytes);
  // Zeroed first, so a shorter name is padded with zeros and always ended.
  uint32_t words[4] = {};
  std::memcpy(words, text.data(), text.size());
  bool sent = false;
  // One record goes out for each selected unit of the player; with none selected the result is
  // false.
  for (uint32_t u : OwnSelectedUnits())
    sent = Send(CMD_RENAME, u, words[0], words[1], words[2], words[3]);
  return sent;
}

bool IssueCheat(uint32_t sub) {
  constexpr uint32_t kLevelUp = 16;
  uint32_t unit = 0;
  // Only code 16 needs a unit and is refused without an own primary unit; the others send unit 0.
  if (sub == kLevelUp && (unit = OwnPrimary()) == 0) return false;
  return Send(CMD_CHEAT, sub, unit);
}

void IssueCatchUpMode() { Send(CMD_CATCH_UP_MODE, gCatchUp, 0); }

void IssueLeave(uint32_t reason, uint32_t result) {
  // The acknowledgements are cleared and the wait is set before the record goes out, so answers to
  // an earlier leave do not count for this one.
  std::fill(std::begin(gLeaveAcks), std::end(gLeaveAcks), uint8_t{0});
  gLeavePending = 1;
  Send(CMD_LEAVE, reason, 0, 0, result);
}

// The masks travel in arguments 4 and 5; 2 and 3 stay 0.
void IssueAlliance(uint32_t flag, uint32_t allianceMask, uint32_t visionMask) {
  Send(CMD_SET_ALLIANCE, flag, 0, 0, allianceMask, visionMask);
}

void IssuePause(uint32_t on) { Send(CMD_PAUSE, on, 0); }

void IssueDropNotice(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4) {
  SendCommandDirect(IssueWord(CMD_DROP_NOTICE), a1, a2, a3, a4, 0);
}
