// Brush-table members as a map file could carry them: any bytes, stored in an
// archive member and read back with the hill table's reader, and offered to
// both in-memory checks. Only a member of exactly a table's size may change
// that table, and then to exactly its bytes.
//
// The input describes the member rather than being it, so that a few
// mutated bytes reach every size the readers tell apart: byte 0 chooses the
// member's method (bit 0: stored or zlib) and its size (bits 1-2: the hill
// table's, the brush table's, the hill table's moved by byte 1 - 128, or the
// rest of the input as it is); the rest of the input, repeated, fills it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/terrain_edit/brush_tables.h"

namespace {

constexpr size_t kHeader = 2;

// The member is built in one buffer kept between inputs, so an input costs
// no allocation of its own.
const std::vector<uint8_t>& Member(const uint8_t* data, size_t size) {
  const uint8_t* rest = data + kHeader;
  const size_t restSize = size - kHeader;
  size_t length = restSize;
  switch (data[0] >> 1 & 3) {
    case 0: length = HILL_BRUSH_TABLE_BYTES; break;
    case 1: length = BRUSH_TABLE_BYTES; break;
    case 2: length = HILL_BRUSH_TABLE_BYTES + data[1] - 128; break;
    default: break;
  }
  static std::vector<uint8_t> bytes;
  bytes.assign(length, 0);  // an input with no rest leaves the member zeros
  for (size_t i = 0; restSize != 0 && i < length; i += restSize)
    std::memcpy(bytes.data() + i, rest, std::min(restSize, length - i));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScopedGameFolder folder(testsupport::FuzzFolder());
  if (size < kHeader) return 0;
  const std::vector<uint8_t>& bytes = Member(data, size);
  std::memset(gHillBrushTable, 0x5A, HILL_BRUSH_TABLE_BYTES);
  std::memset(gBrushTable, 0x5A, 64);
  const bool hill = HillBrushTableAccept(bytes);
  testsupport::FuzzCheck(hill == (bytes.size() == HILL_BRUSH_TABLE_BYTES));
  testsupport::FuzzCheck(!hill || std::memcmp(gHillBrushTable, bytes.data(), bytes.size()) == 0);
  const bool brush = BrushTableAccept(bytes);
  testsupport::FuzzCheck(brush == (bytes.size() == BRUSH_TABLE_BYTES));
  testsupport::FuzzCheck(!brush || std::memcmp(gBrushTable, bytes.data(), bytes.size()) == 0);

  // The same bytes as a member; one larger than the hill table by more than
  // the moved sizes reach (the brush table's) is refused like any other size
  // and is not written again.
  if (bytes.size() > HILL_BRUSH_TABLE_BYTES + 128) return 0;
  std::memset(gHillBrushTable, 0x5A, HILL_BRUSH_TABLE_BYTES);
  std::remove((testsupport::FuzzFolder() / "fuzz.map").c_str());
  const uint8_t method = (data[0] & 1) ? 2 : 0;
  if (!ArchiveAddEntry("fuzz.map", "HILL_BRUSH", bytes.data(), static_cast<uint32_t>(bytes.size()), 20, method))
    return 0;
  const bool read = ReadHillBrushTable("fuzz.map", 0);
  testsupport::FuzzCheck(read == (bytes.size() == HILL_BRUSH_TABLE_BYTES));
  if (read) testsupport::FuzzCheck(std::memcmp(gHillBrushTable, bytes.data(), bytes.size()) == 0);
  else testsupport::FuzzCheck(gHillBrushTable[0] == 0x5A && gHillBrushTable[HILL_BRUSH_TABLE_BYTES - 1] == 0x5A);
  return 0;
}
