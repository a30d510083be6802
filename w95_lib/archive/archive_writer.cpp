/*
 * Adds members to packed archives, one at a time, so that a member counts only once it is
 * complete. BeginEntry opens the archive and picks the next slot, the write calls append bytes at
 * the end of the file, and EndEntry writes the slot and then the header that counts it. When the
 * directory is full, the work goes to a larger copy in a temp file, which EndEntry renames over
 * the archive. A failed step ends in Abandon, which undoes the member, and so does a Close before
 * EndEntry. The functions at the end run this sequence on one shared writer.
 */
#include "w95_lib/archive/archive_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"

// Shared by the function form, so only one member can be in progress there; beginning another
// drops an unfinished one.
ArchiveWriter gArchiveWriter;

namespace {

// Slots added when ArchiveAddFile or ArchiveAddFromArchive meets a full directory: 20 slots, 640
// bytes.
constexpr uint32_t kAddGrowthStep = 20;

// Copies `count` bytes at `offset` of `from` to the current position of `to`,
// one chunk at a time; each chunk is read whole and written whole.
bool CopyRange(const plat::fs::File& from, long long offset, plat::fs::File& to, long long count,
               std::vector<uint8_t>& buffer) {
  // `buffer` must not be empty, or n would stay 0 and the loop would never end.
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long long>(count, static_cast<long long>(buffer.size())));
    if (from.ReadAt(offset, buffer.data(), n) != static_cast<long long>(n)) return false;
    if (!to.WriteAll(buffer.data(), n)) return false;
    offset += static_cast<long long>(n);
    count -= static_cast<long long>(n);
  }
  return true;
}

bool WriteZeros(plat::fs::File& to, long long count, std::vector<uint8_t>& buffer) {
  std::fill(buffer.begin(), buffer.end(), 0);
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long long>(count, static_cast<long long>(buffer.size())));
    if (!to.WriteAll(buffer.data(), n)) return false;
    count -= static_cast<long long>(n);
  }
  return true;
}

// Seeks first, since appends, slot writes and header writes move between distant places in the
// same file.
bool WriteAt(plat::fs::File& file, long long offset, const void* bytes, size_t count) {
  return file.Seek(offset) && file.WriteAll(bytes, count);
}

}  // namespace

// The open and header checks come before any state is marked open, so a failure there leaves the
// existing archive as it was and nothing to undo.
bool ArchiveWriter::BeginEntry(std::string_view archivePath, std::string_view name, uint32_t growthStep,
                               uint8_t method, plat::fs::Origin origin) {
  // Must run before the next three fields change: dropping an unfinished staged member removes its
  // temp file by the old base, name and origin.
  Close();
  base_ = GameFolder();
  origin_ = origin;
  path_.assign(archivePath);

  // A missing or empty file starts a new archive: no slots yet, so the
  // reservation below grows it by the growth step.
  ArchiveHeader header = ArchiveNewHeader();
  long long size = 0;
  plat::fs::File archive = plat::fs::OpenReadWrite(base_, path_, origin_);
  if (archive) {
    size = archive.Size();
    if (size < 0) return false;
    if (size > 0) {
      uint8_t bytes[ARCHIVE_HEADER_SIZE];
      if (archive.ReadAt(0, bytes, sizeof bytes) != static_cast<long long>(sizeof bytes)) return false;
      header = plat::LoadRecordAt<ArchiveHeader>(bytes);
      if (!ArchiveHeaderValid(header, size)) return false;
    }
  } else if (errno != ENOENT) {
    // Only a missing file may start a new archive. After any other error the archive may well
    // exist, and treating it as new would end in a rename over it.
    return false;
  }

  header_ = header;
  // A new archive has 0 used of 0 slots, so it takes this path too. With a growth step of 20 it
  // gets a data start of 672, and its first member has offset 0.
  if (header.usedCount == header.capacity) {
    if (!StageGrownArchive(size > 0 ? &archive : nullptr, size, growthStep)) return false;
  } else {
    file_ = std::move(archive);
    end_ = size;
  }
  // After growing, the old archive is still open here. It is closed because Windows can refuse to
  // rename over an open file.
  archive.Close();

  // These fields are set before the offset check because Abandon needs them to know what to undo.
  open_ = true;
  inEntry_ = true;
  slot_ = header_.usedCount;
  entryStart_ = end_;
  entry_ = ArchiveEntry{};
  ArchiveSetEntryName(entry_, name);
  const long long offset = end_ - header_.dataStart;
  if (offset > static_cast<long long>(UINT32_MAX)) return Abandon();
  entry_.offset = static_cast<uint32_t>(offset);
  // Any method other than ARCHIVE_ZLIB becomes stored, so bytes passed with ARCHIVE_DBC are kept
  // as they are.
  entry_.method = method == ARCHIVE_ZLIB ? ARCHIVE_ZLIB : ARCHIVE_STORED;
  return true;
}

