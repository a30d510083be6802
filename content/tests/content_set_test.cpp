// Opens every member of the built content set through the engine's own
// loaders and checks its size and form. The set is the one CMake builds
// beside the tests (FEN_CONTENT_DIR), or the folder the environment variable
// FEN_CONTENT_DIR names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "w95_lib/members/version_block.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/cp949/cp949.h"
#include "platform/fs/file.h"
#include "platform/media/audio_decoder.h"
#include "platform/media/byte_source.h"
#include "platform/media/movie.h"
#include "platform/records/packed.h"
#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_script/ai_script_keywords.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/music/music.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"
#include "w95_lib/sprites/archive_picture.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_group.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"
#include "world/fog/fog_layer.h"
#include "world/fog/fog_shade_masks.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/services/direction_tables.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_sprite_set.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"
#include "content/tests/content_set_dir.h"

namespace {
// The set's names are read through a namespace of its own, so the directive
// below reaches no other file compiled with this one.
namespace set_checks {

using namespace content;
constexpr char kUi[] = "Vk7_19.qvc";  // the name the windows use

// Holds the game folder on the content set for the life of each test, so the engine's loaders find
// an archive by its bare name. The folder is set in the constructor, before the constructor of a
// derived fixture runs, and stays set until after that fixture's destructor.
class ContentSetTest : public ::testing::Test {
 protected:
  ContentSetTest() : folder_(ContentSetDir()) {}
  // One archive stands in for the whole set here. A fatal failure in SetUp makes the test
  // framework skip the test body, so a set that was not built gives one readable message per test
  // instead of a string of loader failures.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / kSystemArchive))
        << "no content set in " << ContentSetDir() << ": build the target fen_content_set, or run "
        << "fen_content --out <folder> --source content and set FEN_CONTENT_DIR to that folder";
  }
  // The body of a destructor runs before the members are destroyed, so the shared reader lets go
  // of its file while folder_ still names the set. That reader keeps the last archive open by
  // name, and a later test in another folder could otherwise read from this one's file.
  ~ContentSetTest() override { ArchiveClose(); }

  // Opens the entry with a reader of its own, so the entry that gArchiveReader last loaded stays
  // as it was. EXPECT is used because ASSERT needs a function returning void. After a failed open
  // the test is already marked failed, and the value returned means nothing.
  static uint8_t EntryMethod(const char* archive, uint32_t member) {
    ArchiveReader reader;
    EXPECT_TRUE(reader.OpenEntry(archive, member)) << archive << " member " << member;
    return reader.Entry().method;
  }
  // The count comes from the archive header, which is reached by opening member 0, so an archive
  // without members fails here rather than giving 0.
  static uint32_t MemberCount(const char* archive) {
    ArchiveReader reader;
    EXPECT_TRUE(reader.OpenEntry(archive, 0)) << archive;
    return reader.Header().usedCount;
  }

  ScopedGameFolder folder_;
};

// --- archive 01: fonts, palettes, the loading picture, the version ---------

struct FontCase {
  uint32_t member;
  // The font slot the data is registered in. The selections of a narrow and a wide font name this
  // number.
  int32_t slot;
  uint8_t type;
  // The cell in pixels. A glyph takes one byte a pixel, so an 8 by 9 font has 72 bytes a glyph.
  int32_t width, height;
};
// The order counts: the tests below take the 10 by 11 narrow font as entry 1 and the 15 by 15
// syllable font as entry 3.
constexpr FontCase kFonts[] = {
    {kNarrowFontMembers[0], 0, FONT_TYPE_NARROW_WIDTHS, 8, 9},
    {kNarrowFontMembers[1], 1, FONT_TYPE_NARROW_WIDTHS, 10, 11},
    {kNarrowFontMembers[2], 2, FONT_TYPE_NARROW_WIDTHS, 12, 15},
    {kSyllableFontMember, GAME_FONT_WIDE, FONT_TYPE_KSX1001, 15, 15},
    {kSmallSyllableFontMember, GAME_FONT_SMALL_WIDE, FONT_TYPE_KSX1001, 10, 10},
};

// True when the cell has at least one 1 and nothing above 1. The bytes 0 1 0 give true; 0 0 0
// gives false, and so does 0 2 1, because a second shade disqualifies the whole cell.
bool CellHasInk(const uint8_t* cell, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) {
    if (cell[i] > 1) return false;  // one shade only: 0 or 1
  }
  // A second pass, so that a byte above 1 is found even when it comes after the first inked pixel.
  for (size_t i = 0; i < bytes; ++i) {
    if (cell[i] != 0) return true;
  }
  return false;
}

TEST_F(ContentSetTest, FontsHaveTheSizeTheirSlotsReadAndInkForEveryCharacter) {
  // FontRegister is given a bare pointer, and the width sum further down reads the same bytes, so
  // the buffers are held here until the test ends.
  std::vector<std::unique_ptr<uint8_t[]>> fonts;
  for (const FontCase& f : kFonts) {
    SCOPED_TRACE(f.member);
    std::unique_ptr<uint8_t[]> data = ArchiveLoadEntryAlloc(kSystemArchive, f.member, 0);
    ASSERT_NE(data, nullptr);
    // The shared reader describes the entry it loaded last, so the size has to be read before
    // anything else is loaded. The glyph offsets below are only in range once this holds.
    ASSERT_EQ(gArchiveReader.Entry().unpackedSize, FontDataBytes(f.type, f.width, f.height));
    const size_t cell = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
    if (f.type == FONT_TYPE_NARROW_WIDTHS) {
      // A narrow font starts with a table of one width byte per character code, and the cells
      // follow in code order. In the 8 by 9 font, 'A' (65) begins 65 * 72 = 4680 bytes after the
      // table.
      const uint8_t* glyphs = data.get() + FONT_WIDTH_TABLE_BYTES;
      // The printable ASCII characters after the space, 0x21 to 0x7E. Each needs ink and a width
      // from 1 to the cell's width, since a width of 0 would put the next character on top of it.
      for (int c = 0x21; c < 0x7F; ++c) {
        EXPECT_TRUE(CellHasInk(glyphs + c * cell, cell)) << "character " << c;
        EXPECT_GE(data[c], 1) << c;
        EXPECT_LE(data[c], f.width) << c;
      }
      // The space is the one printable character that must be blank, yet it still needs a width or
      // words would run together.
      EXPECT_FALSE(CellHasInk(glyphs + ' ' * cell, cell));
      EXPECT_GE(data[' '], 1);
      // A sample of control codes and codes from 0x80 up, which must not move the text on when
      // they are looked up in the narrow font.
      for (int c : {0x00, 0x0D, 0x0A, 0x80, 0xB0, 0xFF}) EXPECT_EQ(data[c], 0) << c;
    } else {
      // Every KS X 1001 syllable has ink; the cells of codes outside the
      // syllables are empty, except glyph 0, which they all draw.
      int syllables = 0;
      for (int index = 0; index < FONT_KSX1001_GLYPHS; ++index) {
        const uint16_t code = FontKsx1001CodeOf(index);
        const int trail = code & 0xFF;
        // The second byte of a KS X 1001 code runs from 0xA1 to 0xFE, 94 values. An index whose
        // code has any other second byte is a filler cell.
        const bool syllable = trail >= 0xA1 && trail <= 0xFE;
        const bool ink = CellHasInk(data.get() + index * cell, cell);
        if (index == 0) {
          EXPECT_TRUE(ink);
        } else {
          // Checks both ways: a syllable without ink fails, and so does a filler cell with ink.
          EXPECT_EQ(ink, syllable) << std::hex << code;
        }
        syllables += syllable ? 1 : 0;
      }
      // KS X 1001 has 25 rows of 94 syllables, 25 * 94 = 2350. The count pins down the mapping
      // from index to code, which the ink check takes as given.
      EXPECT_EQ(syllables, 2350);
    }
    ASSERT_TRUE(FontRegister(f.slot, f.type, f.width, f.height, data.get()));
    fonts.push_back(std::move(data));
  }

  // Slot 1 narrow and slot 3 wide, as the game selects them, draw a mixed text.
  ASSERT_TRUE(FontSelectNarrow(1));
  ASSERT_TRUE(FontSelectWide(3));
  // The text is converted to CP949, the encoding the drawing code reads: four single-byte
  // characters, then two syllables of two bytes each.
  const std::string text = *plat::cp949::NameFromUtf8("Fen 홀드");
  FontMeasureString(text.c_str());
  // The narrow characters count with their own table widths and each syllable with the full 15
  // pixel cell, so the syllables add 30. No gap is added between characters.
  EXPECT_EQ(gTextState.measuredWidth, fonts[1][static_cast<uint8_t>('F')] + fonts[1]['e'] + fonts[1]['n'] +
                                          fonts[1][' '] + 2 * 15);
  // The height is that of the taller font, 15 for the wide one against 11 for the narrow one.
  EXPECT_EQ(gTextState.measuredHeight, 15);
  // Large enough for the whole text: four narrow characters of at most 10 pixels and two syllables
  // of 15 make at most 70 of the 80 columns, and 15 of the 20 rows.
  std::vector<uint16_t> surface(80 * 20, 0);
  TextSetTarget(surface.data(), 80, 80, 20);
  gTextState.textColours.fill(0xFFFF);
  FontDrawString(text.c_str());
  // Drawing moves textX on by each character's width, so this holds only when measuring and
  // drawing agree on every character.
  EXPECT_EQ(gTextState.textX, gTextState.measuredWidth);
  int lit = 0;
  for (uint16_t p : surface) lit += p != 0 ? 1 : 0;
  EXPECT_GT(lit, 40);
  // The global text state was given the surface and the fonts, which are locals of this test, so
  // it is reset before they are freed.
  TextStateReset();
}

