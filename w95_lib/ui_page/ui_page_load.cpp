#include <mutex>
#include <utility>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/ui_page/ui_page.h"
#include "w95_lib/ui_page/ui_page_parts.h"
#include "w95_lib/ui_page/ui_page_reader.h"

namespace {

int32_t SoundSlotCount() {
  std::lock_guard<std::recursive_mutex> hold(gSoundChannels.lock);
  return gSoundChannels.slotCount;
}

bool LoadChunk(UiPage& page, const UiPageChunkHead& head, std::vector<uint8_t>& content, int32_t& currentPalette) {
  switch (head.type) {
    case UI_CHUNK_PALETTE: {
      const int32_t index = PaletteLoadFromMemory(content);
      if (index < 0) return false;
      ++page.paletteCount;
      currentPalette = index;
      return true;
    }
    case UI_CHUNK_SPRITE: {
      const int32_t index = SpriteLoadFromMemory(content);
      if (index < 0) return false;
      ++page.spriteCount;
      return SpriteSetColourTable(index, currentPalette);
    }
    case UI_CHUNK_WAVE:
      WaveUseStaticBuffers();
      // Without sound the chunk has been passed over whole.
      if (!SoundReady()) return true;
      // The chunk has been read into memory whole; the WAVE's own sizes are
      // checked against it and can never reach the bytes after it.
      if (WaveLoadFromMemory(content) < 0) return false;
      ++page.soundCount;
      return true;
    case UI_CHUNK_RAW:
      // The reader refuses a raw block beyond the page's room.
      page.rawBlocks[static_cast<size_t>(page.rawBlockCount++)] = std::move(content);
      return true;
    default:
      return false;
  }
}

}  // namespace

UiPage::~UiPage() { UiPageFree(*this); }

void UiPageInit(UiPage& page) {
  UiPageFree(page);
  page.textLeadState = 0;
  page.sliderPart = 0;
  page.sliderTime = 0;
  page.movieSoundReady = 0;
  page.bitmapText = 0;
}

void UiPageDestroy(UiPage& page) { UiPageFree(page); }

bool UiPageLoadEntry(UiPage& page, std::string_view archivePath, uint32_t member) {
  UiPageFree(page);
  page.paletteMark = gPaletteStore.count;
  page.spriteMark = gSpriteStore.count;
  page.soundMark = SoundSlotCount();

  auto fail = [&] {
    ArchiveClose();
    UiPageFree(page);
    return false;
  };
  if (!ArchiveLoadEntry(archivePath, member)) return fail();
  // The member is read whole, in one pass, and parsed in memory: read piece
  // by piece, a page cost hundreds of small reads of the archive.
  static thread_local std::vector<uint8_t> file;
  file.resize(gArchiveReader.Entry().unpackedSize);
  if (!ArchiveRead(file.data(), static_cast<uint32_t>(file.size()))) return fail();
  ArchiveClose();
  UiPageReader reader(std::span<const uint8_t>(file.data(), file.size()));
  if (!reader.ReadControls(page.controls)) return fail();
  page.controlCount = static_cast<int32_t>(page.controls.size());
  page.chunkCount = static_cast<int32_t>(reader.chunkCount());
  page.animations.resize(page.controls.size());

  int32_t currentPalette = 0;
  // One chunk buffer for every page this thread loads: a page's pictures
  // are large, and a fresh buffer for each load was mapped and unmapped
  // again by the allocator every time.
  static thread_local std::vector<uint8_t> content;
  while (reader.HasChunk()) {
    UiPageChunkHead head{};
    if (!reader.ReadChunk(head, content)) return fail();
    if (!LoadChunk(page, head, content, currentPalette)) return fail();
  }
  return true;
}

void UiPageFree(UiPage& page) {
  page.pressedControl = -1;
  if (page.paletteMark >= 0) PaletteStoreTruncate(page.paletteMark);
  if (page.spriteMark >= 0) SpriteStoreTruncate(page.spriteMark);
  if (page.soundMark >= 0) SoundFreeSlotsFrom(page.soundMark);
  page.paletteMark = page.spriteMark = page.soundMark = -1;
  page.paletteCount = page.spriteCount = page.soundCount = 0;
  // The movies read the raw blocks: they close first.
  page.animations.clear();
  for (auto& block : page.rawBlocks) std::vector<uint8_t>().swap(block);
  page.rawBlockCount = 0;
  page.controls.clear();
  page.controlCount = 0;
  page.chunkCount = 0;
  page.sliderActive = 0;
  page.sliderControl = -1;
  page.textEntry = 0;
  page.textControl = -1;
}

void UiPageCentre(UiPage& page, int32_t screenWidth, int32_t screenHeight) {
  if (page.controls.empty()) return;
  const UiControl& first = page.controls[0];
  const int32_t dx = screenWidth / 2 - (first.right - first.left) / 2 - first.left;
  const int32_t dy = screenHeight / 2 - (first.bottom - first.top) / 2 - first.top;
  for (UiControl& c : page.controls) {
    c.left += dx;
    c.right += dx;
    c.top += dy;
    c.bottom += dy;
  }
}
