// The sprite bundle commands of the packer's document: pack the rows into a
// ".qvz" and list ".qvz" and ".qvs" bundles (sprite_bundle_format.h).
#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "tools/qvz/core/pack_document.h"
#include "tools/qvz/core/sprite_bundle_format.h"
#include "tools/qvz/core/text_format.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/sprite_header.h"

namespace {

constexpr size_t kListingDashes = 61;
constexpr char kMessageCreateFailed[] = "Not enought disk space or file create failed..";

bool WriteAt(plat::fs::File& file, long long offset, const void* bytes, size_t count) {
  return file.Seek(offset) && file.WriteAll(bytes, count);
}

bool WriteZeros(plat::fs::File& file, long long count) {
  static const uint8_t zeros[SPRITE_BUNDLE_SLOT_SIZE * 64] = {};
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long long>(count, sizeof zeros));
    if (!file.WriteAll(zeros, n)) return false;
    count -= static_cast<long long>(n);
  }
  return true;
}

bool CopyRange(const plat::fs::File& from, long long offset, plat::fs::File& to, long long count, uint8_t* buffer) {
  while (count > 0) {
    const size_t n = static_cast<size_t>(std::min<long long>(count, SPRITE_BUNDLE_COPY_CHUNK));
    if (from.ReadAt(offset, buffer, n) != static_cast<long long>(n) || !to.WriteAll(buffer, n)) return false;
    offset += static_cast<long long>(n);
    count -= static_cast<long long>(n);
  }
  return true;
}

}  // namespace

void PackDocument::PackSpriteBundle() {
  if (mode_ == DocMode::kSmallBundleListed || mode_ == DocMode::kArchiveListed) {
    Fail(kMessageNotWriteable);
    return;
  }
  const std::vector<size_t> files = rows_.FileRows();
  if (files.empty()) return;
  const uint32_t rowCount = static_cast<uint32_t>(files.size());
  ui_.RowsReset();
  const std::string target = ChooseTarget(PackTarget::kSpriteBundle);
  if (target.empty()) return;
  const std::filesystem::path& base = GameFolder();

  plat::fs::File bundle;
  if (appendMode_) {
    bundle = plat::fs::OpenReadWrite(base, target);
    if (!bundle && errno == ENOENT) bundle = plat::fs::CreateFile(base, target);
  } else {
    bundle = plat::fs::CreateFile(base, target);
  }
  const long long size = bundle ? bundle.Size() : -1;
  if (size < 0) {
    Fail(kMessageCreateFailed);
    return;
  }

  SpriteBundleHeader header{};
  if (size == 0) {
    // A new bundle (or an empty file in append mode) has room for the rows.
    header.magic = SPRITE_BUNDLE_MAGIC;
    header.capacity = rowCount;
    header.dataStart = SPRITE_BUNDLE_SLOT_SIZE + rowCount * SPRITE_BUNDLE_SLOT_SIZE;
    if (!WriteAt(bundle, 0, &header, sizeof header) ||
        !WriteZeros(bundle, static_cast<long long>(rowCount) * SPRITE_BUNDLE_SLOT_SIZE)) {
      Fail(kMessageCreateFailed);
      return;
    }
  } else {
    uint8_t bytes[sizeof header];
    const bool read = bundle.ReadAt(0, bytes, sizeof bytes) == static_cast<long long>(sizeof bytes);
    if (read) header = plat::LoadRecordAt<SpriteBundleHeader>(bytes);
    const uint64_t dataStart = sizeof header + uint64_t{header.capacity} * SPRITE_BUNDLE_SLOT_SIZE;
    if (!read || header.magic != SPRITE_BUNDLE_MAGIC || header.dataStart != dataStart ||
        header.count > header.capacity || dataStart > static_cast<uint64_t>(size)) {
      bundle.Close();
      Fail(Printf("%s is not QVZ file...", target.c_str()));
      return;
    }
    if (header.capacity - header.count < rowCount) {
      // Grow the directory so every row has a slot: the bundle is rewritten
      // into a new file beside it, which then replaces it in one rename.
      // Offsets count from the data start and stay as they are.
      const uint32_t added = rowCount - (header.capacity - header.count);
      SpriteBundleHeader grown = header;
      grown.capacity += added;
      grown.dataStart += added * SPRITE_BUNDLE_SLOT_SIZE;
      std::optional<plat::fs::TempFile> temp = plat::fs::CreateTempBeside(base, target);
      if (!temp) {
        bundle.Close();
        Fail(kMessageCreateFailed);
        return;
      }
      std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[SPRITE_BUNDLE_COPY_CHUNK]);
      if (!buffer) {
        bundle.Close();
        temp->file.Close();
        plat::fs::Remove(base, temp->name);
        Fail("Not enough spz data bf memory !");
        return;
      }
      const bool copied =
          temp->file.WriteAll(&grown, sizeof grown) &&
          CopyRange(bundle, sizeof header, temp->file,
                    static_cast<long long>(header.capacity) * SPRITE_BUNDLE_SLOT_SIZE, buffer.get()) &&
          WriteZeros(temp->file, static_cast<long long>(added) * SPRITE_BUNDLE_SLOT_SIZE) &&
          CopyRange(bundle, header.dataStart, temp->file, size - header.dataStart, buffer.get()) &&
          temp->file.Sync() && temp->file.Close();
      bundle.Close();
      if (!copied || !plat::fs::Rename(base, temp->name, target)) {
        temp->file.Close();
        plat::fs::Remove(base, temp->name);
        Fail(kMessageCreateFailed);
        return;
      }
      header = grown;
      bundle = plat::fs::OpenReadWrite(base, target);
      if (!bundle) {
        Fail(kMessageCreateFailed);
        return;
      }
    }
  }

  uint32_t slot = header.count;
  long long end = bundle.Size();
  for (size_t row : files) {
    SetStatus(row, kStatusWriting);
    plat::fs::File sprite = plat::fs::OpenRead(base, rows_[row].text);
    if (!sprite) {
      SetStatus(row, kStatusOpenError, true);
      continue;
    }
    // A sprite file is its header and then exactly its data size in bytes.
    uint8_t headerBytes[sizeof(SpriteHeader)];
    if (!sprite.ReadExact(headerBytes, sizeof headerBytes)) {
      SetStatus(row, kStatusReadError, true);
      continue;
    }
    SpriteHeader spriteHeader = plat::LoadRecordAt<SpriteHeader>(headerBytes);
    if (spriteHeader.dataSize < 0 ||
        sprite.Size() < static_cast<long long>(sizeof headerBytes) + spriteHeader.dataSize) {
      SetStatus(row, kStatusReadError, true);
      continue;
    }
    const size_t dataSize = static_cast<size_t>(spriteHeader.dataSize);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[dataSize ? dataSize : 1]);
    if (!data) {
      SetStatus(row, "Not enough spz memory !", true);
      break;
    }
    if (!sprite.ReadExact(data.get(), dataSize)) {
      SetStatus(row, kStatusReadError, true);
      continue;
    }
    sprite.Close();
    const long long offset = end - header.dataStart;
    if (offset > static_cast<long long>(UINT32_MAX)) {
      SetStatus(row, kStatusWriteError, true);
      break;
    }
    spriteHeader.dataSize = static_cast<int32_t>(static_cast<uint32_t>(offset));
    if (!WriteAt(bundle, end, data.get(), dataSize) ||
        !WriteAt(bundle, sizeof header + static_cast<long long>(slot) * SPRITE_BUNDLE_SLOT_SIZE, &spriteHeader,
                 sizeof spriteHeader)) {
      SetStatus(row, kStatusWriteError, true);
      break;
    }
    end += static_cast<long long>(dataSize);
    ++slot;
    SetStatus(row, "OK");
  }

  header.count = slot;
  if (!WriteAt(bundle, 0, &header, sizeof header)) Fail(kMessageCreateFailed);
  bundle.Close();
  SetPath(target);
}