TEST_F(ContentSetTest, PalettesLoadIntoTheStore) {
  // The store numbers palettes in the order they load. Emptied first, it gives the font palette
  // number 0, which the colour checks below rely on, and a final count of 3.
  PaletteStoreReset();
  for (uint32_t member : {kFontPaletteMember, kMainPaletteMember, kLoadingPaletteMember}) {
    SCOPED_TRACE(member);
    EXPECT_EQ(ArchiveEntrySize(kSystemArchive, member), static_cast<int64_t>(PALETTE_FILE_SIZE));
    EXPECT_GE(PaletteLoadArchiveEntry(kSystemArchive, member), 0);
  }
  EXPECT_EQ(gPaletteStore.count, 3);
  // The font palette's named text colours: black, white, the default grey.
  const PaletteFile& font = gPaletteStore.palettes[0];
  EXPECT_EQ(font.entries[0].red + font.entries[0].green + font.entries[0].blue, 0);
  EXPECT_EQ(font.entries[1].red + font.entries[1].green + font.entries[1].blue, 3 * 255);
  EXPECT_GT(font.entries[15].red, 150);
  PaletteStoreReset();
}

TEST_F(ContentSetTest, LoadingPictureFillsAnEightHundredBySixHundredScreen) {
  // One byte a pixel: each is an index into the palette loaded with the picture, not a colour.
  EXPECT_EQ(ArchiveEntrySize(kSystemArchive, kLoadingPictureMember), 800 * 600);
  constexpr int kWidth = 800, kHeight = 600;
  // The filler marks pixels that were not drawn. If any 0x1234 is left afterwards, the picture did
  // not cover the screen.
  std::vector<uint16_t> screen(kWidth * kHeight, 0x1234);
  DisplayStateReset();
  DisplayState& d = gDisplayState;
  d.backPixels = reinterpret_cast<uint8_t*>(screen.data());
  d.width = kWidth;
  d.height = kHeight;
  d.pitch = kWidth;
  d.rowOffset.resize(kHeight);
  // Row offsets are in bytes, because backPixels is a byte pointer: row 1 begins at 800 * 2 =
  // 1600. The pitch above is 800, the row's length in pixels.
  for (int y = 0; y < kHeight; ++y) d.rowOffset[y] = static_cast<uint32_t>(y * kWidth * 2);
  // The masks and shifts describe 16-bit pixels with 5 bits of red, 6 of green and 5 of blue. The
  // brightness sum below takes its pixel apart in the same way.
  d.redMask = 0xF800;
  d.greenMask = 0x07E0;
  d.blueMask = 0x001F;
  d.redShift = 11;
  d.greenShift = 5;
  PaletteStoreReset();

  ASSERT_TRUE(ShowArchivePicture(kSystemArchive, kLoadingPaletteMember));
  // The palette is needed only while the picture is converted to screen colours, so showing it
  // must leave the store as empty as it was.
  EXPECT_EQ(gPaletteStore.count, 0);
  std::set<uint16_t> colours(screen.begin(), screen.end());
  EXPECT_EQ(colours.count(0x1234), 0u);
  EXPECT_GT(colours.size(), 100u);
  // The progress bar's place is dark, so that the bar drawn over it shows.
  const uint16_t bar = screen[521 * kWidth + 239];
  // Green has 6 bits and is halved to match the other two, so white sums to 31 + 31 + 31 = 93 and
  // the limit of 24 is about a quarter of that. The grey 0x2104 gives 4 + 4 + 4 = 12 and passes.
  EXPECT_LT((bar >> 11) + ((bar >> 5) & 0x3F) / 2 + (bar & 0x1F), 24);
  // backPixels points into the local screen buffer, so the display state is cleared before that
  // buffer goes away.
  DisplayStateReset();
}

TEST_F(ContentSetTest, CursorImagesAreAHundredSixteenBitSquaresWithHotSpotsInside) {
  // Each image is a 16-byte head followed by side * side pixels of two bytes. With the 16-byte
  // file header in front, image i begins at 16 + i * kImageBytes.
  constexpr uint32_t kImageBytes = 16 + kCursorImageSide * kCursorImageSide * 2;
  ASSERT_EQ(ArchiveEntrySize(kSystemArchive, kCursorImagesMember), 16 + kCursorImageCount * kImageBytes);
  std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(kSystemArchive, kCursorImagesMember, 0);
  ASSERT_TRUE(bytes);
  // Four 32-bit words: the first equals the header's own length, then come the number of images,
  // the width and the height. They are copied out with memcpy because the buffer is plain bytes.
  uint32_t header[4];
  std::memcpy(header, bytes.get(), sizeof header);
  EXPECT_EQ(header[0], 16u);
  EXPECT_EQ(header[1], kCursorImageCount);
  EXPECT_EQ(header[2], kCursorImageSide);
  EXPECT_EQ(header[3], kCursorImageSide);
  for (uint32_t i = 0; i < kCursorImageCount; ++i) {
    const uint8_t* image = bytes.get() + 16 + i * kImageBytes;
    // The hot spot is the first two words of the image head. It is read as signed, so a negative
    // value shows as one instead of as a huge number.
    int32_t hot[2];
    std::memcpy(hot, image, sizeof hot);
    ASSERT_TRUE(hot[0] >= 0 && hot[0] < 32 && hot[1] >= 0 && hot[1] < 32) << i;
  }
}

