// Sprite groups: a palette member followed by sprite members drawn through
// it, loaded back to back so that the group's sprites take consecutive store
// indexes and are reached from the first.
#pragma once

#include <cstdint>
#include <string_view>

// Loads member `first` of the archive as a palette and the next `count` - 1
// members as sprites drawn through it. Returns the index of the group's first
// sprite (for a group of the palette alone, the sprite count after it), and
// the palette's index in `palette` when given; -1 as soon as a member cannot
// be loaded, when the palette and sprites loaded so far stay in their stores
// and gArchiveReader names the failing member. A count below 1 is refused.
int32_t SpriteGroupLoad(std::string_view archivePath, uint32_t first, uint32_t count, int32_t* palette = nullptr);
