/*
 * Decodes fixed-size avatar items from a raw byte record, decides what a click does to the
 * selection, and packs the chosen items for sending. Reading and packing share the byte offsets
 * below, so a type of -1 means no item in both directions. No state is kept between calls: the
 * caller owns the record and the selection.
 */
#include "multiplayer/room/room_window_avatars.h"

#include <cstring>

#include "multiplayer/room/room_model.h"
#include "multiplayer/skin/menu_text_table.h"
#include "w95_lib/text/line_fill.h"

namespace {

constexpr size_t kType = 20, kValues = 24, kLevel = 40, kGrowth = 44, kItemIds = 52;
constexpr uint32_t kTextLevel = 242, kTextGrowth = 243, kTextValue = 244;

// Copies the bytes because the record has no alignment guarantee; without a bounds check of its
// own, it relies on being given a whole item.
int32_t Word(std::span<const uint8_t> item, size_t offset) {
  int32_t v;
  std::memcpy(&v, item.data() + offset, sizeof v);
  return v;
}

}  // namespace

RoomAvatarItem RoomAvatarItemRead(std::span<const uint8_t> record, uint32_t index) {
  RoomAvatarItem out;
  const size_t start = static_cast<size_t>(index) * ROOM_AVATAR_ITEM_SIZE;
  // Item 7 needs a record of at least 928 bytes (7 * 116 + 116); a shorter or empty one gives the
  // default item, whose Exists() is false.
  if (index >= ROOM_AVATAR_ITEM_COUNT || record.size() < start + ROOM_AVATAR_ITEM_SIZE) return out;
  const auto item = record.subspan(start, ROOM_AVATAR_ITEM_SIZE);
  out.type = Word(item, kType);
  for (size_t v = 0; v < out.values.size(); ++v) out.values[v] = Word(item, kValues + 4 * v);
  out.level = Word(item, kLevel);
  out.growth = Word(item, kGrowth);
  for (size_t i = 0; i < out.itemIds.size(); ++i) out.itemIds[i] = Word(item, kItemIds + 4 * i);
  return out;
}

bool RoomAvatarGame(uint32_t gameType) { return gameType == 3 || gameType == 4 || gameType == 7; }

RoomAvatarClick RoomAvatarToggle(std::array<bool, ROOM_AVATAR_ITEM_COUNT>& selected, std::span<const uint8_t> own,
                                 uint32_t index, const RoomInfo& info) {
  if (index >= ROOM_AVATAR_ITEM_COUNT) return RoomAvatarClick::kNoItem;
  // Tested before the record is read, so a selection can be cleared even when its item is gone.
  if (selected[index]) {
    selected[index] = false;
    return RoomAvatarClick::kDeselected;
  }
  const RoomAvatarItem item = RoomAvatarItemRead(own, index);
  if (!item.Exists()) return RoomAvatarClick::kNoItem;
  uint32_t count = 0;
  for (bool s : selected) count += s ? 1 : 0;
  // The clicked item is not yet counted: with a limit of 3, two selected admit a third, and three
  // refuse a fourth.
  if (count >= info.avatarCount) return RoomAvatarClick::kTooMany;
  if (item.level < 0 || static_cast<uint32_t>(item.level) > info.avatarMaxLevel) return RoomAvatarClick::kTooHigh;
  selected[index] = true;
  return RoomAvatarClick::kSelected;
}

std::array<uint8_t, ROOM_AVATAR_ITEMS_SIZE> RoomAvatarEntries(std::span<const uint8_t> own,
                                                            const std::array<bool, ROOM_AVATAR_ITEM_COUNT>& selected) {
  // Zero-filled, but type 0 counts as an existing item, so each unused entry needs its -1 written.
  std::array<uint8_t, ROOM_AVATAR_ITEMS_SIZE> out{};
  constexpr int32_t kNone = -1;
  for (size_t i = 0; i < ROOM_AVATAR_ITEM_COUNT; ++i) {
    uint8_t* entry = out.data() + i * ROOM_AVATAR_ITEM_SIZE;
    if (selected[i] && own.size() >= (i + 1) * ROOM_AVATAR_ITEM_SIZE)
      std::memcpy(entry, own.data() + i * ROOM_AVATAR_ITEM_SIZE, ROOM_AVATAR_ITEM_SIZE);
    else
      std::memcpy(entry + kType, &kNone, sizeof kNone);
  }
  return out;
}

std::vector<std::string> RoomAvatarInfoLines(const RoomAvatarItem& item, int32_t growthNeeded,
                                             const std::function<int32_t(int32_t id, uint32_t value)>& itemValue) {
  std::vector<std::string> lines;
  lines.push_back(FillLine(MenuText(kTextLevel), {int64_t{item.level} + 1}));
  lines.push_back(FillLine(MenuText(kTextGrowth), {item.growth, growthNeeded}));
  for (uint32_t v = 0; v < item.values.size(); ++v) {
    // 64 bits wide, so six 32-bit values cannot overflow the sum.
    int64_t bonus = 0;
    for (int32_t id : item.itemIds)
      if (id > 0) bonus += itemValue(id, v);
    lines.push_back(FillLine(MenuText(kTextValue + v), {item.values[v], bonus}));
  }
  return lines;
}
