/*
 * Builds a sprite bundle in a temporary file and renames it over the target when it is complete.
 * Begin lays the file out in order: header, old slots, zeroed new slots, old data. Add then puts a
 * sprite's data at the end and fills the next free slot, and Commit rewrites the header with the
 * final count. `header_.count` and `end_` carry the state between these calls, naming the next
 * slot and the next data position. Begin has to succeed before Add or Commit can do anything, and
 * write failures go through Fail, which abandons the pack.
 */
#include "tools/qvz/core/sprite_bundle_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "platform/fs/file_ops.h"
#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/sprite_header.h"

namespace {

// Writes in blocks of up to 2048 bytes: 100 slots are 3200 bytes, written as 2048 and 1152. A
// count of zero writes nothing and succeeds.
bool WriteZeros(plat::fs::File& file, long long count) {
  static const uint8_t zeros[SPRITE_BUNDLE_SLOT_SIZE * 64] = {};
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long long>(count, sizeof zeros));
    if (!file.WriteAll(zeros, n)) return false;
    count -= static_cast<long long>(n);
  }
  return true;
}

// Reads at an explicit offset but writes at the target's current position, so successive calls
// append. A short read counts as a failure.
bool CopyRange(const plat::fs::File& from, long long offset, plat::fs::File& to, long long count) {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[SPRITE_BUNDLE_COPY_CHUNK]);
  if (!buffer) return false;
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long long>(count, SPRITE_BUNDLE_COPY_CHUNK));
    if (from.ReadAt(offset, buffer.get(), n) != static_cast<long long>(n) || !to.WriteAll(buffer.get(), n)) {
      return false;
    }
    offset += static_cast<long long>(n);
    count -= static_cast<long long>(n);
  }
  return true;
}

}  // namespace

bool SpriteBundleWriter::Fail(std::string message, bool withErrno) {
  // Saved first, because closing and removing the temporary file can change errno.
  const int error = errno;
  Abandon();
  message_ = std::move(message);
  reason_ = withErrno && error != 0 ? std::strerror(error) : "";
  return false;
}

bool SpriteBundleWriter::Begin(std::string_view path, bool append, uint32_t rows) {
  Abandon();
  message_.clear();
  reason_.clear();
  target_.assign(path);
  const std::filesystem::path& base = GameFolder();

  // The bundle there, when sprites are to be appended to it.
  plat::fs::File old;
  long long oldSize = 0;
  if (append) {
    errno = 0;
    old = plat::fs::OpenRead(base, path);
    // A target that exists but cannot be opened must not pass for a missing one, or Commit would
    // replace it with a bundle lacking its sprites.
    if (!old && plat::fs::Exists(base, path)) return Fail(kBundleCreateFailedText);
    oldSize = old ? old.Size() : 0;
    if (oldSize < 0) return Fail(kBundleCreateFailedText);
  }
  SpriteBundleHeader oldHeader{};
  if (oldSize > 0) {
    uint8_t bytes[sizeof oldHeader];
    const bool read = old.ReadAt(0, bytes, sizeof bytes) == static_cast<long long>(sizeof bytes);
    if (read) oldHeader = plat::LoadRecordAt<SpriteBundleHeader>(bytes);
    // Computed in 64 bits: a capacity of 0x08000000 times 32 would wrap to 0 in 32 bits and could
    // match a false data start.
    const uint64_t dataStart = sizeof oldHeader + uint64_t{oldHeader.capacity} * SPRITE_BUNDLE_SLOT_SIZE;
    // These checks also guard the arithmetic below: count within capacity keeps `free` from
    // wrapping, and a data start within the file keeps the old data's length from going negative.
    if (!read || oldHeader.magic != SPRITE_BUNDLE_MAGIC || oldHeader.dataStart != dataStart ||
        oldHeader.count > oldHeader.capacity || dataStart > static_cast<uint64_t>(oldSize)) {
      return Fail(Printf("%s is not QVZ file...", target_.c_str()), false);
    }
  }

  // Room for every row: a new bundle has one slot per row; a full one grows
  // by what is missing.
  header_ = oldHeader;
  header_.magic = SPRITE_BUNDLE_MAGIC;
  // With capacity 10, count 8 and 5 rows, 2 slots are free and 3 are added, giving capacity 13 and
  // a data start of 32 + 13 x 32 = 448.
  const uint32_t free = oldHeader.capacity - oldHeader.count;
  const uint32_t added = free < rows ? rows - free : 0;
  header_.capacity = oldHeader.capacity + added;
  header_.dataStart = SPRITE_BUNDLE_SLOT_SIZE + header_.capacity * SPRITE_BUNDLE_SLOT_SIZE;

  errno = 0;
  std::optional<plat::fs::TempFile> temp = plat::fs::CreateTempBeside(base, path);
  if (!temp) return Fail(kBundleCreateFailedText);
  file_ = std::move(temp->file);
  tempName_ = std::move(temp->name);
  const long long oldSlots = static_cast<long long>(oldHeader.capacity) * SPRITE_BUNDLE_SLOT_SIZE;
  const long long oldData = oldSize > 0 ? oldSize - oldHeader.dataStart : 0;
  errno = 0;
  const bool staged = file_.WriteAll(&header_, sizeof header_) &&
                      (oldSlots == 0 || CopyRange(old, sizeof oldHeader, file_, oldSlots)) &&
                      WriteZeros(file_, static_cast<long long>(added) * SPRITE_BUNDLE_SLOT_SIZE) &&
                      (oldData == 0 || CopyRange(old, oldHeader.dataStart, file_, oldData));
  if (!staged) return Fail(kBundleCreateFailedText);
  end_ = header_.dataStart + oldData;
  return true;
}

