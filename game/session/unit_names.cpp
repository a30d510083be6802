#include "game/session/unit_names.h"

#include <algorithm>
#include <cstring>

#include "w95_lib/strings/string_routines.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_pool.h"

namespace {

// The text as an entry stores it: at most 19 bytes, ending on a whole character.
std::string_view AsStored(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  const auto length = static_cast<uint32_t>(std::min<size_t>(text.size(), UNIT_NAME_SIZE));
  uint32_t end = 0;
  for (uint32_t i = 0; i < length;) {
    const uint32_t next = i + StrCharBytes(text.data(), i, length);
    if (next > UNIT_NAME_SIZE - 1) break;
    end = i = next;
  }
  return text.substr(0, end);
}

std::string_view Entry(int32_t index) {
  const char* name = gMapHeaderBlock.unitNames[index];
  return {name, strnlen(name, UNIT_NAME_SIZE)};
}

// True when a unit of the list starting at `head` carries the name. The
// lists were checked when the pool was loaded; the walk still stops after
// as many steps as the pool has slots.
bool ListCarries(uint32_t head, int32_t index) {
  uint32_t steps = 0;
  for (uint32_t u = head; UnitOffsetValid(u) && steps < UNIT_POOL_SLOTS; u = UnitAt(u).next, ++steps) {
    if (UnitAt(u).nameIndex == index) return true;
  }
  return false;
}

}  // namespace

int32_t UnitNameFind(std::string_view text) {
  const std::string_view stored = AsStored(text);
  if (stored.empty()) return 0;
  for (int32_t i = 1; i < UNIT_NAME_COUNT; ++i) {
    if (Entry(i) == stored) return i;
  }
  return 0;
}

int32_t UnitNameAdd(std::string_view text) {
  const std::string_view stored = AsStored(text);
  if (stored.empty()) return 0;
  if (const int32_t found = UnitNameFind(stored)) return found;
  for (int32_t i = 1; i < UNIT_NAME_COUNT; ++i) {
    char* entry = gMapHeaderBlock.unitNames[i];
    if (entry[0] != 0) continue;
    std::memset(entry, 0, UNIT_NAME_SIZE);
    std::memcpy(entry, stored.data(), stored.size());
    return i;
  }
  return 0;
}

bool UnitNameRelease(int32_t index) {
  if (index <= 0 || index >= UNIT_NAME_COUNT) return false;
  if (ListCarries(gMapHeaderBlock.unitLive, index) || ListCarries(gMapHeaderBlock.unitDying, index)) return false;
  std::memset(gMapHeaderBlock.unitNames[index], 0, UNIT_NAME_SIZE);
  return true;
}
