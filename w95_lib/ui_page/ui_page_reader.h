// Reads a UI page file (ui_page_format.h) in file order, piece by piece, from
// a source that delivers its next bytes: an archive member read in place, or
// memory. Every count and size is checked against the bytes the file has left
// before anything is allocated for it, so a crafted page is refused at the
// first piece that does not fit.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "w95_lib/ui_page/ui_page_format.h"

class UiPageReader {
 public:
  // Delivers the next `count` bytes of the file; false when it cannot.
  using ReadFn = std::function<bool(void* destination, uint32_t count)>;

  // A file of `size` bytes read through `read`.
  UiPageReader(ReadFn read, uint64_t size);
  // A file held in memory, which must outlive the reader.
  explicit UiPageReader(std::span<const uint8_t> bytes);

  // Reads the head and the controls, each made safe (UiControlSanitise).
  // False when the head or the controls run past the end of the file.
  bool ReadControls(std::vector<UiControl>& controls);

  // True while the head's chunks have not all been read.
  bool HasChunk() const { return chunksRead_ < chunkCount_; }

  // Reads the next chunk's head and its whole content. False when the chunk
  // runs past the end of the file, its type is not one of the four, a palette
  // is not exactly 1024 bytes, or it would be the page's eleventh raw block.
  bool ReadChunk(UiPageChunkHead& head, std::vector<uint8_t>& content);

  uint32_t chunkCount() const { return chunkCount_; }

 private:
  bool Take(void* destination, uint32_t count);

  ReadFn read_;
  uint64_t remaining_;
  uint32_t chunkCount_ = 0;
  uint32_t chunksRead_ = 0;
  int32_t rawBlocks_ = 0;
  bool controlsRead_ = false;
};
