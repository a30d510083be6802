// The sounds of a magic kind, numbered within its own bundle, queued through
// the game's sound requests.
#pragma once

#include <cstdint>

// Queues sound `sound` of the magic at the unit or at the point; nothing
// when the magic has no sounds.
void RequestMagicUnitSound(int32_t magicKind, int32_t sound, uint32_t unit);
void RequestMagicPointSound(int32_t magicKind, int32_t sound, int32_t x, int32_t y);