// Writes a copy of the archive with `growthStep` more empty slots to a temp file beside it and
// makes that the working file. The original is only read, so a failure or a later Abandon costs
// nothing but the temp file.
bool ArchiveWriter::StageGrownArchive(const plat::fs::File* archive, long long size, uint32_t growthStep) {
  const ArchiveHeader old = header_;
  const uint64_t capacity = uint64_t{old.capacity} + growthStep;
  const uint64_t dataStart = ARCHIVE_HEADER_SIZE + capacity * ARCHIVE_ENTRY_SIZE;
  // A step of 0 would leave no free slot. The limit on the data start also keeps the capacity
  // within 32 bits.
  if (growthStep == 0 || dataStart > UINT32_MAX) return false;

  std::optional<plat::fs::TempFile> temp = plat::fs::CreateTempBeside(base_, path_, origin_);
  if (!temp) return false;

  ArchiveHeader grown = old;
  grown.capacity = static_cast<uint32_t>(capacity);
  grown.dataStart = static_cast<uint32_t>(dataStart);
  const long long dataBytes = archive ? size - old.dataStart : 0;
  // One chunk at most, and no larger than the largest range copied or
  // cleared: a small archive grows without a megabyte to clear.
  const long long directoryBytes = archive ? static_cast<long long>(old.capacity) * ARCHIVE_ENTRY_SIZE : 0;
  const long long zeroBytes = static_cast<long long>(growthStep) * ARCHIVE_ENTRY_SIZE;
  // Growing 20 slots by 20 with 5000 data bytes compares 640, 640 and 5000 and takes a 5000-byte
  // buffer. The step is not 0, so the buffer is never empty.
  std::vector<uint8_t> buffer(static_cast<size_t>(
      std::min<long long>(std::max({directoryBytes, zeroBytes, dataBytes}), ARCHIVE_COPY_CHUNK)));
  bool written = temp->file.WriteAll(plat::RecordBytes(grown));
  if (archive) {
    // The old directory unchanged, then the new empty slots, then the whole
    // data region: offsets count from the data start and need no change.
    written = written && CopyRange(*archive, ARCHIVE_HEADER_SIZE, temp->file,
                                   static_cast<long long>(old.capacity) * ARCHIVE_ENTRY_SIZE, buffer);
  }
  written = written && WriteZeros(temp->file, static_cast<long long>(growthStep) * ARCHIVE_ENTRY_SIZE, buffer);
  if (archive) written = written && CopyRange(*archive, old.dataStart, temp->file, dataBytes, buffer);
  if (!written) {
    temp->file.Close();
    plat::fs::Remove(base_, temp->name, origin_);
    return false;
  }

  file_ = std::move(temp->file);
  staged_ = true;
  stagedName_ = std::move(temp->name);
  // From here on header_ describes the temp file, not the archive still under the real name.
  header_ = grown;
  end_ = static_cast<long long>(dataStart) + dataBytes;
  return true;
}

// On failure the whole member is already abandoned, so callers just return false.
bool ArchiveWriter::Append(const void* data, size_t count) {
  if (!WriteAt(file_, end_, data, count)) return Abandon();
  end_ += static_cast<long long>(count);
  return true;
}

