/*
 * Moves avatar data between the block that a running game reads for its players, the local
 * player's own record and the lobby server. Items a unit carries are copied back into the block,
 * and for the local player also into the own record, then reported. Growth points are spent on the
 * own record alone, with a temporary unit record so that the world's own level-up rule can be
 * used. The connection and the replay state are reached through gAvatarCalls, which AvatarsInstall
 * fills.
 */
#include "online/avatars/avatar_game.h"

#include <cstring>
#include <random>

#include "game/session/game_state_flags.h"
#include "game/session/room_settings.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/avatars/avatar_block.h"
#include "w95_lib/text/line_fill.h"
#include "w95_lib/text/text_tables.h"
#include "world/buildings/avatar_units.h"
#include "world/items/item_table.h"
#include "world/rules/unit_levels.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

AvatarCalls gAvatarCalls;

bool AvatarSendValue(uint32_t type, uint32_t value) {
  LobbyValuePacket p{};
  p.value = value;
  return AvatarSendRecord(p, type);
}

namespace {

constexpr uint32_t kCaptionLine = 250;
constexpr size_t kCaptionBytes = 128;
constexpr uint32_t kUnitAvatarShift = 18;
constexpr uint32_t kNoAvatarGameKind = 5;

// A row that passes has a type below UNIT_TYPE_COUNT, which callers rely on when they index
// gUnitTypes by it.
AvatarItem* LocalAvatar(int32_t row) {
  if (row < 0 || row >= MAX_AVATAR_SLOT) return nullptr;
  AvatarItem& a = gMyAvatarInfo.avatars[row];
  return AvatarExists(a) && a.unitType < UNIT_TYPE_COUNT ? &a : nullptr;
}

// The name may fill its field with no terminator, so the read is bounded by the field's size.
std::string NameOf(const AvatarItem& a) { return std::string(a.name, strnlen(a.name, sizeof a.name)); }

// Level-ups outside a game draw here, on the window thread.
uint32_t WindowDraw(uint32_t bound) {
  // Seeded once, on the first call. A bound of 0 gives 0, since a remainder by zero is undefined.
  static std::minstd_rand generator{std::random_device{}()};
  return bound == 0 ? 0 : static_cast<uint32_t>(generator() % bound);
}

}  // namespace

const char* AvatarItemCaption(int32_t owner, int32_t row) {
  static char caption[kCaptionBytes];
  caption[0] = '\0';
  if (owner < 0 || owner >= AVATAR_BLOCK_RECORDS || row < 0 || row >= MAX_AVATAR_SLOT) return caption;
  const AvatarItem& a = gAvatarBlock.records[owner].avatars[row];
  // Levels are stored from 0 and shown from 1.
  const std::string text = FillLine(gMessageLines.Line(kCaptionLine), {NameOf(a), a.level + 1});
  // Longer text is cut to 127 bytes, which leaves room for the terminator.
  const size_t n = std::min(text.size(), kCaptionBytes - 1);
  std::memcpy(caption, text.data(), n);
  caption[n] = '\0';
  return caption;
}

int32_t AvatarGameAllowed(int32_t, int32_t) { return 1; }

bool AvatarBlockEntry(int32_t p, int32_t s, AvatarUnit& out) {
  if (p < 0 || p >= AVATAR_BLOCK_RECORDS || s < 0 || s >= MAX_AVATAR_SLOT) return false;
  const AvatarItem& a = gAvatarBlock.records[p].avatars[s];
  // The size is the destination's, so the name field of AvatarUnit must not be longer than that of
  // AvatarItem.
  std::memcpy(out.name, a.name, sizeof out.name);
  out.type = a.unitType;
  out.maxHp = a.maxHitPoints;
  out.maxMp = a.maxMana;
  out.op = a.attack;
  out.dp = a.defence;
  out.level = a.level;
  out.exp = a.experience;
  out.weaponItem = a.items[AVATAR_WEAPON_SLOT];
  out.armourItem = a.items[AVATAR_ARMOUR_SLOT];
  // Carried items start at item slot 2, so bag[0] is items[2].
  for (int i = 0; i < AVATAR_BAG_ITEMS; ++i) out.bag[i] = a.items[2 + i];
  return true;
}

