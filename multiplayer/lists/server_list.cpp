/*
 * Finds, fills and frees server entries in the setup block, where an entry keeps its index from
 * being filled until it is freed.
 */
#include "multiplayer/lists/server_list.h"

#include <cstring>

#include "platform/cp949/cp949.h"

namespace {

template <size_t N>
void PutField(char (&field)[N], std::string_view text) {
  // The text stops at its first NUL and at N - 1 bytes, so at least one of the zeros set by memset
  // stays behind it: a 16-byte field takes at most 15 bytes.
  const std::string_view cut = plat::cp949::CutToBytes(text.substr(0, text.find('\0')), N - 1);
  std::memset(field, 0, N);
  std::memcpy(field, cut.data(), cut.size());
}

}  // namespace

int32_t ServerSlotPut(SetupData& setup, std::string_view name, std::string_view address) {
  for (uint32_t s = 0; s < kSetupServerEntries; ++s) {
    SetupServerEntry& e = setup.servers[s];
    if (e.name[0] != 0) continue;
    PutField(e.name, name);
    PutField(e.address, address);
    return static_cast<int32_t>(s);
  }
  return -1;
}

void ServerSlotFree(SetupData& setup, uint32_t slot) {
  if (slot >= kSetupServerEntries) return;
  SetupServerEntry& e = setup.servers[slot];
  std::memset(e.name, 0, sizeof e.name);
  std::memset(e.address, 0, sizeof e.address);
}

std::vector<uint32_t> ServerSlotsUsed(const SetupData& setup) {
  std::vector<uint32_t> used;
  for (uint32_t s = 0; s < kSetupServerEntries; ++s)
    if (setup.servers[s].name[0] != 0) used.push_back(s);
  return used;
}