// deflateEnd frees what zlib allocated inside the stream, but not the z_stream itself.
void ArchiveWriter::DeflateEnd::operator()(z_stream_s* stream) const {
  deflateEnd(stream);
  delete stream;
}

// Packs `data` into one complete zlib stream. The result may lie in `large`, so the caller must
// keep that alive until the bytes are written.
const uint8_t* ArchiveWriter::Compress(const void* data, uint32_t count, size_t* packed,
                                       std::unique_ptr<uint8_t[]>& large) {
  if (!deflater_) {
    // Held by a plain pointer until deflateInit succeeds, so that deflateEnd does not run on a
    // stream that was never set up.
    auto stream = std::unique_ptr<z_stream_s>(new (std::nothrow) z_stream_s{});
    // compress's own settings: the default level, window and memory level.
    if (!stream || deflateInit(stream.get(), Z_DEFAULT_COMPRESSION) != Z_OK) return nullptr;
    deflater_.reset(stream.release());
  } else if (deflateReset(deflater_.get()) != Z_OK) {
    return nullptr;
  }
  // With room for the bound, a single Z_FINISH call completes the stream, so any result but
  // Z_STREAM_END is a failure.
  const uLong bound = deflateBound(deflater_.get(), count);
  uint8_t* out = packed_.Room(bound, large);
  if (!out || bound > UINT32_MAX) return nullptr;
  z_stream_s& z = *deflater_;
  z.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  z.avail_in = count;
  z.next_out = out;
  z.avail_out = static_cast<uInt>(bound);
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) return nullptr;
  *packed = z.total_out;
  return out;
}

// In a zlib member each call writes a stream of its own. The reader expects one stream per member,
// so such a member must be passed in a single call; stored members may come in pieces.
bool ArchiveWriter::WriteEntryData(const void* data, uint32_t count) {
  if (!open_ || !inEntry_) return false;
  if (count > UINT32_MAX - entry_.unpackedSize) return Abandon();

  if (entry_.method == ARCHIVE_ZLIB) {
    size_t packed = 0;
    std::unique_ptr<uint8_t[]> large;
    const uint8_t* stream = Compress(data, count, &packed, large);
    if (!stream) return Abandon();
    if (packed > UINT32_MAX - entry_.storedSize) return Abandon();
    if (!Append(stream, packed)) return false;
    entry_.storedSize += static_cast<uint32_t>(packed);
  } else {
    if (count > UINT32_MAX - entry_.storedSize) return Abandon();
    if (!Append(data, count)) return false;
    entry_.storedSize += count;
  }
  // The size and checksum cover the unpacked bytes, whichever way they were stored.
  entry_.unpackedSize += count;
  entry_.checksum = ArchiveChecksum(data, count, entry_.checksum);
  return true;
}

// Appends bytes that are already encoded. Only the stored size grows, so SetEntryContent must
// supply the unpacked size, checksum and method before EndEntry.
bool ArchiveWriter::WriteStoredData(const void* data, uint32_t count) {
  if (!open_ || !inEntry_) return false;
  if (count > UINT32_MAX - entry_.storedSize) return Abandon();
  if (!Append(data, count)) return false;
  entry_.storedSize += count;
  return true;
}

void ArchiveWriter::SetEntryContent(uint32_t unpackedSize, uint16_t checksum, uint8_t method) {
  entry_.unpackedSize = unpackedSize;
  entry_.checksum = checksum;
  entry_.method = method;
}