TEST_F(ContentSetTest, TheProgressBarIsASpriteAtLeastAsWideAsTheFullBar) {
  SpriteStoreClear();
  PaletteStoreReset();
  // The group begins at its palette member, and the return value is the slot of its first sprite,
  // or negative when loading fails.
  const int32_t bar = SpriteGroupLoad(kSystemArchive, kProgressBarPaletteMember, kProgressBarMembers);
  ASSERT_GE(bar, 0);
  EXPECT_GE(SpriteSlot(bar)->width, 333);
  SpriteStoreClear();
  PaletteStoreReset();
}

TEST_F(ContentSetTest, SpriteGroupsHoldExactlyTheirCountsBackToBack) {
  const struct {
    const char* archive;
    std::vector<SpriteGroupRun> runs;
    // runsEnd is one past the last member of the sprite runs, and members is the size of the whole
    // archive. The interface archive has 341 members, of which the runs cover those before 307.
    uint32_t runsEnd, members;
  } archives[] = {
      {kDirectionArchive, {std::begin(kSystemSpriteGroups), std::end(kSystemSpriteGroups)}, 925, 925},
      // The fog shade masks follow at 339 and 340.
      {kInterfaceArchive, {std::begin(kInterfaceSpriteGroups), std::end(kInterfaceSpriteGroups)}, 307, 341},
  };
  for (const auto& a : archives) {
    SCOPED_TRACE(a.archive);
    EXPECT_EQ(MemberCount(a.archive), a.members);
    SpriteStoreClear();
    PaletteStoreReset();
    // Starts at the first run's own beginning, so the continuity check means something from the
    // second run on. The runs have to be listed in rising order.
    uint32_t next = a.runs.front().first;
    for (const SpriteGroupRun& run : a.runs) {
      EXPECT_EQ(run.first, next) << "the runs follow one another";
      for (uint32_t g = 0; g < run.groups; ++g) {
        const int32_t before = gSpriteStore.count;
        // A group is appended at the end of the store, so its first slot must equal the count from
        // before the load.
        ASSERT_EQ(SpriteGroupLoad(a.archive, run.first + g * run.members, run.members), before) << run.first;
        // One member of each group is its palette and makes no sprite, so a group of 5 members
        // adds 4 sprites. A picture that failed to load or was counted twice would show here.
        EXPECT_EQ(gSpriteStore.count - before, static_cast<int32_t>(run.members - 1));
      }
      // A run that starts at 10 with 3 groups of 5 members ends at 10 + 3 * 5 = 25, where the next
      // run must start.
      next = run.first + run.groups * run.members;
    }
    EXPECT_EQ(next, a.runsEnd);
  }
  SpriteStoreClear();
  PaletteStoreReset();
}

TEST_F(ContentSetTest, VersionBlockHoldsTheVersionOfTheSources) {
  uint32_t stored = 0, unpacked = 0;
  ASSERT_TRUE(ArchiveEntrySizes(kSystemArchive, kVersionMember, &stored, &unpacked));
  EXPECT_EQ(unpacked, sizeof(VersionBlock));
  // ArchiveReadEntry is given only a pointer, so the buffer takes its size from the entry itself
  // rather than from the struct.
  std::vector<uint8_t> block(unpacked);
  ASSERT_TRUE(ArchiveReadEntry(kSystemArchive, kVersionMember, block.data()));
  const uint32_t version = VersionBlockRead(block);

  // The sources are found through the environment, and without FEN_SOURCE_DIR the test fails
  // instead of being skipped.
  const char* source = std::getenv("FEN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::filesystem::path(source) / "content" / "version.txt");
  unsigned major = 0, minor = 0, build = 0;
  char dot = 0;
  // Reads three numbers with one character between them. The separators are consumed but not
  // compared with a dot.
  ASSERT_TRUE(in >> major >> dot >> minor >> dot >> build);
  // The major number takes the low 16 bits, the minor the next 8 and the build the top 8, so 1.2.3
  // becomes 0x03020001. The minor and build numbers must stay below 256: a larger minor would run
  // into the build, and a larger build would lose its high bits.
  EXPECT_EQ(version, major | minor << 16 | build << 24);
  EXPECT_NE(version, 0u);
}

// --- archive 05: the fixed sounds -------------------------------------------

TEST_F(ContentSetTest, ThirtyThreeSoundsLoadIntoSlotsZeroToThirtyTwo) {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  ASSERT_TRUE(SoundInit(options));
  EXPECT_EQ(MemberCount(kSoundArchive), kFixedSoundCount);
  for (uint32_t n = 0; n < kFixedSoundCount; ++n) {
    SCOPED_TRACE(n);
    std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(kSoundArchive, n, 0);
    ASSERT_NE(bytes, nullptr);
    const uint32_t size = gArchiveReader.Entry().unpackedSize;
    // Makes sure that both records read below lie inside the buffer and that some sample data
    // follows them.
    ASSERT_GT(size, sizeof(WaveHeader) + sizeof(WaveChunkHead) + 10);
    const auto head = plat::LoadRecordAt<WaveHeader>(bytes.get());
    EXPECT_TRUE(WaveHeaderUsable(head));
    // 16 is the length of a plain PCM format chunk. With no extra format bytes, the data chunk's
    // head comes directly after WaveHeader, which is where it is read below.
    EXPECT_EQ(head.fmtSize, 16u);
    EXPECT_EQ(head.samplesPerSec, 22050u);
    EXPECT_EQ(head.bitsPerSample, 16);
    const auto data = plat::LoadRecordAt<WaveChunkHead>(bytes.get() + sizeof(WaveHeader));
    EXPECT_TRUE(WaveIsDataChunk(data));
    // The data chunk must end exactly where the member ends, so a cut-off sound fails, and so does
    // one with further chunks behind it.
    EXPECT_EQ(sizeof(WaveHeader) + sizeof(WaveChunkHead) + data.size, size);
    // Sounds take slots in loading order, so sound n gets slot n only because the loop loads them
    // from 0 upwards into channels that were just started.
    EXPECT_EQ(WaveLoadArchiveEntry(kSoundArchive, n), static_cast<int32_t>(n));
    EXPECT_NE(gSoundChannels.slots[n], nullptr);
  }
  SoundShutdown();
}

// --- archive 02: the fog shade masks -----------------------------------------

TEST_F(ContentSetTest, FogShadeMasksLoadForBothPixelFormats) {
  for (uint32_t is555 : {0u, 1u}) {
    gDisplayState.is555 = is555;
    ASSERT_TRUE(LoadTerrainImages());
    // Green has five bits in the 555 format and six in the 565 format, and the masks have to be
    // loaded again to follow a change of format.
    EXPECT_EQ(gFogShade.greenMask, is555 ? 0x03E0u : 0x07E0u);
  }
  // Puts the shared display state back for later tests. The masks checked below are those of the
  // last load, made for the 555 format.
  gDisplayState.is555 = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(gFogShade.masks[FOG_CODE_EXPLORED][y][x], 16);
      ASSERT_EQ(gFogShade.masks[FOG_CODE_UNEXPLORED][y][x], 0);
      // Samples all 256 masks in one sweep: y picks a group of eight and x % 8 the mask inside it.
      // Mask 10, for example, is read in row 1 at columns 2, 10, 18 and 26.
      ASSERT_LE(gFogShade.masks[y * 8 + x % 8][y][x], 31);
    }
  // Light rises towards a visible cell above; darkness towards the unexplored.
  EXPECT_EQ(gFogShade.masks[1][0][16], 31);
  EXPECT_EQ(gFogShade.masks[1][31][16], 16);
  EXPECT_EQ(gFogShade.masks[FOG_CODE_UNEXPLORED + 4][16][31], 16);
  EXPECT_EQ(gFogShade.masks[FOG_CODE_UNEXPLORED + 4][16][0], 0);
}

