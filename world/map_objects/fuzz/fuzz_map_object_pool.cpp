// An "OBI" member and its two heads as a crafted map or saved game could
// carry them: the heads, then edits of single words of the member. The load
// check must refuse it, or the committed pool must walk to its ends covering
// each slot once, and survive a round of updates, drops and frees.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/fuzz_folder.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_objects.h"
#include "world/testing/empty_world.h"

namespace {

int WalkLength(uint32_t head) {
  int length = 0;
  for (uint32_t at = head; at != 0; at = MapObjectAt(at).next)
    if (++length > static_cast<int>(MAP_OBJECT_SLOTS)) return -1;
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyWorld(32, 32);
  ItemTableReset();
  gItemCount = 12;
  for (int32_t i = 1; i < 12; ++i) gItemTable[i].autoDeleteTime = i % 3;
  MapObjectPoolFresh();
  for (int i = 0; i < 5; ++i) MapObjectDrop(i + 1, i * 40, 64);
  std::vector<uint8_t> member(MAP_OBJECT_POOL_BYTES);
  MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES>(member.data(), MAP_OBJECT_POOL_BYTES));
  uint32_t active = gMapHeaderBlock.mapObjectActive, free = gMapHeaderBlock.mapObjectFree;
  if (size >= 8) {
    active = plat::ReadLE<uint32_t>(data);
    free = plat::ReadLE<uint32_t>(data + 4);
    for (size_t at = 8; at + 6 <= size; at += 6) {
      const size_t word = (plat::ReadLE<uint16_t>(data + at) % (MAP_OBJECT_POOL_BYTES / 4)) * 4;
      std::memcpy(&member[word], data + at + 2, 4);
    }
  }
  if (!MapObjectPoolCheck(member, active, free)) return 0;
  MapObjectPoolCommit(std::span<const uint8_t, MAP_OBJECT_POOL_BYTES>(member.data(), MAP_OBJECT_POOL_BYTES));
  gMapHeaderBlock.mapObjectActive = active;
  gMapHeaderBlock.mapObjectFree = free;
  const int a = WalkLength(active), f = WalkLength(free);
  testsupport::FuzzCheck(a >= 0 && f >= 0 && a + f == static_cast<int>(MAP_OBJECT_SLOTS) - 1);

  for (uint32_t tick = 32; tick <= 96; tick += 32) {
    gMapHeaderBlock.tick = tick;
    MapObjectsUpdate();
  }
  MapObjectDrop(3, 100, 100);
  if (gMapHeaderBlock.mapObjectActive != 0) MapObjectTake(gMapHeaderBlock.mapObjectActive);
  std::vector<uint8_t> after(MAP_OBJECT_POOL_BYTES);
  MapObjectPoolWrite(std::span<uint8_t, MAP_OBJECT_POOL_BYTES>(after.data(), MAP_OBJECT_POOL_BYTES));
  testsupport::FuzzCheck(MapObjectPoolCheck(after, gMapHeaderBlock.mapObjectActive, gMapHeaderBlock.mapObjectFree));
  return 0;
}
