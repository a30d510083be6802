#include "w95_lib/archive/archive_reader.h"

#include <libdeflate.h>

#include <cstring>

#include "platform/fs/file_ops.h"
#include "platform/fs/read_buffer.h"
#include "w95_lib/services/game_folder.h"

ArchiveReader gArchiveReader;

bool ArchiveReader::Fail() {
  Close();
  return false;
}

void ArchiveReader::Close() {
  if (!open_) return;
  file_.Close();
  unpacked_.reset();
  position_ = 0;
  open_ = false;
}

bool ArchiveReader::OpenEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin) {
  // Named first, so that a failure of any later step still names this member.
  path_.assign(archivePath);
  index_ = index;
  Close();

  file_ = plat::fs::OpenRead(GameFolder(), path_, origin);
  if (!file_) return false;
  open_ = true;

  fileSize_ = file_.Size();
  uint8_t bytes[ARCHIVE_HEADER_SIZE];
  if (file_.ReadAt(0, bytes, sizeof bytes) != static_cast<long long>(sizeof bytes)) return Fail();
  header_ = plat::LoadRecordAt<ArchiveHeader>(bytes);
  if (!ArchiveHeaderValid(header_, fileSize_)) return Fail();
  return SelectEntry(index);
}

bool ArchiveReader::SelectEntry(uint32_t index) {
  if (!open_) return false;
  index_ = index;
  unpacked_.reset();
  if (index >= header_.usedCount) return Fail();
  uint8_t bytes[ARCHIVE_ENTRY_SIZE];
  const long long slot = ARCHIVE_HEADER_SIZE + static_cast<long long>(index) * ARCHIVE_ENTRY_SIZE;
  if (file_.ReadAt(slot, bytes, sizeof bytes) != static_cast<long long>(sizeof bytes)) return Fail();
  entry_ = plat::LoadRecordAt<ArchiveEntry>(bytes);
  if (!ArchiveEntryValid(entry_, header_, fileSize_)) return Fail();
  position_ = 0;
  return true;
}

bool ArchiveReader::ReadSelected(void* destination) {
  if (!open_) return false;
  // A zlib member is inflated straight into the caller's memory rather than
  // inflated and then copied.
  if (entry_.method != ARCHIVE_ZLIB) return Read(destination, entry_.unpackedSize);
  uint32_t produced = 0;
  if (!Inflate(static_cast<uint8_t*>(destination), &produced)) return Fail();
  entry_.unpackedSize = produced;
  return true;
}

namespace {

// Kept from one member to the next on each thread that inflates: the decoder,
// and room for a member's stored bytes up to 4 MiB (larger ones get their
// own). A map load reads a dozen members of up to a megabyte; fresh memory
// for each cost as much as decoding them.
struct InflateScratch {
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decoder{
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
  plat::fs::KeptBuffer stored{size_t{4} << 20};
};
thread_local InflateScratch tScratch;

}  // namespace

bool ArchiveReader::Inflate(uint8_t* out, uint32_t* produced) {
  std::unique_ptr<uint8_t[]> large;
  uint8_t* stored = tScratch.stored.Room(entry_.storedSize, large);
  if (!stored) return false;
  if (file_.ReadAt(MemberFileOffset(), stored, entry_.storedSize) != entry_.storedSize) return false;
  // libdeflate decodes the zlib streams that zlib's compress writes, checks
  // their header and Adler-32 sum as zlib does, and is several times faster.
  // A stream that would inflate to more than the slot says fails; a whole
  // stream that inflates to less gives the bytes it holds.
  if (!tScratch.decoder) return false;
  size_t length = 0;
  if (libdeflate_zlib_decompress(tScratch.decoder.get(), stored, entry_.storedSize, out, entry_.unpackedSize, &length) !=
      LIBDEFLATE_SUCCESS) {
    return false;
  }
  *produced = static_cast<uint32_t>(length);
  return true;
}

bool ArchiveReader::LoadEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin) {
  if (!OpenEntry(archivePath, index, origin)) return false;
  if (entry_.method != ARCHIVE_ZLIB) return true;

  unpacked_ = plat::fs::AllocateReadBuffer(entry_.unpackedSize);
  uint32_t produced = 0;
  if (!unpacked_ || !Inflate(unpacked_.get(), &produced)) return Fail();
  // A stream that inflates to less than the slot says makes the member that long.
  entry_.unpackedSize = produced;
  position_ = 0;
  return true;
}