// --- archive 03: tile set 0 and its doodads --------------------------------

TEST_F(ContentSetTest, TileSetZeroLoadsWithEveryTileTheCellsReach) {
  SpriteStoreClear();
  // Emptied stores make the doodads' sprites and palettes start at number 0, which the slot checks
  // at the end count on.
  PaletteStoreReset();
  ASSERT_TRUE(LoadTileset(kTilesetArchive, 0));
  EXPECT_EQ(MemberCount(kTilesetArchive), kTilesetFirstMember + 1 + kTilesetDoodads);
  ASSERT_GE(gTileset.tileCount, TILESET_MIN_TILES);
  // True when the tile exists and at least one of its pixels passes the test. A tile without
  // pixels gives false whatever the test asks.
  auto has = [](int32_t tile, auto test) {
    const uint16_t* p = TilesetTile(tile);
    return p != nullptr && std::any_of(p, p + TILE_PIXELS, test);
  };
  auto drawn = [](uint16_t p) { return p != 0; };
  for (int32_t t = 0; t < TILE_BRUSH_BASE; ++t) EXPECT_TRUE(has(t, drawn)) << "texture " << t;
  for (int code = 1; code <= 50; ++code) {
    for (int mark = 0; mark < 4; ++mark) {
      const int32_t t = TILE_BRUSH_BASE + BrushOffset(code, mark);
      // Pure green must be present in every brush tile, for all 50 codes and each of the four
      // marks.
      EXPECT_TRUE(has(t, [](uint16_t p) { return p == 0x07E0; })) << "brush " << code << "/" << mark;
      // Magenta must be there exactly when the brush lets terrain show, so a missing magenta area
      // and an unwanted one both fail.
      EXPECT_EQ(has(t, [](uint16_t p) { return p == 0xF81F; }), BrushShowsTerrain(code)) << "brush " << code;
    }
  }
  for (int k = 0; k <= 40; ++k) EXPECT_TRUE(has(TILE_COMPOSITE_BASE + CompositeOffset(1, k), drawn)) << k;
  // Each transition mask pixel weighs exactly one pair.
  for (int32_t t = TILE_TRANSITION_BASE; t < TILE_BLEND_BASE; ++t) {
    // Counts how many of the three colour channels are not zero and looks for a pixel where that
    // is not one. 0xF800 counts 1 and is right; black counts 0 and white counts 3, and either
    // fails the tile.
    EXPECT_FALSE(has(t, [](uint16_t p) { return ((p >> 11) != 0) + ((p >> 5 & 63) != 0) + ((p & 31) != 0) != 1; })) << t;
  }
  for (int32_t t = TILE_BLEND_BASE; t < TILESET_MIN_TILES; ++t) EXPECT_TRUE(has(t, drawn)) << "blend mask " << t;

  EXPECT_EQ(gTileset.decorationSpriteFirst, 0);
  EXPECT_EQ(gTileset.decorationSpriteCount, 4 * TILESET_DOODADS);
  EXPECT_EQ(gTileset.decorationPaletteCount, TILESET_DOODADS);
  for (int d = 0; d < TILESET_DOODADS; ++d) {
    EXPECT_EQ(gTileset.doodads[d].version, DOODAD_VERSION);
    EXPECT_EQ(gTileset.doodads[d].spriteCount, 4);
    // Each doodad has four sprites in a row and one palette, so slot d * 4 + 3 is the last sprite
    // of doodad d. For doodad 2 that is slot 11, which must use palette 2.
    EXPECT_EQ(SpriteSlot(d * 4 + 3)->colourTable, d);
  }
  FreeTileset();
}

// --- archive 07: the direction tables --------------------------------------

TEST_F(ContentSetTest, DirectionTablesLoadAndFaceEveryOctant) {
  ASSERT_TRUE(LoadDirectionTables());
  // Offsets from the point (100, 100), starting at negative y and turning through positive x, one
  // step an octant.
  const int32_t towards[8][2] = {{0, -50}, {50, -50}, {50, 0}, {50, 50}, {0, 50}, {-50, 50}, {-50, 0}, {-50, -50}};
  for (int32_t f = 0; f < 8; ++f) {
    EXPECT_EQ(VectorToFacing(100, 100, 100 + towards[f][0], 100 + towards[f][1]), f + 1);
    // The 16-step facing has a value between each two octants, so the eight directions fall on odd
    // numbers. The offset (50, 0) is f = 2 and gives facing 3 of 8 and 5 of 16.
    EXPECT_EQ(VectorToFacing16(100, 100, 100 + towards[f][0], 100 + towards[f][1]), 2 * f + 1);
  }
}

// --- archive 10: the upgrade and item tables -------------------------------

TEST_F(ContentSetTest, UpgradeAndItemTablesLoadWithTheirNames) {
  ASSERT_TRUE(LoadTextTables(kTextArchive, 0));
  ASSERT_TRUE(LoadUpgradeTable());
  EXPECT_EQ(gUpgradeCount, 64);
  EXPECT_EQ(gUpgradeTable[63].maxLevel, 3);
  ASSERT_TRUE(LoadItemTable());
  EXPECT_GE(gItemCount, 5);
  for (int32_t pile = 1; pile <= 4; ++pile) EXPECT_EQ(gItemTable[pile].purpose, ITEM_FOOD) << pile;
  // The set folds repeats together, so several items may share a use method, but each of 0 to 6
  // has to occur and no other value may.
  std::set<int32_t> useKinds;
  for (int32_t i = 0; i < gItemCount; ++i)
    if (gItemTable[i].purpose == ITEM_CONSUMABLE) useKinds.insert(gItemTable[i].useMethod);
  EXPECT_EQ(useKinds, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(plat::cp949::NameToUtf8(gItemTable[1].name), "작은 먹이 더미");
  ItemTableReset();
  UpgradeTableReset();
}

// --- archive 08: the movies --------------------------------------------------

TEST_F(ContentSetTest, MoviesAreStoredAndOpenInPlace) {
  // The last briefing movie is also the last member, so its number plus one is the size of the
  // archive.
  const uint32_t count = kStockBriefingMovieMembers[1] + 1;
  EXPECT_EQ(kStockBriefingMovieMembers[0], kEndingMovieMember + 1);
  EXPECT_EQ(MemberCount(kMovieArchive), count);
  for (uint32_t member = 0; member < count; ++member) {
    SCOPED_TRACE(member);
    ArchiveReader reader;
    ASSERT_TRUE(reader.OpenEntry(kMovieArchive, member));
    // A stored member lies in the archive byte for byte, which is what lets the movie be opened
    // below as a range of the archive file without unpacking it.
    ASSERT_EQ(reader.Entry().method, ARCHIVE_STORED);
    plat::fs::File file = plat::fs::OpenRead(GameFolder(), kMovieArchive);
    ASSERT_TRUE(file);
    // The movie reads through a file handle of its own, moved into the source, and needs from the
    // reader only the member's offset and length.
    std::unique_ptr<plat::media::Movie> movie = plat::media::Movie::Open(
        plat::media::FileRangeSource(std::move(file), reader.MemberFileOffset(), reader.Entry().unpackedSize),
        nullptr);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->width(), 320u);
    EXPECT_EQ(movie->height(), 240u);
    EXPECT_GE(movie->frameCount(), 18u);
    // An integer division, so 12/1 and 12000/1000 both give 12.
    EXPECT_EQ(movie->fpsNum() / movie->fpsDen(), 12u);
    // Opening a movie proves its headers; decoding a frame proves that picture data follows them.
    EXPECT_TRUE(movie->DoFrame());
  }
}