bool AvatarUpdateFromUnit(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  // The status bits hold the avatar row plus one: 3 means row 2, and 0 means the unit is no
  // avatar.
  const uint32_t v = (u.status & STATUS_AVATAR_SLOT) >> kUnitAvatarShift;
  if (v == 0 || v > static_cast<uint32_t>(MAX_AVATAR_SLOT)) return true;
  if (!MultiplayerGameRunning() || gRoomSettings.gameType == kNoAvatarGameKind) return true;
  if (u.owner >= static_cast<uint32_t>(AVATAR_BLOCK_RECORDS)) return true;
  const int32_t row = static_cast<int32_t>(v) - 1;
  // The order must be that of the avatar's item slots, because the array is copied over them
  // whole.
  const int32_t items[MAX_AVATARITEM_SLOT] = {u.weaponItem, u.armourItem, u.bag[0], u.bag[1], u.bag[2], u.bag[3]};
  std::memcpy(gAvatarBlock.records[u.owner].avatars[row].items, items, sizeof items);
  // The block is updated for whichever player owns the unit; the own record and the report are for
  // the local player only.
  if (u.owner != gPlayerSlots.userPlayer) return true;
  std::memcpy(gMyAvatarInfo.avatars[row].items, items, sizeof items);
  if (gAvatarCalls.lobbyConnected() && !gAvatarCalls.replayPlaying() && gMapHeaderBlock.mapSettings == 0) {
    LobbyPacketWriter w(kLobbyAvatarItems);
    w.U32(static_cast<uint32_t>(row));
    for (int32_t item : items) w.I32(item);
    gAvatarCalls.lobbySend(w.Finish());
  }
  return true;
}

int32_t AvatarGrowthThreshold(int32_t row) {
  const AvatarItem* a = LocalAvatar(row);
  if (a == nullptr) return 1;
  const UnitTypeRecord& t = gUnitTypes[a->unitType];
  // Level 3 with a step of 10 and a base of 20 needs 3 * 10 + 20 = 50.
  const int32_t need = a->level * t.expStep + t.expBase;
  return need < 1 ? 1 : need;
}

bool AvatarCanUseItem(int32_t row, int32_t item) {
  const AvatarItem* a = LocalAvatar(row);
  const ItemRecord* r = ItemFind(item);
  if (a == nullptr || r == nullptr) return false;
  return ItemTypeAdmits(*r, static_cast<uint32_t>(a->unitType), gUnitTypes[a->unitType].unitKind);
}

bool AvatarSpendGrowthPoint(int32_t row, int32_t threshold) {
  AvatarItem* a = LocalAvatar(row);
  if (a == nullptr || gMyAvatarInfo.growthPoints <= 0) return false;
  gMyAvatarInfo.growthPoints -= 1;
  a->experience += 1;
  a->experienceTotal += 1;
  // The new point counts: with a threshold of 50, going from 49 to 50 levels up.
  if (a->experience >= threshold) {
    // A unit-shaped record that is no unit of any world.
    UnitRecord shaped{};
    shaped.type = static_cast<uint32_t>(a->unitType);
    shaped.owner = static_cast<uint32_t>(OWNER_COUNT);
    shaped.maxHp = shaped.hp = a->maxHitPoints;
    shaped.maxMp = shaped.mp = a->maxMana;
    shaped.op = a->attack;
    shaped.dp = a->defence;
    shaped.level = a->level;
    UnitLevelUp(shaped, WindowDraw);
    a->maxHitPoints = shaped.maxHp;
    a->maxMana = shaped.maxMp;
    a->attack = shaped.op;
    a->defence = shaped.dp;
    // Experience starts again from 0 while experienceTotal keeps its sum. The level is raised
    // here, not read back from the temporary record.
    a->experience = 0;
    a->level += 1;
  }
  LobbyPacketWriter w(kLobbyGrowthSpent);
  // The resulting values are sent, not the change, whether or not the avatar levelled up.
  w.U32(static_cast<uint32_t>(row)).I32(a->level).I32(a->experience).I32(a->maxHitPoints).I32(a->maxMana).I32(a->attack).I32(
      a->defence);
  gAvatarCalls.lobbySend(w.Finish());
  return true;
}
