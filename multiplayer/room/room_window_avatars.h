// The room's avatar slots: which of the local player's eight avatar items
// go into the game (avatar games only), the entries sent for them, and the
// lines of the info panel about the hovered one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/room_records.h"

inline constexpr uint32_t ROOM_AVATAR_ITEM_SIZE = 116;
inline constexpr uint32_t ROOM_AVATAR_ITEM_COUNT = 8;
inline constexpr uint32_t ROOM_AVATAR_ITEM_IDS = 6;

// The fields of one 116-byte avatar item the room reads.
struct RoomAvatarItem {
  int32_t type = -1;  // negative: no item (also its icon frame)
  std::array<int32_t, 4> values{};  // hit points, magic points, attack, defence
  int32_t level = 0;
  int32_t growth = 0;
  std::array<int32_t, ROOM_AVATAR_ITEM_IDS> itemIds{};
  bool Exists() const { return type >= 0; }
};
// Item `index` (0-7) of a 1012-byte avatar record; none past its end.
RoomAvatarItem RoomAvatarItemRead(std::span<const uint8_t> record, uint32_t index);

// Whether the game type lets players bring avatars.
bool RoomAvatarGame(uint32_t gameType);

enum class RoomAvatarClick { kDeselected, kSelected, kNoItem, kTooMany, kTooHigh };
inline constexpr uint32_t ROOM_TEXT_AVATAR_TOO_MANY = 224, ROOM_TEXT_AVATAR_TOO_HIGH = 225;

// A click on avatar slot `index`: a selected one is deselected; an
// unselected one is selected when its item exists, fewer than the room's
// avatars per player are selected and its level is within the room's
// highest. `selected` changes only on the first two outcomes.
RoomAvatarClick RoomAvatarToggle(std::array<bool, ROOM_AVATAR_ITEM_COUNT>& selected, std::span<const uint8_t> own,
                                 uint32_t index, const RoomInfo& info);

// The eight entries sent for the selection: the own item where selected,
// else an entry of type -1.
std::array<uint8_t, ROOM_AVATAR_ITEMS_SIZE> RoomAvatarEntries(std::span<const uint8_t> own,
                                                            const std::array<bool, ROOM_AVATAR_ITEM_COUNT>& selected);

// The info panel's lines about an existing item: its level, its growth
// against `growthNeeded`, then each of its four values with the sum of the
// same value over the item records its ids name (`itemValue(id, value)`,
// asked for ids above 0 only).
std::vector<std::string> RoomAvatarInfoLines(const RoomAvatarItem& item, int32_t growthNeeded,
                                             const std::function<int32_t(int32_t id, uint32_t value)>& itemValue);