// --- archive 15: the music ---------------------------------------------------

TEST_F(ContentSetTest, NineteenTracksStreamInPlaceAtCdRate) {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  options.rate = 44100;
  ASSERT_TRUE(SoundInit(options));
  ASSERT_TRUE(MusicInit(".", 44100, 16, 2));
  EXPECT_EQ(MemberCount(kMusicArchive), kMusicTrackCount);
  for (uint32_t member = 0; member < kMusicTrackCount; ++member) {
    SCOPED_TRACE(member);
    EXPECT_EQ(EntryMethod(kMusicArchive, member), ARCHIVE_STORED);
    ArchiveReader reader;
    // The stream plays straight from the archive that the reader has opened, so the reader has to
    // outlive it: the stream is closed first and the archive released after.
    HSTREAM stream = 0;
    ASSERT_TRUE(MusicOpenArchiveEntry(reader, kMusicArchive, member, &stream));
    EXPECT_EQ(MusicGetRate(stream), 44100);
    const int32_t length = MusicGetLength(stream);
    EXPECT_GE(length, 5000);
    EXPECT_LE(length, 20000);
    MusicClose(stream);
    MusicReleaseArchive(reader);
  }
  // Music was started on top of the sound system and is shut down before it.
  MusicShutdown();
  SoundShutdown();
}

// --- archive 17: the text tables --------------------------------------------

// The printf conversions of a line, in order ("%%" is none).
std::string Conversions(const char* line) {
  std::string out;
  for (const char* p = line; *p != '\0'; ++p) {
    // After a percent sign the zeros, minus signs and width digits are passed over and the next
    // character is kept, so "%02d:%s 100%%" gives "ds". Nothing else is skipped: a '.' or a length
    // letter would itself be recorded.
    if (*p != '%') continue;
    ++p;
    while (*p == '0' || *p == '-' || (*p >= '1' && *p <= '9')) ++p;
    // A percent sign at the very end leaves p on the terminator, and the loop's own step would
    // then carry it past the end of the text.
    if (*p == '\0') break;
    if (*p != '%') out.push_back(*p);
  }
  return out;
}

struct FormatCase {
  uint32_t line;
  // The conversion letters in the order they occur, such as "sd". Order matters because the game
  // passes its arguments by position: with the two swapped, printf would take a number for a
  // pointer to text.
  const char* conversions;
};
// Lines the game formats, with the arguments it passes; every other line
// must hold no conversion at all.
constexpr FormatCase kMessageFormats[] = {
    {14, "s"}, {193, "dddd"}, {232, "ddd"}, {236, "ddd"}, {240, "sd"}, {250, "sd"},
};
constexpr FormatCase kMenuFormats[] = {
    {4, "s"},    {19, "d"},   {22, "d"},   {23, "s"},   {33, "s"},   {35, "d"},   {41, "dd"},  {49, "dddddd"},
    {65, "s"},   {73, "s"},   {74, "s"},   {79, "s"},   {90, "d"},   {93, "d"},   {94, "d"},   {187, "ddd"},
    {188, "ss"}, {204, "s"},  {208, "s"},  {212, "d"},  {213, "s"},  {214, "ss"}, {215, "ss"}, {221, "sd"},
    {227, "dd"}, {228, "dd"}, {229, "dd"}, {230, "dd"}, {231, "dd"}, {232, "s"},  {235, "dd"}, {237, "d"},
    {239, "d"},  {240, "d"},  {241, "dd"}, {242, "d"},  {243, "dd"}, {244, "dd"}, {245, "dd"}, {246, "dd"},
    {247, "dd"}, {248, "s"},  {249, "s"},  {250, "s"},  {251, "s"},  {264, "s"},  {269, "d"},  {270, "d"},
    {271, "d"},  {272, "d"},  {273, "d"},  {274, "d"},  {275, "d"},  {276, "d"},  {277, "d"},  {278, "d"},
};

template <size_t N>
void ExpectLines(const LineText& text, uint32_t count, const FormatCase (&formats)[N]) {
  // A fatal failure here leaves only this helper, and the calling test goes on. A table may hold
  // more lines than the count asks for, and the extra ones go through the same checks.
  ASSERT_GE(text.Count(), count);
  for (uint32_t n = 0; n < text.Count(); ++n) {
    SCOPED_TRACE(n);
    const char* line = text.Line(n);
    EXPECT_NE(*line, '\0');
    EXPECT_TRUE(plat::cp949::NameToUtf8(line).has_value()) << "not CP949";
    // Stays empty for a line that is not in the list, which is how a stray conversion in an
    // ordinary text is caught.
    std::string expected;
    for (const FormatCase& f : formats) {
      if (f.line == n) expected = f.conversions;
    }
    EXPECT_EQ(Conversions(line), expected);
  }
}

TEST_F(ContentSetTest, TextTablesLoadWithEveryNumberedTextTheGameReads) {
  TextTablesReset();
  ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
  ExpectLines(gMessageLines, kMessageLineCount, kMessageFormats);
  // The caption and window class, and the single-instance name.
  EXPECT_STREQ(gMessageLines.Line(223), "Fenhold");
  EXPECT_NE(std::string(gMessageLines.Line(225)), "");

  struct ListCase {
    const TextList* list;
    uint32_t count;
  };
  const ListCase lists[] = {{&gUnitTypeNames, kUnitNameCount}, {&gWeaponNames, kWeaponNameCount},
                            {&gMagicNames, kMagicNameCount},    {&gUpgradeNames, kUpgradeCount},
                            {&gUpgradeDescriptions, kUpgradeCount}, {&gItemNames, kItemCount},
                            {&gItemDescriptions, kItemCount}};
  for (const ListCase& l : lists) {
    SCOPED_TRACE(l.count);
    // Has to hold before the loop asks for items by number. A list may be longer, and only the
    // first l.count items are checked.
    ASSERT_GE(l.list->Count(), l.count);
    for (uint32_t n = 0; n < l.count; ++n) {
      EXPECT_NE(*l.list->GetItem(n), '\0') << n;
      EXPECT_TRUE(plat::cp949::NameToUtf8(l.list->GetItem(n)).has_value()) << n;
    }
  }
  // The map editor's special pieces share the unit-name list.
  for (uint32_t n : {451u, 452u, 453u, 454u, 455u, 500u, 501u}) EXPECT_NE(*gUnitTypeNames.GetItem(n), '\0') << n;
  TextTablesReset();
}

