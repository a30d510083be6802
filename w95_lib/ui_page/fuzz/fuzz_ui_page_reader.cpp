// Arbitrary bytes as a UI page file: read piece by piece from memory, then
// stored as an archive member and loaded into the stores (with sound), drawn
// and tracked with a few scripted events, and freed. Nothing may crash, leak
// or read out of bounds, and freeing must leave every store exactly at its
// count from before the load.
//
// Animated controls are not drawn: their movies go to the media library's
// decoder, which has its own tests; the page's part (choosing the block) is
// covered by the unit tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "testsupport/fuzz_folder.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/ui_page/fuzz/fuzz_fonts.h"
#include "w95_lib/ui_page/ui_page.h"
#include "w95_lib/ui_page/ui_page_reader.h"

namespace {

// Glyph data of a font: every byte a shade 0-3, so glyphs have ink and gaps.
void RegisterFont(int32_t slot, uint8_t type, int32_t width, int32_t height) {
  static std::vector<uint8_t> data[kFuzzFontSlots];
  data[slot].resize(FontDataBytes(type, width, height));
  for (size_t i = 0; i < data[slot].size(); ++i) data[slot][i] = static_cast<uint8_t>((i * 7 + i / 13) % 4);
  if (type == FONT_TYPE_NARROW_WIDTHS) {
    for (int c = 0; c < FONT_WIDTH_TABLE_BYTES; ++c) data[slot][c] = static_cast<uint8_t>(2 + c % (width - 1));
  }
  testsupport::FuzzCheck(FontRegister(slot, type, width, height, data[slot].data()));
}

// Display in memory, sound without a device, a manual clock, the fonts:
// once, before the first input.
void SetUpOnce() {
  static bool done = [] {
    SetGameFolder(testsupport::FuzzFolder());
    static plat::ManualClock clock(0);
    plat::SetActiveClock(&clock);
    plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
    gDisplayState.windowed = 1;
    gDisplayState.width = 800;
    gDisplayState.height = 600;
    gDisplayState.bitsPerPixel = 16;
    testsupport::FuzzCheck(DisplayInit(1) == plat::DD_OK);
    BlitClipToScreen();
    TextTargetToScreen();
    RegisterFont(kFuzzFontNarrowFixed, FONT_TYPE_NARROW_FIXED, 6, 8);
    RegisterFont(kFuzzFontNarrowWidths, FONT_TYPE_NARROW_WIDTHS, 8, 10);
    RegisterFont(kFuzzFontJohab, FONT_TYPE_DOUBLE_BYTE | FONT_TYPE_BYTE_PER_PIXEL, FONT_JOHAB_WIDTH, FONT_JOHAB_HEIGHT);
    RegisterFont(kFuzzFontSyllables, FONT_TYPE_KSX1001, 12, 12);
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    testsupport::FuzzCheck(SoundInit(options));
    return true;
  }();
  (void)done;
}

// An archive of one stored member holding the input, written straight to its
// file: the archive writer's staging and syncing would cost more than the
// rest of a run.
bool WriteOneMemberArchive(const uint8_t* data, size_t size) {
  ArchiveHeader header = ArchiveNewHeader();
  header.capacity = 1;
  header.usedCount = 1;
  header.dataStart = ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE;
  ArchiveEntry entry{};
  ArchiveSetEntryName(entry, "page");
  entry.unpackedSize = entry.storedSize = static_cast<uint32_t>(size);
  entry.checksum = ArchiveChecksum(data, size);
  entry.method = ARCHIVE_STORED;
  char records[ARCHIVE_HEADER_SIZE + ARCHIVE_ENTRY_SIZE];
  plat::StoreRecord(records, header);
  plat::StoreRecord(records + ARCHIVE_HEADER_SIZE, entry);
  std::ofstream out(testsupport::FuzzFolder() / "page.qvc", std::ios::binary | std::ios::trunc);
  out.write(records, sizeof records);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

void Click(int32_t x, int32_t y, uint16_t code) {
  gInputState.mouseX = static_cast<uint16_t>(x);
  gInputState.mouseY = static_cast<uint16_t>(y);
  InputEvent e{};
  e.kind = kInputEventMouse;
  e.mouseEvent = code;
  e.x = x;
  e.y = y;
  InputQueueMouse(e);
}

// Presses every control's middle, types into it, holds it and lets go.
void Exercise(UiPage& page) {
  page.bitmapText = 1;
  for (UiControl& c : page.controls) c.flags &= ~UI_CONTROL_ANIMATION;
  UiPageDraw(page, nullptr);
  int32_t index = -1, state = 0;
  const size_t count = page.controls.size() < 8 ? page.controls.size() : 8;
  for (size_t i = 0; i < count; ++i) {
    const UiControl& c = page.controls[i];
    const int32_t x = static_cast<int32_t>((int64_t{c.left} + c.right) / 2);
    const int32_t y = static_cast<int32_t>((int64_t{c.top} + c.bottom) / 2);
    Click(x, y, kMouseLeftDown);
    UiPageTrack(page, index, state);
    for (int step = 0; step < 3; ++step) UiPageTrack(page, index, state);
    Click(x, y, kMouseLeftUp);
    UiPageTrack(page, index, state);
    for (uint32_t key : {uint32_t{'a'} << 8, uint32_t{0xB0} << 8, uint32_t{0xA1} << 8, uint32_t{8} << 8,
                         uint32_t{13} << 8, uint32_t{0x3B}}) {
      InputQueueKey(key);
      UiPageTrack(page, index, state);
    }
    UiPageDraw(page, nullptr);
  }
  UiPageCentre(page, 800, 600);
  UiPageDraw(page, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpOnce();
  if (size > (1u << 20)) return 0;

  // The reader alone, over memory.
  {
    UiPageReader reader(std::span<const uint8_t>(data, size));
    std::vector<UiControl> controls;
    if (reader.ReadControls(controls)) {
      for (const UiControl& c : controls) testsupport::FuzzCheck(c.text[UI_CONTROL_TEXT_BYTES - 1] == '\0');
      UiPageChunkHead head{};
      std::vector<uint8_t> content;
      int raw = 0;
      while (reader.HasChunk() && reader.ReadChunk(head, content)) {
        testsupport::FuzzCheck(head.type >= UI_CHUNK_PALETTE && head.type <= UI_CHUNK_RAW);
        testsupport::FuzzCheck(content.size() == head.size);
        if (head.type == UI_CHUNK_RAW) testsupport::FuzzCheck(++raw <= UI_PAGE_MAX_RAW_BLOCKS);
      }
    }
  }

  // The loader, through a stored archive member.
  ArchiveClose();
  testsupport::FuzzCheck(WriteOneMemberArchive(data, size));
  InputEventRingReset();
  const int32_t palettes = gPaletteStore.count, sprites = gSpriteStore.count, sounds = gSoundChannels.slotCount;
  {
    UiPage page;
    if (UiPageLoadEntry(page, "page.qvc", 0)) {
      testsupport::FuzzCheck(page.rawBlockCount <= UI_PAGE_MAX_RAW_BLOCKS);
      Exercise(page);
    }
    UiPageFree(page);
    testsupport::FuzzCheck(gPaletteStore.count == palettes && gSpriteStore.count == sprites && gSoundChannels.slotCount == sounds);
  }
  return 0;
}
