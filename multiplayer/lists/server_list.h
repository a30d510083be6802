// The remembered game servers in the setup block: each entry a name and an
// address, an empty name marking a free entry. The block holds 37 entries,
// all of which reach the setup file; an Add beyond them is refused as by a
// full list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/shell/setup/setup_data.h"

// What the window's edits give at most; each field keeps its terminator.
inline constexpr size_t kServerNameMax = 47, kServerAddressMax = 79;

// Puts the server into the first free entry, both texts cut on a character
// boundary to fit their fields; the entry, or -1 when none is free.
int32_t ServerSlotPut(SetupData& setup, std::string_view name, std::string_view address);
// Frees an entry (its name and address bytes become 0).
void ServerSlotFree(SetupData& setup, uint32_t slot);
// The entries in use, in entry order.
std::vector<uint32_t> ServerSlotsUsed(const SetupData& setup);