// The game speaks Korean: a message line without a Hangul syllable holds no
// word of Latin letters (numbers, clock formats and "x2" speeds do), the
// program's own names aside.
TEST_F(ContentSetTest, MessageLinesWithoutHangulHoldNoLatinWords) {
  TextTablesReset();
  ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
  ASSERT_GE(gMessageLines.Count(), kMessageLineCount);
  const std::set<uint32_t> kProgramNames = {223, 225};  // caption and window class, single-instance name
  for (uint32_t n = 0; n < gMessageLines.Count(); ++n) {
    if (kProgramNames.count(n)) continue;
    const std::string line = gMessageLines.Line(n);
    bool hangul = false;
    int letters = 0, longestWord = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto b = static_cast<uint8_t>(line[i]);
      // A lead byte takes its second byte with it. Second bytes in CP949 can fall among the ASCII
      // letters, and read on their own they would be counted as Latin text.
      if (b >= 0x80 && i + 1 < line.size()) {
        const auto trail = static_cast<uint8_t>(line[++i]);
        // Only syllables of the KS X 1001 rows count as Hangul, the same ones the font test
        // requires ink for.
        hangul |= b >= FONT_KSX1001_FIRST_LEAD && b <= FONT_KSX1001_LAST_LEAD && trail >= 0xA1 && trail <= 0xFE;
        letters = 0;
        continue;
      }
      // The length of the current run of letters; any other character ends it. The byte was made
      // unsigned above because isalpha does not take negative values.
      letters = std::isalpha(b) ? letters + 1 : 0;
      longestWord = std::max(longestWord, letters);
    }
    // Single letters pass: "x2" has a longest run of 1. A line reading "OK" has a run of 2 and
    // fails unless a syllable stands beside it.
    EXPECT_TRUE(hangul || longestWord < 2) << "message line " << n << " \"" << line << "\"";
  }
  TextTablesReset();
}

// The rows with ink of `text` drawn centred on (x, y) with narrow font 1 and
// wide font 3, as the replay bar draws its texts: {first, last}, or {-1, -1}.
std::pair<int32_t, int32_t> CentredInkRows(const char* text, int32_t x, int32_t y) {
  constexpr int32_t kWidth = 200, kHeight = 60;
  std::vector<uint16_t> surface(kWidth * kHeight, 0);
  // Every call sets its own target, since the surface lasts only as long as the call.
  TextSetTarget(surface.data(), kWidth, kWidth, kHeight);
  gTextState.textColours.fill(0xFFFF);
  gTextState.textColour = 1;
  gTextState.textX = x;
  gTextState.textY = y;
  FontDrawStringCentred(text);
  std::pair<int32_t, int32_t> rows{-1, -1};
  for (int32_t row = 0; row < kHeight; ++row) {
    const auto line = surface.begin() + row * kWidth;
    if (std::none_of(line, line + kWidth, [](uint16_t p) { return p != 0; })) continue;
    // The first row is set once and the last is moved on by each further row with ink, so blank
    // rows inside the text do not split the range.
    if (rows.first < 0) rows.first = row;
    rows.second = row;
  }
  return rows;
}

// The replay bar centres its speed heading 11 pixels above the speed: each
// speed's text fits under the heading without touching it, and says its own.
TEST_F(ContentSetTest, TheReplaySpeedTextsFitUnderTheirHeading) {
  TextTablesReset();
  ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
  std::vector<std::unique_ptr<uint8_t[]>> fonts;
  for (const FontCase& f : {kFonts[1], kFonts[3]}) {
    fonts.push_back(ArchiveLoadEntryAlloc(kSystemArchive, f.member, 0));
    ASSERT_NE(fonts.back(), nullptr) << f.member;
    // The member number serves as the slot here, so the selections below rely on the narrow font
    // being member 1 and the syllable font member 3.
    ASSERT_TRUE(FontRegister(static_cast<int32_t>(f.member), f.type, f.width, f.height, fonts.back().get()));
  }
  ASSERT_TRUE(FontSelectNarrow(1));
  ASSERT_TRUE(FontSelectWide(3));
  constexpr int32_t kX = 100, kY = 40;  // the bar's point; texts at y - 17 and y - 6
  // The heading is centred on row 23 and the speeds on row 34. Cells 15 rows high and 11 rows
  // apart overlap by 4 rows, so only the ink inside them can keep the two texts apart, and that is
  // why ink is measured rather than font height.
  const std::pair<int32_t, int32_t> heading = CentredInkRows(gMessageLines.Line(194), kX, kY - 17);
  ASSERT_GE(heading.first, 0);
  std::set<std::string> seen;
  for (uint32_t line = 211; line <= 217; ++line) {
    const std::string text = gMessageLines.Line(line);
    const std::pair<int32_t, int32_t> speed = CentredInkRows(text.c_str(), kX, kY - 6);
    ASSERT_GE(speed.first, 0) << line;
    // A shared row counts as touching: if the heading's ink ends on row 28, the speed's may start
    // on row 29 at the earliest.
    EXPECT_GT(speed.first, heading.second) << "line " << line << " runs into the heading";
    EXPECT_EQ(text.find(gMessageLines.Line(194)), std::string::npos) << "line " << line << " repeats the heading";
    // insert reports false for a text already in the set, so two speeds with the same wording
    // fail.
    EXPECT_TRUE(seen.insert(text).second) << "line " << line;
  }
  TextStateReset();
  TextTablesReset();
}

TEST_F(ContentSetTest, TheMapEditorsTextsHoldEveryItemItShows) {
  // Item, and the conversions its text must carry (the editor formats some).
  const struct {
    uint32_t member, item;
    const char* conversions;
  } items[] = {{kEditorTextsMember, 40, "%s"}, {kEditorTextsMember, 41, ""},  {kEditorTextsMember, 42, ""},
               {kEditorTextsMember, 43, ""},   {kEditorTextsMember, 44, ""},  {kEditorTextsMember, 45, ""},
               {kEditorTextsMember, 46, ""},   {kEditorTextsMember, 68, ""},  {kEditorTextsMember, 69, ""},
               {kEditorTextsMember, 70, ""},   {kEditorTextsMember, 71, ""},  {kEditorTextsMember, 72, ""},
               {kEditorTextsMember, 73, ""},   {kEditorTextsMember, 74, ""},  {kEditorTextsMember, 75, ""},
               {kEditorTextsMember, 600, ""},  {kEditorTextsMember, 601, ""}, {kEditorTextsMember, 702, ""},
               {kEditorCaptionsMember, 0, ""}, {kEditorCaptionsMember, 1, ""}, {kEditorCaptionsMember, 2, ""}};
  // Indexed by member number less kEditorTextsMember, which needs the captions to be the member
  // directly after the texts.
  TextList lists[2];
  for (uint32_t m : {kEditorTextsMember, kEditorCaptionsMember}) {
    const std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc(kTextArchive, m, 1);
    ASSERT_NE(text, nullptr) << m;
    // LoadText is handed no length and has to find the end in the text itself.
    ASSERT_TRUE(lists[m - kEditorTextsMember].LoadText(reinterpret_cast<const char*>(text.get()))) << m;
  }
  for (const auto& i : items) {
    const std::string text = lists[i.member - kEditorTextsMember].GetItem(i.item);
    EXPECT_NE(text, "") << i.member << " " << i.item;
    EXPECT_TRUE(plat::cp949::NameToUtf8(text).has_value()) << i.item;
    std::string conversions;
    // Takes each percent sign with the character after it and goes on behind the pair. Unlike
    // Conversions, it keeps the sign and would record "%%" as well.
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2)) conversions += text.substr(at, 2);
    EXPECT_EQ(conversions, i.conversions) << i.member << " " << i.item;
  }
}

