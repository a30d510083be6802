// Brush-table members as a map file could carry them: any bytes, stored in an
// archive member and read back with the hill table's reader, and offered to
// both in-memory checks. Only a member of exactly a table's size may change
// that table, and then to exactly its bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/terrain_edit/brush_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScopedGameFolder folder(testsupport::FuzzFolder());
  std::memset(gHillBrushTable, 0x5A, HILL_BRUSH_TABLE_BYTES);
  std::memset(gBrushTable, 0x5A, 64);
  const std::vector<uint8_t> bytes(data, data + size);
  const bool hill = HillBrushTableAccept(bytes);
  testsupport::FuzzCheck(hill == (size == HILL_BRUSH_TABLE_BYTES));
  testsupport::FuzzCheck(!BrushTableAccept(bytes) || size == BRUSH_TABLE_BYTES);

  // The same bytes as a member (the first byte chooses stored or zlib).
  std::memset(gHillBrushTable, 0x5A, HILL_BRUSH_TABLE_BYTES);
  std::remove((testsupport::FuzzFolder() / "fuzz.map").c_str());
  const uint8_t method = size > 0 && (data[0] & 1) ? 2 : 0;
  if (!ArchiveAddEntry("fuzz.map", "HILL_BRUSH", bytes.data(), static_cast<uint32_t>(size), 20, method)) return 0;
  const bool read = ReadHillBrushTable("fuzz.map", 0);
  testsupport::FuzzCheck(read == (size == HILL_BRUSH_TABLE_BYTES));
  if (read) testsupport::FuzzCheck(std::memcmp(gHillBrushTable, data, size) == 0);
  else testsupport::FuzzCheck(gHillBrushTable[0] == 0x5A && gHillBrushTable[HILL_BRUSH_TABLE_BYTES - 1] == 0x5A);
  return 0;
}
