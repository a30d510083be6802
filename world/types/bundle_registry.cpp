/*
 * Loads a bundle's parts into the global stores as a transaction. The constructor notes how full
 * each store is, the loaders append to them, and the destructor cuts them back to those marks
 * unless Keep was called. A loader that fails midway therefore just returns false. Nothing else
 * may add to the stores meanwhile, as its entries would be cut too.
 */
#include "world/types/bundle_registry.h"

#include <cstring>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_chars.h"

BundleRegistry::BundleRegistry(std::span<const uint8_t> bytes) : bytes_(bytes) {
  marks_ = {gSpriteStore.count, gPaletteStore.count, gSoundChannels.slotCount};
}

BundleRegistry::~BundleRegistry() {
  if (kept_) return;
  SpriteStoreTruncate(marks_.sprites);
  PaletteStoreTruncate(marks_.palettes);
  if (gSoundChannels.slotCount > marks_.sounds) SoundFreeSlotsFrom(marks_.sounds);
}

// Must run before Frames, which writes this index into each frame header.
bool BundleRegistry::Palette(BundleSpan part) {
  palette_ = PaletteLoadFromMemory(bytes_.subspan(part.offset, part.size));
  return palette_ >= 0;
}

bool BundleRegistry::Frames(const std::vector<BundleSpan>& parts, int32_t& first) {
  first = -1;
  for (const BundleSpan& part : parts) {
    // Every frame is drawn through the bundle's palette, whatever its file said.
    SpriteHeader header = plat::LoadRecordAt<SpriteHeader>(bytes_.data() + part.offset);
    header.colourTable = palette_;
    // Needs a part at least as long as the header, since the unsigned difference would wrap.
    const size_t size = part.size - sizeof header;
    int32_t index = -1;
    uint8_t* data = nullptr;
    if (!SpriteStoreAlloc(size, index, data)) return false;
    if (size != 0) std::memcpy(data, bytes_.data() + part.offset + sizeof header, size);
    if (!SpriteStoreFinish(index, header, SpriteDataKind::kRle)) return false;
    if (first < 0) first = index;
  }
  return true;
}

bool BundleRegistry::Sounds(const std::vector<BundleSpan>& parts, int32_t& first) {
  first = -1;
  for (const BundleSpan& part : parts) {
    const int32_t slot = WaveLoadFromMemory(bytes_.subspan(part.offset, part.size));
    if (slot < 0) return false;
    if (first < 0) first = slot;
  }
  return true;
}

bool ReadWholeMember(const char* archive, uint32_t member, MemberBytes& out) {
  out.data = ArchiveLoadEntryAlloc(archive, member, 0);
  // The size comes from the reader's current entry, so it is taken right after the load.
  out.size = out.data ? gArchiveReader.Entry().unpackedSize : 0;
  return out.data != nullptr;
}

void SetRecordName(char* field, size_t size, const char* text) {
  const char* end = text + std::strlen(text);
  const char* p = text;
  while (p < end) {
    const size_t n = text_chars::CharLength(p, end);
    // With a size of 8, a two-byte character starting at byte 6 is dropped whole, as 6 + 2 exceeds
    // 7. The size must be at least 1.
    if (static_cast<size_t>(p - text) + n > size - 1) break;
    p += n;
  }
  const size_t length = static_cast<size_t>(p - text);
  std::memcpy(field, text, length);
  std::memset(field + length, 0, size - length);
}