TEST_F(ContentSetTest, MenuTextTableHoldsEveryLineTheWindowsName) {
  MenuTextTableFree();
  ASSERT_TRUE(MenuTextTableLoad(kTextArchive, kMenuTextMember));
  ExpectLines(gMenuTextTable, kMenuTextLineCount, kMenuFormats);
  MenuTextTableFree();
}


// --- archive 19: pictures of the network, lobby and replay windows ----------

TEST_F(ContentSetTest, CreateGameAndRoomLayoutsPlaceEveryControl) {
  for (const auto& [member, records] : {std::pair{356u, 15}, std::pair{367u, 23}}) {
    LayoutTable layout;
    ASSERT_TRUE(layout.LoadFromArchive(kUi, member)) << "member " << member;
    EXPECT_EQ(layout.Count(), records) << "member " << member;
    // Record 0 spans the whole window, and its width matches the 800 pixel backdrops checked in
    // the next test.
    EXPECT_EQ(layout.GetRect(0)->width, 800) << "member " << member;
  }
}

TEST_F(ContentSetTest, WindowPicturesLoadInTheSizesTheSkinnedControlsDrawThem) {
  struct Case {
    uint32_t member;
    int32_t width, height;
  };
  const Case cases[] = {
      {102, 160, 23}, {103, 14, 14}, {104, 14, 14}, {105, 14, 14},  {106, 14, 122},
      {107, 96, 32},  {108, 96, 32}, {173, 280, 152}, {174, 72, 48}, {175, 72, 48},
      {176, 88, 48},  {177, 88, 48}, {276, 16, 10},   {277, 16, 10},
      // Create Game and the room: backdrops, slot and tribe boxes, the
      // buttons, the bars' pieces, the avatar slots.
      {100, 800, 600}, {101, 356, 24}, {109, 96, 32}, {110, 96, 32}, {113, 16, 16}, {114, 16, 16},
      {115, 198, 70},  {129, 800, 600}, {130, 332, 38}, {131, 162, 23}, {132, 162, 23}, {133, 102, 23},
      {134, 102, 23},  {135, 80, 40},  {136, 80, 40},  {137, 80, 40},  {138, 80, 40},  {139, 80, 40},
      {141, 16, 16},   {142, 16, 16},  {143, 16, 16},  {144, 16, 96},  {145, 16, 16},  {146, 16, 16},
      {147, 16, 16},   {148, 138, 16}, {149, 170, 22}, {150, 170, 22}, {151, 180, 20}, {152, 170, 22},
      {153, 170, 22},  {274, 40, 40},  {275, 40, 40},
      // The avatar and barter windows' backdrops.
      {273, 640, 480}, {298, 480, 390},
      // The Connect window: backdrop, the modes' three looks, description, OK, Cancel.
      {0, 440, 420}, {1, 190, 48}, {3, 190, 48}, {6, 190, 48}, {12, 190, 48}, {13, 400, 170}, {14, 96, 40},
      {17, 96, 40},
      // The login window: backdrop, its buttons and the server picture.
      {90, 440, 400}, {91, 128, 36}, {94, 128, 36}, {95, 96, 40}, {98, 96, 40}, {99, 120, 40},
      // The account, rank view, profile, memo and search windows' backdrops.
      {178, 440, 470}, {208, 520, 470}, {225, 420, 480}, {313, 520, 470}, {329, 520, 420},
  };
  for (const Case& c : cases) {
    DibPicture picture;
    ASSERT_TRUE(DibPictureLoadArchiveEntry(picture, kUi, c.member)) << "member " << c.member;
    EXPECT_EQ(DibPictureWidth(picture), c.width) << "member " << c.member;
    EXPECT_EQ(DibPictureHeight(picture), c.height) << "member " << c.member;
  }
  // The members between hold the text that reads as missing.
  for (uint32_t member : {116u, 140u}) {
    DibPicture picture;
    // Two checks tell a deliberate gap from a damaged archive: the member must fail to load as a
    // picture, and it must still be present and hold the placeholder text.
    EXPECT_FALSE(DibPictureLoadArchiveEntry(picture, kUi, member)) << "member " << member;
    ArchiveReader reader;
    std::unique_ptr<uint8_t[]> data = reader.LoadEntryAlloc(kUi, member, 1);
    ASSERT_NE(data, nullptr) << "member " << member;
    EXPECT_STREQ(reinterpret_cast<const char*>(data.get()), "NULL");
  }
}

TEST_F(ContentSetTest, LobbyAndChangeLobbyLayoutsPicturesAndTheEmoticonSheet) {
  for (const auto& [member, records, width] : {std::tuple{366u, 34, 800}, std::tuple{353u, 7, 400}}) {
    LayoutTable layout;
    ASSERT_TRUE(layout.LoadFromArchive(kUi, member)) << "member " << member;
    EXPECT_EQ(layout.Count(), records) << "member " << member;
    EXPECT_EQ(layout.GetRect(0)->width, width) << "member " << member;
  }
  // Every button picture of the lobby (24-76) and of Change Lobby (194-202).
  for (uint32_t member = 18; member <= 76; ++member) {
    DibPicture picture;
    EXPECT_TRUE(DibPictureLoadArchiveEntry(picture, kUi, member)) << "member " << member;
  }
  for (uint32_t member = 194; member <= 202; ++member) {
    DibPicture picture;
    EXPECT_TRUE(DibPictureLoadArchiveEntry(picture, kUi, member)) << "member " << member;
  }
  // The sheet has a cell for every code, "(a)" to "(\x7f)": 31 or more.
  DibPicture sheet;
  ASSERT_TRUE(DibPictureLoadArchiveEntry(sheet, kUi, 328));
  // The width must divide evenly, since a part cell at the right edge would not be a usable
  // picture.
  EXPECT_EQ(DibPictureWidth(sheet) % 28, 0);
  // Cells are 28 by 14 pixels. The codes 0x61 to 0x7F make 31, so a sheet of 140 by 98, with 5 * 7
  // = 35 cells, would do.
  EXPECT_GE((DibPictureWidth(sheet) / 28) * (DibPictureHeight(sheet) / 14), 31);
}

// --- archives 09, 11, 12 and 20: unit, magic and weapon bundles, death frames

class RecordArchivesTest : public ContentSetTest {
 protected:
  RecordArchivesTest() { Reset(); }
  ~RecordArchivesTest() override {
    // Runs after every test of this fixture, including those that did not start the sound.
    SoundShutdown();
    Reset();
  }
  static void Reset() {
    SpriteStoreClear();
    PaletteStoreReset();
    UnitTypesReset();
    WeaponTablesReset();
    TypeLoaderHooksReset();
  }
};

