// The sprite bundle commands of the packer's document: pack the rows into a
// ".qvz" and list ".qvz" and ".qvs" bundles (sprite_bundle_format.h).
#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "tools/common/text_format.h"
#include "tools/qvz/core/pack_document.h"
#include "tools/qvz/core/sprite_bundle_format.h"
#include "tools/qvz/core/sprite_bundle_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/sprite_header.h"

namespace {

constexpr size_t kListingDashes = 61;

}  // namespace

// The pack runs in four steps: refuse listings, choose a target, hand each file row to the writer,
// then commit. A listing is refused because its rows are report text and not names of files to
// pack. An empty list or an empty target name ends the command without a message.
void PackDocument::PackSpriteBundle() {
  if (mode_ == DocMode::kSmallBundleListed || mode_ == DocMode::kArchiveListed) {
    Fail(kMessageNotWriteable);
    return;
  }
  const std::vector<size_t> files = rows_.FileRows();
  if (files.empty()) return;
  ui_.RowsReset();
  const std::string target = ChooseTarget(PackTarget::kSpriteBundle);
  if (target.empty()) return;

  SpriteBundleWriter writer;
  // The row count is passed up front because the directory lies before the data, so its slots must
  // be reserved before the first sprite is written.
  if (!writer.Begin(target, appendMode_, static_cast<uint32_t>(files.size()))) {
    Fail(writer.Message(), writer.Reason());
    return;
  }
  int added = 0;
  int failed = 0;
  for (size_t row : files) {
    SetStatus(row, kStatusWriting);
    const SpriteBundleWriter::AddResult result = writer.Add(rows_[row].text);
    if (result == SpriteBundleWriter::AddResult::kAdded) {
      ++added;
      SetStatus(row, "OK");
      continue;
    }
    // A skipped row only counts as failed and the loop goes on. After kFailed the writer has
    // already dropped its temporary file, so nothing can be committed and the command returns
    // here.
    ++failed;
    SetStatus(row, writer.Message(), true, writer.Reason());
    if (result == SpriteBundleWriter::AddResult::kFailed) {
      // Nothing of this pack reached the bundle.
      Fail(kBundleCreateFailedText, target + ": left as it was");
      return;
    }
    // Running out of memory ends the loop but not the command. In append mode the sprites added so
    // far are still committed below; rows after this one are neither tried nor counted as failed.
    if (result == SpriteBundleWriter::AddResult::kStop) break;
  }
  // With three rows and one of them missing, append mode commits the other two, while a new bundle
  // is not written at all.
  if (!appendMode_ && failed > 0) {
    // A new bundle takes the target's place only with every row in it; the
    // writer's staged file goes with it.
    Fail(target + (plat::fs::Exists(GameFolder(), target) ? ": kept as it was, " : ": not written, ") +
         std::to_string(failed) + " of the rows failed");
    return;
  }
  if (!writer.Commit()) {
    Fail(writer.Message(), writer.Reason());
    return;
  }
  // The count and the document's path change only once the rename has succeeded.
  packedFiles_ += added;
  SetPath(target);
}

namespace {

// The rows of one bundle slot.
std::string BundleSlotLine(uint32_t i, const uint8_t* bytes) {
  const SpriteHeader s = plat::LoadRecordAt<SpriteHeader>(bytes);
  // In a bundle slot the data-size field holds the data's offset, which is why it is printed as
  // datoff.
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

// The document is reset before the file is opened, so even a failed open loses the earlier rows. A
// file that cannot be opened returns false without a message here; a wrong magic shows
// `notBundle`.
bool PackDocument::ViewBundle(std::string_view path, uint32_t magic, uint32_t slotSize, const char* notBundle,
                              std::string (*slotLine)(uint32_t, const uint8_t*)) {
  OnNewDocument();
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), path);
  if (!file) return false;
  SpriteBundleHeader header{};
  uint8_t bytes[sizeof header];
  // A file shorter than 32 bytes leaves the header zeroed, so it fails the magic check below.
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
    // Slot 2 starts at byte 96 with 32-byte slots and at byte 64 with 16-byte ones. The buffer has
    // the larger size, so it holds either kind.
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