bool ArchiveReader::Read(void* destination, uint32_t count) {
  if (!open_) return false;
  switch (entry_.method) {
    case ARCHIVE_STORED: {
      if (uint64_t{position_} + count > entry_.unpackedSize) return Fail();
      if (file_.ReadAt(MemberFileOffset() + position_, destination, count) != count) return Fail();
      position_ += count;
      return true;
    }
    case ARCHIVE_ZLIB: {
      if (!unpacked_) return false;
      if (uint64_t{position_} + count > entry_.unpackedSize) return Fail();
      if (count) std::memcpy(destination, unpacked_.get() + position_, count);
      position_ += count;
      return true;
    }
    default:
      // DBC members cannot be decoded here; the member stays open.
      return false;
  }
}

int64_t ArchiveReader::EntrySize(std::string_view archivePath, uint32_t index, plat::fs::Origin origin) {
  uint32_t stored = 0, unpacked = 0;
  if (!EntrySizes(archivePath, index, &stored, &unpacked, origin)) return -1;
  return unpacked;
}

bool ArchiveReader::EntrySizes(std::string_view archivePath, uint32_t index, uint32_t* storedSize,
                               uint32_t* unpackedSize, plat::fs::Origin origin) {
  const bool opened = OpenEntry(archivePath, index, origin);
  Close();
  if (!opened) return false;
  *storedSize = entry_.storedSize;
  *unpackedSize = entry_.unpackedSize;
  return true;
}

bool ArchiveReader::ReadEntry(std::string_view archivePath, uint32_t index, void* destination, plat::fs::Origin origin) {
  const bool read = OpenEntry(archivePath, index, origin) && ReadSelected(destination);
  Close();
  return read;
}

std::unique_ptr<uint8_t[]> ArchiveReader::LoadEntryAlloc(std::string_view archivePath, uint32_t index,
                                                         uint32_t extra, plat::fs::Origin origin) {
  if (!OpenEntry(archivePath, index, origin)) return nullptr;
  if (entry_.method == ARCHIVE_DBC) {  // cannot be decoded: nothing to allocate for
    Close();
    return nullptr;
  }
  // The member goes straight into the caller's memory: a zlib member is
  // inflated there rather than inflated and then copied.
  std::unique_ptr<uint8_t[]> memory = plat::fs::AllocateReadBuffer(size_t{entry_.unpackedSize} + extra);
  bool loaded = false;
  if (memory && entry_.method == ARCHIVE_ZLIB) {
    uint32_t produced = 0;
    loaded = Inflate(memory.get(), &produced);
    if (loaded) entry_.unpackedSize = produced;
  } else if (memory) {
    loaded = Read(memory.get(), entry_.unpackedSize);
  }
  Close();
  if (!loaded) return nullptr;
  std::memset(memory.get() + entry_.unpackedSize, 0, extra);
  return memory;
}

bool ArchiveOpenEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin) {
  return gArchiveReader.OpenEntry(archivePath, index, origin);
}
bool ArchiveLoadEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin) {
  return gArchiveReader.LoadEntry(archivePath, index, origin);
}
bool ArchiveRead(void* destination, uint32_t count) { return gArchiveReader.Read(destination, count); }
void ArchiveClose() { gArchiveReader.Close(); }
int64_t ArchiveEntrySize(std::string_view archivePath, uint32_t index, plat::fs::Origin origin) {
  return gArchiveReader.EntrySize(archivePath, index, origin);
}
bool ArchiveEntrySizes(std::string_view archivePath, uint32_t index, uint32_t* storedSize, uint32_t* unpackedSize,
                       plat::fs::Origin origin) {
  return gArchiveReader.EntrySizes(archivePath, index, storedSize, unpackedSize, origin);
}
bool ArchiveReadEntry(std::string_view archivePath, uint32_t index, void* destination, plat::fs::Origin origin) {
  return gArchiveReader.ReadEntry(archivePath, index, destination, origin);
}
std::unique_ptr<uint8_t[]> ArchiveLoadEntryAlloc(std::string_view archivePath, uint32_t index, uint32_t extra,
                                                 plat::fs::Origin origin) {
  return gArchiveReader.LoadEntryAlloc(archivePath, index, extra, origin);
}

bool ArchiveExtractEntry(std::string_view archivePath, uint32_t index, std::string_view outputPath,
                         plat::fs::Origin origin) {
  std::unique_ptr<uint8_t[]> bytes = gArchiveReader.LoadEntryAlloc(archivePath, index, 0, origin);
  if (!bytes) return false;
  const std::string_view content(reinterpret_cast<const char*>(bytes.get()), gArchiveReader.Entry().unpackedSize);
  return plat::fs::WriteWholeFile(GameFolder(), outputPath, content, origin);
}
