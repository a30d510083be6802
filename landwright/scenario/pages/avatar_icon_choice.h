// The avatar select dialog's cells: one per line of the icon list (the item
// number, which is also its icon's frame), then one for an empty slot.
#pragma once

#include <cstdint>
#include <optional>

#include "w95_lib/text/text_list.h"

inline constexpr int32_t AVATAR_EMPTY_FRAME = 169;  // the empty slot's icon
inline constexpr int32_t AVATAR_CELL_SIZE = 38;
inline constexpr char AVATAR_ICON_ARCHIVE[] = "Vk7_19.qvc";
inline constexpr uint32_t AVATAR_ICON_MEMBER = 348;

// The decimal value a list line starts with; 0 for a line that is no number.
int32_t AvatarIconNumber(const char* text);
// The frame cell `cell` shows: the line's number, the empty slot's icon for
// the last cell, -1 (nothing) past it.
int32_t AvatarCellFrame(const TextList& icons, int32_t cell);
// What choosing `cell` returns: the line's number, -1 for the empty slot;
// nothing without a choice (the slot stays as it was).
std::optional<int32_t> AvatarCellChoice(const TextList& icons, int32_t cell);
