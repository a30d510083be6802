#include "game/session/save_slot_scan.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"

int32_t gSaveSlotSelected = 0;

namespace {

// Reads member `index` whole into `out` when it holds exactly `size` bytes:
// a member of another size is not the block the slot needs, and its claimed
// size is never allocated.
bool ReadExactMember(std::string_view path, uint32_t index, std::vector<uint8_t>& out, size_t size) {
  uint32_t stored = 0, unpacked = 0;
  if (!ArchiveEntrySizes(path, index, &stored, &unpacked) || unpacked != size) return false;
  out.assign(size, 0);
  return ArchiveReadEntry(path, index, out.data());
}

}  // namespace

SaveSlot SaveSlotRead(std::string_view path) {
  SaveSlot slot;
  // A file whose header cannot be read is a damaged saved game, not an
  // empty slot: listing it as empty would invite saving over it unknowingly.
  if (!plat::fs::Exists(GameFolder(), path)) return slot;
  slot.state = SAVE_SLOT_FOREIGN;
  std::vector<uint8_t> bytes;
  if (!ReadExactMember(path, 0, bytes, sizeof(MapHeaderBlock))) return slot;
  char magic[4];
  uint32_t version = 0;
  std::memcpy(magic, bytes.data(), sizeof magic);
  std::memcpy(&version, bytes.data() + offsetof(MapHeaderBlock, version), sizeof version);
  if (std::memcmp(magic, "VORN", 4) != 0 || version != MAP_HEADER_VERSION) return slot;
  if (!ReadExactMember(path, 1, bytes, sizeof(MapPropertiesBlock))) return slot;
  std::memcpy(slot.title, bytes.data(), sizeof slot.title - 1);
  slot.title[sizeof slot.title - 1] = '\0';
  slot.state = SAVE_SLOT_VALID;
  return slot;
}

SaveSlotList SaveSlotScan() {
  SaveSlotList slots;
  for (int32_t s = 0; s < SAVE_SLOT_COUNT; ++s) slots[static_cast<size_t>(s)] = SaveSlotRead(SaveSlotPath(s));
  return slots;
}