namespace {

// The rows of one bundle slot.
std::string BundleSlotLine(uint32_t i, const uint8_t* bytes) {
  const SpriteHeader s = plat::LoadRecordAt<SpriteHeader>(bytes);
  return Printf("%5d> size=%4d,%4d, rxy=%4d,%4d, vxy=%4d,%4d, pnt=%3d, datoff=%x", static_cast<int>(i), s.width,
                s.height, s.rx, s.ry, s.vx, s.vy, s.colourTable, static_cast<unsigned>(s.dataSize));
}

std::string SmallBundleSlotLine(uint32_t i, const uint8_t* bytes) {
  const SmallSpriteSlot s = plat::LoadRecordAt<SmallSpriteSlot>(bytes);
  return Printf("%5d> size=%4d,%4d, rxy=%4d,%4d, vxy=%4d,%4d, datoff=%x", static_cast<int>(i), s.width, s.height,
                s.rx, s.ry, s.vx, s.vy, static_cast<unsigned>(s.dataOffset));
}

}  // namespace

bool PackDocument::ViewSpriteBundle(std::string_view path) {
  return ViewBundle(path, SPRITE_BUNDLE_MAGIC, SPRITE_BUNDLE_SLOT_SIZE, "Not QVZ file !", BundleSlotLine);
}

bool PackDocument::ViewSmallSpriteBundle(std::string_view path) {
  return ViewBundle(path, SMALL_SPRITE_BUNDLE_MAGIC, SMALL_SPRITE_BUNDLE_SLOT_SIZE, "Not QVS file !",
                    SmallBundleSlotLine);
}

bool PackDocument::ViewBundle(std::string_view path, uint32_t magic, uint32_t slotSize, const char* notBundle,
                              std::string (*slotLine)(uint32_t, const uint8_t*)) {
  OnNewDocument();
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), path);
  if (!file) return false;
  SpriteBundleHeader header{};
  uint8_t bytes[sizeof header];
  if (file.ReadAt(0, bytes, sizeof bytes) == static_cast<long long>(sizeof bytes)) {
    header = plat::LoadRecordAt<SpriteBundleHeader>(bytes);
  }
  if (header.magic != magic) {
    mode_ = DocMode::kPlain;
    Fail(notBundle);
    return false;
  }

  const std::string dashes(kListingDashes, '-');
  AppendNote(dashes);
  AppendNote(Printf("View %s", std::string(path).c_str()));
  AppendNote(dashes);
  uint8_t slot[SPRITE_BUNDLE_SLOT_SIZE];
  for (uint32_t i = 0; i < header.count; ++i) {
    const long long at = sizeof header + static_cast<long long>(i) * slotSize;
    if (file.ReadAt(at, slot, slotSize) != static_cast<long long>(slotSize)) break;
    AppendNote(slotLine(i, slot));
  }
  AppendNote(dashes);
  const long long dataSize = file.Size() - header.dataStart;
  AppendNote(Printf("%6d Sprites, %d Dirs, Data size=%d(0x%x) Bytes", static_cast<int>(header.count),
                    static_cast<int>(header.capacity), static_cast<int>(dataSize),
                    static_cast<unsigned>(dataSize)));
  const size_t last = AppendNote(dashes);
  ui_.RowsReset();
  ui_.RowChanged(last);
  return true;
}