bool ArchiveWriter::EndEntry() {
  if (!open_ || !inEntry_) return false;
  // Changes a copy: header_ must keep the old count until every write has succeeded, because
  // Abandon writes it back.
  ArchiveHeader next = header_;
  ++next.usedCount;
  // The slot first: it lies beyond the used count until the header that
  // counts it is written, so the header write is what enters the member.
  const long long slotAt = ARCHIVE_HEADER_SIZE + static_cast<long long>(slot_) * ARCHIVE_ENTRY_SIZE;
  if (!WriteAt(file_, slotAt, &entry_, sizeof entry_)) return Abandon();
  if (!WriteAt(file_, 0, &next, sizeof next)) return Abandon();
  if (staged_) {
    // Synced before the rename, so that the archive's name does not come to point at contents
    // still waiting to reach the disk.
    if (!file_.Sync() || !plat::fs::Rename(base_, stagedName_, path_, origin_)) return Abandon();
    // The temp file is now the archive itself, so it must no longer be removed as a staged one.
    staged_ = false;
    stagedName_.clear();
  }
  header_ = next;
  inEntry_ = false;
  return true;
}

// Undoes the member in progress and closes the writer. It always returns false, so a failing step
// can end with it, and a second call does nothing.
bool ArchiveWriter::Abandon() {
  if (!open_) return false;
  if (inEntry_ && staged_) {
    file_.Close();
    // The real archive was not touched, so removing the temp file is the whole undo.
    plat::fs::Remove(base_, stagedName_, origin_);
  } else if (inEntry_) {
    // Put back what EndEntry may have begun to write, then cut off the
    // member's bytes. header_ is still the header as it was on disk.
    const ArchiveEntry empty{};
    const long long slotAt = ARCHIVE_HEADER_SIZE + static_cast<long long>(slot_) * ARCHIVE_ENTRY_SIZE;
    WriteAt(file_, 0, &header_, sizeof header_);
    WriteAt(file_, slotAt, &empty, sizeof empty);
    // The member was appended at entryStart_, so cutting there restores the former length.
    file_.Truncate(entryStart_);
  }
  file_.Close();
  open_ = false;
  inEntry_ = false;
  staged_ = false;
  stagedName_.clear();
  return false;
}

void ArchiveWriter::Close() {
  // An open member is dropped, not finished; only EndEntry keeps it.
  if (inEntry_) {
    Abandon();
    return;
  }
  file_.Close();
  open_ = false;
}

bool ArchiveBeginEntry(std::string_view archivePath, std::string_view name, uint32_t growthStep, uint8_t method,
                       plat::fs::Origin origin) {
  return gArchiveWriter.BeginEntry(archivePath, name, growthStep, method, origin);
}
bool ArchiveWriteEntryData(const void* data, uint32_t count) { return gArchiveWriter.WriteEntryData(data, count); }
bool ArchiveEndEntry() { return gArchiveWriter.EndEntry(); }
void ArchiveWriterClose() { gArchiveWriter.Close(); }

bool ArchiveAddEntry(std::string_view archivePath, std::string_view name, const void* data, uint32_t count,
                     uint32_t growthStep, uint8_t method, plat::fs::Origin origin) {
  const bool added = gArchiveWriter.BeginEntry(archivePath, name, growthStep, method, origin) &&
                     gArchiveWriter.WriteEntryData(data, count) && gArchiveWriter.EndEntry();
  // Also cleans up after a failed step, and has nothing to undo once EndEntry has succeeded.
  gArchiveWriter.Close();
  return added;
}

bool ArchiveAddFile(std::string_view archivePath, std::string_view filePath, uint8_t method, plat::fs::Origin origin) {
  if (method > ARCHIVE_ZLIB) return false;
  plat::fs::File source = plat::fs::OpenRead(GameFolder(), filePath, origin);
  if (!source) return false;
  const long long size = source.Size();
  if (size < 0 || size > static_cast<long long>(UINT32_MAX)) return false;
  // The member is named after the path as given, folders included, cut to 12 bytes:
  // "maps/desert.map" becomes "maps/desert.".
  if (!gArchiveWriter.BeginEntry(archivePath, filePath, kAddGrowthStep, method, origin)) return false;

  bool written = true;
  if (method == ARCHIVE_ZLIB) {
    // Read whole, because the member must be one stream and so one write. An empty file is still
    // written, as a valid stream that holds nothing.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size ? size : 1]);
    written = bytes && source.ReadExact(bytes.get(), static_cast<size_t>(size)) &&
              gArchiveWriter.WriteEntryData(bytes.get(), static_cast<uint32_t>(size));
  } else {
    std::vector<uint8_t> chunk(ARCHIVE_COPY_CHUNK);
    // A file of 2500000 bytes goes in as 1048576, 1048576 and 402848. An empty file skips the loop
    // and leaves both sizes 0.
    for (long long left = size; written && left > 0;) {
      const uint32_t n = static_cast<uint32_t>(std::min<long long>(left, ARCHIVE_COPY_CHUNK));
      written = source.ReadExact(chunk.data(), n) && gArchiveWriter.WriteEntryData(chunk.data(), n);
      left -= n;
    }
  }
  const bool added = written && gArchiveWriter.EndEntry();
  gArchiveWriter.Close();
  return added;
}

