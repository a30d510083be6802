// Two checksums of the world after a tick. The shared one takes in only what
// every machine of a game computes alike: the header block's world fields,
// the unit pool without the words each machine writes for itself, the active
// effects, the map objects, the players' slots, the map layers the rules
// change (less the objects' animation toggle) and the fog bits the rules
// decide. Runners, game loops, network seats and replays compare it tick by
// tick. The local one takes in the rest (view, drawn frames, selection, local
// generator, status display, the local player's sight and memory, animation
// toggles), which may differ between machines of one game.
#pragma once

#include <cstdint>
#include <span>

enum class StateShare : uint8_t { kShared, kLocal };

// One byte range of the header block and whether it is shared.
struct StateField {
  const char* name;
  uint32_t offset;
  uint32_t size;
  StateShare share;
};

// The header block's fields in order, each range once, covering the block.
std::span<const StateField> HeaderBlockFields();

// A block kept above the world (the computer players' state) that every
// machine of a game computes alike; the shared checksum takes in each block
// added, in the order added. Adding a block already added does nothing.
void SharedChecksumAddBlock(const void* data, uint32_t size);
void SharedChecksumBlocksClear();

uint64_t SharedStateChecksum();
uint64_t LocalStateChecksum();
