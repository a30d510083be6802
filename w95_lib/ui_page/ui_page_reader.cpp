/*
 * Parses a page file from front to back, with every piece going through Take, which keeps the
 * count of bytes left. ReadControls must come first and works only once, because it sets the chunk
 * count that HasChunk and ReadChunk go by. Nothing is rewound after a failure, so the caller has
 * to give up the page.
 */
#include "w95_lib/ui_page/ui_page_reader.h"

#include <cstring>
#include <utility>

#include "w95_lib/sprite_format/palette_file.h"

UiPageReader::UiPageReader(ReadFn read, uint64_t size) : read_(std::move(read)), remaining_(size) {}

UiPageReader::UiPageReader(std::span<const uint8_t> bytes)
    : read_([bytes, position = size_t{0}](void* destination, uint32_t count) mutable {
        // Position never passes the size, so this subtraction cannot wrap.
        if (count > bytes.size() - position) return false;
        // An empty chunk arrives with a count of 0 and perhaps a null destination, which memcpy
        // must not be given.
        if (count) std::memcpy(destination, bytes.data() + position, count);
        position += count;
        return true;
      }),
      remaining_(bytes.size()) {}

bool UiPageReader::Take(void* destination, uint32_t count) {
  if (count > remaining_) return false;
  if (!read_(destination, count)) return false;
  remaining_ -= count;
  return true;
}

bool UiPageReader::ReadControls(std::vector<UiControl>& controls) {
  controls.clear();
  if (controlsRead_) return false;
  controlsRead_ = true;
  uint8_t raw[sizeof(UiPageFileHead)];
  if (!Take(raw, sizeof raw)) return false;
  const auto head = plat::LoadRecordAt<UiPageFileHead>(raw);
  // Every control and every chunk head must fit in what the file has left.
  if (head.controlCount > remaining_ / UI_CONTROL_SIZE) return false;
  // The division above has already shown that the controls fit, so this cannot go below zero.
  const uint64_t chunkRoom = remaining_ - uint64_t{head.controlCount} * UI_CONTROL_SIZE;
  if (head.chunkCount > chunkRoom / sizeof(UiPageChunkHead)) return false;
  chunkCount_ = head.chunkCount;

  controls.resize(head.controlCount);
  uint8_t record[UI_CONTROL_SIZE];
  for (UiControl& c : controls) {
    if (!Take(record, sizeof record)) {
      controls.clear();
      return false;
    }
    c = plat::LoadRecordAt<UiControl>(record);
    UiControlSanitise(c);
  }
  return true;
}

bool UiPageReader::ReadChunk(UiPageChunkHead& head, std::vector<uint8_t>& content) {
  // Clearing keeps the vector's memory, so a caller that passes the same buffer again saves
  // allocations.
  content.clear();
  if (!controlsRead_ || !HasChunk()) return false;
  uint8_t raw[sizeof(UiPageChunkHead)];
  if (!Take(raw, sizeof raw)) return false;
  head = plat::LoadRecordAt<UiPageChunkHead>(raw);
  ++chunksRead_;
  switch (head.type) {
    case UI_CHUNK_PALETTE:
      if (head.size != PALETTE_FILE_SIZE) return false;
      break;
    case UI_CHUNK_SPRITE:
    case UI_CHUNK_WAVE:
      break;
    case UI_CHUNK_RAW:
      // LoadChunk indexes the page's raw blocks without a check of its own and relies on this
      // limit.
      if (rawBlocks_ >= UI_PAGE_MAX_RAW_BLOCKS) return false;
      ++rawBlocks_;
      break;
    default:
      return false;
  }
  if (head.size > remaining_) return false;
  content.resize(head.size);
  return Take(content.data(), head.size);
}