TEST_F(RecordArchivesTest, BundlesAreStoredOneMemberPerTypeWeaponAndMagic) {
  const std::pair<const char*, uint32_t> archives[] = {
      {UNIT_ARCHIVE, UNIT_TYPE_COUNT}, {WEAPON_ARCHIVE, WEAPON_COUNT}, {MAGIC_ARCHIVE, MAGIC_COUNT}};
  for (auto [archive, count] : archives) {
    // The member number is the type, weapon or magic number, so the counts must match exactly.
    ASSERT_EQ(MemberCount(archive), count) << archive;
    for (uint32_t m = 0; m < count; ++m) EXPECT_EQ(EntryMethod(archive, m), ARCHIVE_STORED) << archive << " " << m;
  }
}

TEST_F(RecordArchivesTest, TablesLoadWithTheirSoundsAndNames) {
  plat::SoundOptions options;
  options.output = plat::SoundOutput::kManual;
  ASSERT_TRUE(SoundInit(options));
  // The text tables load first because the records take their names from them, as the comparisons
  // with the name lists below show.
  ASSERT_TRUE(LoadTextTables(kTextArchive, 0));
  ASSERT_TRUE(LoadUnitTypes());
  ASSERT_TRUE(LoadWeaponTable());
  ASSERT_TRUE(LoadMagicTable());

  EXPECT_EQ(gUnitTypes[0].version, 100u);
  EXPECT_STREQ(gUnitTypes[0].name, gUnitTypeNames.GetItem(0));
  // These tables hold the number of the first sprite or sound in its store. Zero is a real number
  // there, and -1 means there is none.
  for (int a = 0; a < UNIT_ACTION_COUNT; ++a) EXPECT_GE(gUnitFirstSprite[0][a], 0) << "action " << a;
  for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) EXPECT_GE(gUnitFirstSound[0][s], 0) << "sound kind " << s;
  EXPECT_EQ(gUnitTypes[1].version, 0u) << "a record without a bundle";
  // Type 96 is a building: the same type stands as the camp's longhouse in the scenario map.
  EXPECT_EQ(gUnitTypes[96].unitKind, 2);
  EXPECT_GE(gUnitFirstSprite[96][11], 0);
  EXPECT_EQ(gUnitTypes[4].version, 0u);

  EXPECT_GE(gWeaponFirstSprite[0], 0);
  EXPECT_GE(gWeaponFirstSound[0], 0);
  EXPECT_EQ(gWeaponFirstSprite[1], -1) << "the club has no frames";
  EXPECT_GE(gWeaponFirstSound[1], 0);
  EXPECT_EQ(gWeaponTable[2].version, 0u);
  EXPECT_GE(gMagicFirstSprite[0], 0);
  EXPECT_STREQ(gMagicTable[0].name, gMagicNames.GetItem(0));
}

TEST_F(RecordArchivesTest, DeathFramesSwitchToTheAlternativeSetAndBack) {
  uint32_t word = SPRITE_SET_STANDARD;
  // The hook has to point at the word before the types load and the set is toggled. The fixture's
  // reset takes the pointer out again.
  gTypeLoaderHooks.spriteSetWord = &word;
  ASSERT_TRUE(LoadUnitTypes());
  const int32_t first = gUnitFirstSprite[0][3];
  // Copied by value, because the toggle replaces what the slot holds and a reference would then
  // compare the new frame with itself.
  const SpriteHeader standard = *SpriteSlot(first);
  ASSERT_TRUE(UnitSpriteSetToggle());
  EXPECT_EQ(word, 0u);
  // The slot number stays the same while the frame behind it changes, so units that hold the
  // number need no update.
  EXPECT_NE(plat::RecordBytes(*SpriteSlot(first)), plat::RecordBytes(standard));
  ASSERT_TRUE(UnitSpriteSetToggle());
  EXPECT_EQ(plat::RecordBytes(*SpriteSlot(first)), plat::RecordBytes(standard));
}

// Every script compiles without a fault, and every member a LOAD_SCENARIO
// names is there and compiles too.
TEST_F(ContentSetTest, ComputerPlayerScriptsCompileAndTheirLoadsExist) {
  struct Script {
    const char* archive;
    uint32_t member;
  };
  const Script scripts[] = {{kSkirmishScriptArchive, kSkirmishScriptMember},
                            {kScenarioScriptArchive, 0},
                            {kScenarioScriptArchive, kFordScenarioScriptMember},
                            {kScenarioScriptArchive, kFordScenarioScriptMember + 1}};
  for (const Script& s : scripts) {
    SCOPED_TRACE(std::string(s.archive) + " member " + std::to_string(s.member));
    // Compiles into script slot 0. The scripts it loads go into slot 1 further down, so the
    // records being walked here are not overwritten.
    ASSERT_TRUE(AiCompileScript(s.archive, s.member, 0));
    ASSERT_GT(gAiScripts[0].count, 0);
    for (int32_t i = 0; i < gAiScripts[0].count; ++i) {
      const AiScriptRecord& r = gAiScripts[0].records[i];
      ASSERT_GE(r.command, 0);
      if (r.command != AICMD_LOAD_SCENARIO) continue;
      // The first argument is a member of the skirmish archive, whichever archive the calling
      // script came from. Only this one level is followed: loads inside the loaded script are not.
      EXPECT_TRUE(AiCompileScript(kSkirmishScriptArchive, static_cast<uint32_t>(r.args[0]), 1)) << r.args[0];
    }
  }
}

// The scenario sheet's pages and dialogs: every caption and message they
// replace from the editor's tables, and the avatar select list of unit types.
TEST_F(ContentSetTest, TheScenarioPagesTextsAndAvatarListAreThere) {
  TextList lists[2];
  for (uint32_t m : {kEditorTextsMember, kEditorCaptionsMember}) {
    const std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc(kTextArchive, m, 1);
    ASSERT_NE(text, nullptr) << m;
    ASSERT_TRUE(lists[m - kEditorTextsMember].LoadText(reinterpret_cast<const char*>(text.get()))) << m;
  }
  for (uint32_t n : {76u, 700u, 701u, 806u, 807u, 811u, 812u}) EXPECT_NE(std::string(lists[0].GetItem(n)), "") << n;
  // First and last caption of each range, both included. The numbers between the ranges are not
  // looked at.
  const std::pair<uint32_t, uint32_t> captions[] = {{4, 4},     {301, 307}, {322, 336}, {342, 357}, {362, 376},
                                                    {393, 407}, {442, 450}, {501, 509}, {521, 528}, {761, 788},
                                                    {801, 831}, {871, 872}, {1001, 1004}};
  for (const auto& [first, last] : captions)
    for (uint32_t n = first; n <= last; ++n) EXPECT_NE(std::string(lists[1].GetItem(n)), "") << n;
  const std::unique_ptr<uint8_t[]> icons = ArchiveLoadEntryAlloc("Vk7_19.qvc", 348, 1);
  ASSERT_NE(icons, nullptr);
  TextList avatars;
  ASSERT_TRUE(avatars.LoadText(reinterpret_cast<const char*>(icons.get())));
  ASSERT_GT(avatars.Count(), 0u);
  for (uint32_t i = 0; i < avatars.Count(); ++i) {
    // atoi reads the leading number and ignores what follows, so an item may carry more text after
    // its type.
    const int type = std::atoi(avatars.GetItem(i));
    // Avatars come from the types below 96, the number at which the longhouse stands.
    EXPECT_TRUE(type >= 0 && type < 96) << i;
  }
}

}  // namespace set_checks
}  // namespace
