/*
 * Turns one source file into one archive member by one of three routes: copied in chunks,
 * DBC-coded block by block, or handed whole to the writer for zlib. Each route opens and sizes the
 * source first, then begins a slot, writes the data and calls EndEntry last. A failure on the way
 * returns false without reaching EndEntry.
 */
#include "tools/qvz/core/archive_pack.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/fs/file.h"
#include "tools/qvz/core/archive_entry_name.h"
#include "tools/qvz/core/dbc_coder.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Opens the source and learns its size; a closed file when it cannot be
// opened or is too large for a member.
plat::fs::File OpenSource(std::string_view sourcePath, uint32_t* size) {
  plat::fs::File source = plat::fs::OpenRead(GameFolder(), sourcePath);
  if (!source) return source;
  const long long length = source.Size();
  // The size must fit 32 bits, so 4294967295 bytes pass and one more is refused; this also keeps
  // the cast below lossless.
  if (length < 0 || length > static_cast<long long>(UINT32_MAX)) return {};
  *size = static_cast<uint32_t>(length);
  return source;
}

bool Begin(ArchiveWriter& writer, std::string_view archivePath, std::string_view sourcePath, uint32_t capacity,
           uint8_t method) {
  return writer.BeginEntry(archivePath, ArchiveEntryName(sourcePath), capacity, method);
}

}  // namespace

bool ArchiveAddCopy(std::string_view archivePath, std::string_view sourcePath, uint32_t capacity) {
  uint32_t size = 0;
  plat::fs::File source = OpenSource(sourcePath, &size);
  if (!source) return false;
  ArchiveWriter writer;
  if (!Begin(writer, archivePath, sourcePath, capacity, ARCHIVE_STORED)) return false;
  // An empty source gives an empty buffer and skips the loop, yet still ends as a member of zero
  // bytes.
  std::vector<uint8_t> chunk(std::min<uint32_t>(size, ARCHIVE_COPY_CHUNK));
  for (uint32_t left = size; left > 0;) {
    const uint32_t n = std::min(left, ARCHIVE_COPY_CHUNK);
    if (!source.ReadExact(chunk.data(), n) || !writer.WriteEntryData(chunk.data(), n)) return false;
    left -= n;
  }
  return writer.EndEntry();
}

bool ArchiveAddDbc(std::string_view archivePath, std::string_view sourcePath, uint32_t capacity) {
  uint32_t size = 0;
  plat::fs::File source = OpenSource(sourcePath, &size);
  if (!source) return false;
  ArchiveWriter writer;
  // The slot starts as stored because the writer receives bytes that are already coded;
  // SetEntryContent enters the DBC method after the last of them.
  if (!Begin(writer, archivePath, sourcePath, capacity, ARCHIVE_STORED)) return false;

  auto coder = std::make_unique<DbcCoder>();
  coder->Begin();
  const DbcCoder::Sink sink = [&writer](const uint8_t* bytes, size_t count) {
    return writer.WriteStoredData(bytes, static_cast<uint32_t>(count));
  };
  uint8_t block[kDbcBlockSize];
  for (uint32_t left = size; left > 0;) {
    // Matches stop at a block's end, so the split shapes the coded stream: 10000 bytes go in as
    // 4096, 4096 and 1808.
    const uint32_t n = std::min<uint32_t>(left, kDbcBlockSize);
    if (!source.ReadExact(block, n) || !coder->CodeBlock({block, n}, sink)) return false;
    left -= n;
  }
  if (!coder->Finish(sink)) return false;
  // Finish has to come first, as it writes the padded last byte. The size and checksum given here
  // are those of the source bytes, not the coded ones.
  writer.SetEntryContent(size, coder->Checksum(), ARCHIVE_DBC);
  return writer.EndEntry();
}

bool ArchiveAddZip(std::string_view archivePath, std::string_view sourcePath, uint32_t capacity) {
  uint32_t size = 0;
  plat::fs::File source = OpenSource(sourcePath, &size);
  if (!source) return false;
  // The whole file in memory, compressed in one call: the reader inflates a
  // member as one stream.
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size ? size : 1]);
  // Memory shortage or a short read ends the add here, before the archive is opened.
  if (!bytes || !source.ReadExact(bytes.get(), size)) return false;
  ArchiveWriter writer;
  return Begin(writer, archivePath, sourcePath, capacity, ARCHIVE_ZLIB) &&
         writer.WriteEntryData(bytes.get(), size) && writer.EndEntry();
}
