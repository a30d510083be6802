/*
 * Moves the editor's two brush tables between memory and archive members. Both tables share the
 * same two helpers: Read fetches a member into a temporary buffer and passes it to Accept, which
 * is the one place where a table is overwritten. The public functions only choose the table and
 * the member name.
 */
#include "world/terrain_edit/brush_tables.h"

#include <cstring>
#include <memory>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"

uint8_t gBrushTable[BRUSH_TABLE_BYTES];
uint8_t gHillBrushTable[HILL_BRUSH_TABLE_BYTES];

namespace {

bool Accept(std::span<const uint8_t> bytes, std::span<uint8_t> table) {
  // The sizes must match exactly before anything is copied; a shorter or longer input leaves the
  // table alone.
  if (bytes.size() != table.size()) return false;
  std::memcpy(table.data(), bytes.data(), table.size());
  return true;
}

// The member is read into a buffer first, so a failed read leaves the table
// as it was.
bool Read(std::string_view path, uint32_t member, std::span<uint8_t> table) {
  // Checking the size first means the buffer is always allocated at the table's own size, whatever
  // the archive holds.
  if (ArchiveEntrySize(path, member) != static_cast<int64_t>(table.size())) return false;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[table.size()]);
  // The nothrow allocation gives null when memory runs out, which is reported as an ordinary false
  // instead of an exception.
  if (!bytes || !ArchiveReadEntry(path, member, bytes.get())) return false;
  return Accept({bytes.get(), table.size()}, table);
}

}  // namespace

bool WriteBrushTable(std::string_view archivePath) {
  return ArchiveAddEntry(archivePath, BRUSH_MEMBER_NAME, gBrushTable, BRUSH_TABLE_BYTES, BRUSH_MEMBER_GROWTH,
                         BRUSH_MEMBER_METHOD);
}

bool WriteHillBrushTable(std::string_view archivePath) {
  return ArchiveAddEntry(archivePath, HILL_BRUSH_MEMBER_NAME, gHillBrushTable, HILL_BRUSH_TABLE_BYTES,
                         BRUSH_MEMBER_GROWTH, BRUSH_MEMBER_METHOD);
}

bool ReadBrushTable(std::string_view archivePath, uint32_t member) { return Read(archivePath, member, gBrushTable); }

bool ReadHillBrushTable(std::string_view archivePath, uint32_t member) {
  return Read(archivePath, member, gHillBrushTable);
}

bool BrushTableAccept(std::span<const uint8_t> bytes) { return Accept(bytes, gBrushTable); }
bool HillBrushTableAccept(std::span<const uint8_t> bytes) { return Accept(bytes, gHillBrushTable); }