SpriteBundleWriter::AddResult SpriteBundleWriter::Add(std::string_view spritePath) {
  if (!file_) return AddResult::kFailed;
  message_.clear();
  reason_.clear();
  errno = 0;
  plat::fs::File sprite = plat::fs::OpenRead(GameFolder(), spritePath);
  if (!sprite) {
    message_ = "Open Error !";
    reason_ = errno != 0 ? std::strerror(errno) : "cannot be opened";
    return AddResult::kSkipped;
  }
  // A sprite file is its header and then exactly its data size in bytes.
  uint8_t headerBytes[sizeof(SpriteHeader)];
  SpriteHeader header{};
  const bool haveHeader = sprite.ReadExact(headerBytes, sizeof headerBytes);
  if (haveHeader) header = plat::LoadRecordAt<SpriteHeader>(headerBytes);
  // Checked before the allocation, so a damaged size field cannot ask for more memory than the
  // file has bytes.
  if (!haveHeader || header.dataSize < 0 ||
      sprite.Size() < static_cast<long long>(sizeof headerBytes) + header.dataSize) {
    message_ = "Read Error !";
    reason_ = "shorter than its sprite header says";
    return AddResult::kSkipped;
  }
  const size_t dataSize = static_cast<size_t>(header.dataSize);
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[dataSize ? dataSize : 1]);
  if (!data) {
    message_ = kSpriteMemoryText;
    return AddResult::kStop;
  }
  if (!sprite.ReadExact(data.get(), dataSize)) {
    message_ = "Read Error !";
    reason_ = errno != 0 ? std::strerror(errno) : "cannot be read";
    return AddResult::kSkipped;
  }
  // A slot stores its offset in 32 bits, so the distance from the data start has to fit. The
  // reason is set after Fail because Fail clears it.
  if (header_.count >= header_.capacity || end_ - header_.dataStart > static_cast<long long>(UINT32_MAX)) {
    Fail("Write Error !", false);
    reason_ = "the bundle is full";
    return AddResult::kFailed;
  }
  // If the first sprite of a new bundle has 500 bytes, it gets offset 0 and the second gets 500.
  header.dataSize = static_cast<int32_t>(static_cast<uint32_t>(end_ - header_.dataStart));
  const long long slotAt = SPRITE_BUNDLE_SLOT_SIZE + static_cast<long long>(header_.count) * SPRITE_BUNDLE_SLOT_SIZE;
  errno = 0;
  // The count and the end advance only after both the data and the slot are written.
  if (!file_.Seek(end_) || !file_.WriteAll(data.get(), dataSize) || !file_.Seek(slotAt) ||
      !file_.WriteAll(&header, sizeof header)) {
    Fail("Write Error !");
    return AddResult::kFailed;
  }
  end_ += static_cast<long long>(dataSize);
  ++header_.count;
  return AddResult::kAdded;
}

bool SpriteBundleWriter::Commit() {
  if (!file_) return false;
  errno = 0;
  // The order matters: the contents are flushed and the file closed before the rename makes it the
  // target.
  if (!file_.Seek(0) || !file_.WriteAll(&header_, sizeof header_) || !file_.Sync() || !file_.Close() ||
      !plat::fs::Rename(GameFolder(), tempName_, target_)) {
    return Fail(kBundleCreateFailedText);
  }
  tempName_.clear();
  return true;
}

// Closes the file before removing it. Clearing the name makes a repeated call, or the destructor
// after Commit, do nothing.
void SpriteBundleWriter::Abandon() {
  if (file_) file_.Close();
  if (!tempName_.empty()) plat::fs::Remove(GameFolder(), tempName_);
  tempName_.clear();
}