bool ArchiveAddFromArchive(std::string_view archivePath, std::string_view sourceArchive, uint32_t sourceIndex,
                           uint8_t method, plat::fs::Origin origin) {
  if (method != ARCHIVE_STORED && method != ARCHIVE_ZLIB) return false;
  // Uses the shared reader, so a member that a caller had open there is closed.
  if (!ArchiveLoadEntry(sourceArchive, sourceIndex, origin)) return false;
  // A copy, since the reader's own entry changes when the slot is opened again below.
  const ArchiveEntry source = gArchiveReader.Entry();
  if (source.method == ARCHIVE_DBC ||
      !gArchiveWriter.BeginEntry(archivePath, sourceArchive, kAddGrowthStep, method, origin)) {
    ArchiveClose();
    return false;
  }

  bool written = true;
  if (method == ARCHIVE_ZLIB && source.method == ARCHIVE_ZLIB) {
    // The stream is copied as it is, and with it the source slot's sizes and
    // checksum as the source archive records them. Loading made the unpacked
    // size what the stream inflated to, so the slot is opened again.
    written = ArchiveOpenEntry(sourceArchive, sourceIndex, origin);
    // If the reopening failed, `written` is false: the loop is skipped and the Close at the end
    // drops the member.
    const ArchiveEntry slot = gArchiveReader.Entry();
    const plat::fs::File& file = gArchiveReader.ArchiveFile();
    std::vector<uint8_t> chunk(ARCHIVE_COPY_CHUNK);
    long long at = gArchiveReader.MemberFileOffset();
    for (uint32_t left = slot.storedSize; written && left > 0;) {
      const uint32_t n = std::min(left, ARCHIVE_COPY_CHUNK);
      written = file.ReadAt(at, chunk.data(), n) == n && gArchiveWriter.WriteStoredData(chunk.data(), n);
      at += n;
      left -= n;
    }
    gArchiveWriter.SetEntryContent(slot.unpackedSize, slot.checksum, ARCHIVE_ZLIB);
  } else if (method == ARCHIVE_ZLIB) {
    // A stored source, compressed in one write.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[source.unpackedSize ? source.unpackedSize : 1]);
    written = bytes && ArchiveRead(bytes.get(), source.unpackedSize) &&
              gArchiveWriter.WriteEntryData(bytes.get(), source.unpackedSize);
  } else {
    // Stored: the decoded bytes in chunks.
    std::vector<uint8_t> chunk(ARCHIVE_COPY_CHUNK);
    // For a zlib source this is the length the stream really inflated to, so the reads end exactly
    // at the member's end.
    for (uint32_t left = source.unpackedSize; written && left > 0;) {
      const uint32_t n = std::min(left, ARCHIVE_COPY_CHUNK);
      written = ArchiveRead(chunk.data(), n) && gArchiveWriter.WriteEntryData(chunk.data(), n);
      left -= n;
    }
  }
  // The source is released before EndEntry, whose rename may replace that very file when both
  // paths name the same archive.
  ArchiveClose();
  const bool added = written && gArchiveWriter.EndEntry();
  gArchiveWriter.Close();
  return added;
}
