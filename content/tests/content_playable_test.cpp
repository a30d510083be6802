// The playable part of the content set through the game's own loaders: the
// four tribes' unit bundles and the level-up effect, the cursor images, the
// menu pages and the placeholders around them, a golden picture of the main
// menu in both pixel layouts, and the store budgets after a boot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "game/media/music_control.h"
#include "game/media/sound_effects.h"
#include "game/render/building_draw.h"
#include "game/render/game_blitters.h"
#include "game/render/status_overlay.h"
#include "game/render/unit_draw.h"
#include "game/render/draw_list_flush.h"
#include "game/shell/boot_load.h"
#include "game/shell/boot_services.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "game/interface/layout_state.h"
#include "game/ui/layout/layout_tables.h"
#include "game/ui/side_interface.h"
#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "platform/records/packed.h"
#include "platform/sound/direct_sound.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/ui_page/ui_page.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_queries.h"
#include "world/map/map_layers.h"
#include "world/orders/state_numbers.h"
#include "world/records/unit_bundle.h"
#include "world/services/draw_list.h"
#include "world/state/map_properties_block.h"
#include "world/terrain_edit/map_decorations.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"
#include "content/tests/content_set_dir.h"
#include "content/tests/content_text_screen.h"

namespace {

using namespace content;

// The stores, tables and sound empty before and after every test.
void ResetStores() {
  SpriteStoreClear();
  PaletteStoreReset();
  UnitTypesReset();
  WeaponTablesReset();
  TypeLoaderHooksReset();
  TextTablesReset();
  GameFontsFree();
  TextStateReset();
}

class PlayableContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / kSystemArchive)) << "no content set in " << ContentSetDir();
    ResetStores();
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    ASSERT_TRUE(SoundInit(options));
  }
  void TearDown() override {
    SoundShutdown();
    ResetStores();
    DisplayStateReset();
    ArchiveClose();
  }
  ScopedGameFolder folder_{ContentSetDir()};
};

// --- the tribes' types ---------------------------------------------------------

// The types the tribe tables name, by tribe: builder, main, supply and third
// building; then the two fighters.
struct TribeTypes {
  int32_t builder, main, supply, third, fighter, shooter;
};
constexpr TribeTypes kTribes[4] = {
    {0, 96, 98, 101, 3, 2}, {16, 112, 114, 117, 18, 17}, {32, 128, 130, 133, 33, 40}, {48, 144, 146, 149, 50, 51}};

std::vector<uint8_t> MemberBytes(const char* archive, uint32_t member) {
  std::unique_ptr<uint8_t[]> data = ArchiveLoadEntryAlloc(archive, member, 0);
  if (!data) return {};
  return std::vector<uint8_t>(data.get(), data.get() + gArchiveReader.Entry().unpackedSize);
}

TEST_F(PlayableContentTest, EveryTribeHasFullBundlesWhoseFirstSpritesAndSoundsMatchTheirRecords) {
  ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
  ASSERT_TRUE(LoadUnitTypes());
  for (int tribe = 0; tribe < 4; ++tribe) {
    const TribeTypes& t = kTribes[tribe];
    for (int32_t type : {t.builder, t.main, t.supply, t.third, t.fighter, t.shooter}) {
      SCOPED_TRACE("type " + std::to_string(type));
      const UnitTypeRecord& r = gUnitTypes[type];
      ASSERT_EQ(r.version, 100u);
      EXPECT_STREQ(r.name, gUnitTypeNames.GetItem(static_cast<uint32_t>(type)));
      const std::vector<uint8_t> bytes = MemberBytes(kUnitArchive, static_cast<uint32_t>(type));
      UnitBundleLayout layout;
      ASSERT_FALSE(UnitBundleParse(bytes, true, layout));
      ASSERT_EQ(layout.kind, UnitBundleKind::kFull);
      // Each action's sprites follow the previous action's in the store, and
      // every one is the bundle's frame with the bundle's palette.
      int32_t next = -1, table = -1;
      for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
        const int32_t first = gUnitFirstSprite[type][a];
        ASSERT_EQ(first >= 0, r.frameCount[a] > 0) << "action " << a;
        if (first < 0) continue;
        if (next >= 0) {
          EXPECT_EQ(first, next) << "action " << a;
        }
        for (int32_t f = 0; f < r.frameCount[a]; ++f) {
          SpriteHeader stored{};
          std::memcpy(&stored, bytes.data() + layout.frames[a][f].offset, sizeof stored);
          const SpriteHeader* slot = SpriteSlot(first + f);
          ASSERT_NE(slot, nullptr);
          EXPECT_EQ(slot->width, stored.width) << "action " << a << " frame " << f;
          EXPECT_EQ(slot->height, stored.height);
          if (table < 0) table = slot->colourTable;
          EXPECT_EQ(slot->colourTable, table);
        }
        next = first + r.frameCount[a];
      }
      // Sounds likewise, each slot holding the bundle's WAVE.
      int32_t nextSound = -1;
      for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
        const int32_t first = gUnitFirstSound[type][s];
        ASSERT_EQ(first >= 0, r.soundCount[s] > 0) << "sound kind " << s;
        if (first < 0) continue;
        if (nextSound >= 0) {
          EXPECT_EQ(first, nextSound) << "sound kind " << s;
        }
        for (int32_t k = 0; k < r.soundCount[s]; ++k) EXPECT_NE(gSoundChannels.slots[first + k], nullptr);
        nextSound = first + r.soundCount[s];
      }
    }
    // What the types name stays within the tribe: the builder builds the three
    // buildings, the main building trains the builder and both fighters, and
    // whatever a type needs is one of the tribe's buildings.
    // (The lists are packed fields: read element by element.)
    std::set<int32_t> built, trained;
    for (uint32_t i = 0; i < gUnitTypes[t.builder].buildableCount; ++i) built.insert(gUnitTypes[t.builder].buildableTypes[i]);
    for (uint32_t i = 0; i < gUnitTypes[t.main].producibleCount; ++i) trained.insert(gUnitTypes[t.main].producibleTypes[i]);
    EXPECT_EQ(built, (std::set<int32_t>{t.main, t.supply, t.third}));
    EXPECT_EQ(trained, (std::set<int32_t>{t.builder, t.fighter, t.shooter}));
    for (int32_t type : {t.supply, t.third, t.fighter, t.shooter}) {
      const UnitTypeRecord& r = gUnitTypes[type];
      ASSERT_GE(r.requiredCount, 1u) << type;
      for (uint32_t i = 0; i < r.requiredCount; ++i) {
        EXPECT_TRUE(r.requiredTypes[i] == t.main || r.requiredTypes[i] == t.third) << type;
      }
    }
    // Units walk (the walk table's first step of every facing moves) and
    // buildings give supply or need it.
    for (int32_t type : {t.builder, t.fighter, t.shooter}) {
      for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
        EXPECT_TRUE(gUnitTypes[type].moveStride[d][0][0] != 0 || gUnitTypes[type].moveStride[d][0][1] != 0)
            << type << " facing " << d + 1;
      }
      EXPECT_GT(gUnitTypes[type].aniLength[1], 0) << type;
      EXPECT_GE(gUnitTypes[type].groundWeapon, 0) << type;
    }
    EXPECT_GT(gUnitTypes[t.main].foodUsed, 0);
    EXPECT_GT(gUnitTypes[t.supply].foodUsed, 0);
    // A building's last construction stage is its finished picture.
    for (int32_t type : {t.main, t.supply, t.third}) EXPECT_EQ(gUnitTypes[type].frameCount[0], 3) << type;
  }
}

// The unit editor shows a record's own name and the game its text of the
// type: the set gives each type one name, in both.
TEST_F(PlayableContentTest, EveryUnitRecordCarriesTheGamesNameOfItsType) {
  ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
  int records = 0;
  for (uint32_t type = 0; type < static_cast<uint32_t>(UNIT_TYPE_COUNT); ++type) {
    const std::vector<uint8_t> bytes = MemberBytes(kUnitArchive, type);
    if (bytes.size() < sizeof(UnitTypeRecord)) continue;
    ++records;
    UnitTypeRecord r;
    std::memcpy(&r, bytes.data(), sizeof r);
    EXPECT_EQ(std::string(plat::FieldText(r.name)), std::string(gUnitTypeNames.GetItem(type))) << "type " << type;
  }
  EXPECT_GT(records, 24) << "the four tribes' types and the record-only one";
}

TEST_F(PlayableContentTest, TheLevelUpEffectIsMagicFortyFiveWithFramesItsAnimationReachesAndASound) {
  ASSERT_TRUE(LoadMagicTable());
  constexpr int32_t kLevelUp = 45;
  const MagicRecord& m = gMagicTable[kLevelUp];
  ASSERT_NE(m.version, 0u);
  ASSERT_GT(m.frameCount, 0);
  EXPECT_GE(gMagicFirstSprite[kLevelUp], 0);
  EXPECT_GE(gMagicFirstSound[kLevelUp], 0);
  ASSERT_GT(m.hitFrames, 0);
  for (int32_t i = 0; i < m.hitFrames; ++i) {
    EXPECT_GE(m.hitOrder[i], 0);
    EXPECT_LT(m.hitOrder[i], m.frameCount);
  }
  EXPECT_EQ(m.hpCost, 0);
  EXPECT_EQ(m.mpCost, 0);
  EXPECT_EQ(m.radius, 0);
}

// --- the interface archive: pages and placeholders -------------------------------

struct PageCase {
  uint32_t member;
  int32_t controls;                 // 0 .. controls - 1
  int32_t sprites;                  // at least this many page sprites (the numbers the game names)
  std::vector<int32_t> texts;       // controls the game writes texts into
  std::vector<int32_t> sliders;
  std::vector<int32_t> textFields;  // typed into
};

std::vector<PageCase> PageCases() {
  std::vector<PageCase> cases = {
      {94, 7, 1, {6}, {}, {}},           {95, 10, 38, {}, {}, {}},
      {96, 11, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}},
      {97, 3, 1, {2}, {}, {}},           {99, 2, 1, {}, {}, {}},
      {101, 6, 1, {}, {}, {}},
  };
  for (uint32_t t = 0; t < kInGamePageTribes; ++t) {
    const uint32_t b = kInGamePagesFirst + kInGamePagesPerTribe * t;
    const std::vector<int32_t> slots = {1, 2, 3, 4, 5, 6, 7, 8};
    cases.push_back({b + 0, 8, 24, {}, {}, {}});
    cases.push_back({b + 1, 11, 1, slots, {}, {}});
    cases.push_back({b + 2, 11, 1, slots, {}, slots});
    cases.push_back({b + 3, 5, 17, {}, {}, {}});
    cases.push_back({b + 4, 4, 1, {3}, {}, {}});
    cases.push_back({b + 5, 3, 1, {2}, {}, {}});
    cases.push_back({b + 6, 15, 27, {}, {4, 5, 6, 7, 8}, {}});
    cases.push_back({b + 7, 36, 15, {19, 20, 21, 22, 23, 24, 25, 26}, {}, {}});
    cases.push_back({b + 8, 28, 16, {14, 15, 16, 17, 18, 19, 20}, {}, {}});
    cases.push_back({b + 9, 16, 12, {2, 3, 4, 5, 6, 7, 8}, {}, {}});
  }
  return cases;
}

bool Has(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

TEST_F(PlayableContentTest, EveryPageLoadsStoredWithTheControlsAndSpritesTheGameNames) {
  for (const PageCase& c : PageCases()) {
    SCOPED_TRACE("page " + std::to_string(c.member));
    ArchiveReader reader;
    ASSERT_TRUE(reader.OpenEntry(kInterfaceArchive, c.member));
    EXPECT_EQ(reader.Entry().method, ARCHIVE_STORED);
    UiPage page;
    ASSERT_TRUE(UiPageLoadEntry(page, kInterfaceArchive, c.member));
    EXPECT_EQ(page.controlCount, c.controls);
    EXPECT_GE(page.spriteCount, c.sprites);
    EXPECT_EQ(page.soundCount, 1);
    // Control 0 is the page's picture, as large as the page; the rest lie on it.
    const UiControl& frame = page.controls[0];
    EXPECT_EQ(frame.state, UI_STATE_DISABLED);
    ASSERT_GE(frame.spriteDisabled, 0);
    const SpriteHeader* picture = SpriteSlot(page.spriteMark + frame.spriteDisabled);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, frame.right - frame.left + 1);
    EXPECT_EQ(picture->height, frame.bottom - frame.top + 1);
    for (int32_t i = 0; i < page.controlCount; ++i) {
      SCOPED_TRACE("control " + std::to_string(i));
      const UiControl& k = page.controls[static_cast<size_t>(i)];
      EXPECT_GE(k.left, frame.left);
      EXPECT_LE(k.right, frame.right);
      EXPECT_GE(k.top, frame.top);
      EXPECT_LE(k.bottom, frame.bottom);
      for (int32_t sprite : {k.spriteNormal, k.spriteHover, k.spritePressed, k.spriteDisabled}) {
        EXPECT_TRUE(sprite >= -1 && sprite < page.spriteCount) << sprite;
      }
      if (k.flags & UI_CONTROL_SOUNDS) {
        EXPECT_TRUE(k.soundPress >= -1 && k.soundPress < page.soundCount);
      }
      EXPECT_EQ((k.flags & UI_CONTROL_TEXT) != 0, Has(c.texts, i));
      EXPECT_EQ((k.flags & UI_CONTROL_TEXT_FIELD) != 0, Has(c.textFields, i));
      if (Has(c.textFields, i)) {
        EXPECT_GT(k.textLimit, 1);
      }
      EXPECT_EQ((k.flags & UI_CONTROL_SLIDER) != 0, Has(c.sliders, i));
      if (k.flags & UI_CONTROL_SLIDER) {
        EXPECT_GT(k.sliderRange, 1);
        for (int32_t part : {k.spriteTrack, k.spriteDecrease, k.spriteDecreaseHeld, k.spriteIncrease,
                             k.spriteIncreaseHeld, k.spriteThumb}) {
          EXPECT_TRUE(part >= 0 && part < page.spriteCount) << part;
        }
      }
    }
    UiPageFree(page);
    EXPECT_EQ(gSpriteStore.count, 0) << "freed back to its mark";
  }
}

TEST_F(PlayableContentTest, MembersNothingReadsAreFourBytePlaceholders) {
  std::vector<uint32_t> placeholders = {98, 100};
  // Members 7 and 8 of each tribe's icon banks are not read.
  for (uint32_t t = 0; t < 4; ++t) {
    placeholders.push_back(kIconBankMembersPerTribe * t + 7);
    placeholders.push_back(kIconBankMembersPerTribe * t + 8);
  }
  for (uint32_t m : placeholders) EXPECT_EQ(ArchiveEntrySize(kInterfaceArchive, m), 4) << m;
  // Between the icon banks and the menu pages: the result screen's palette
  // and sprites, then its palettes and full-screen pictures.
  for (uint32_t m = 4 * kIconBankMembersPerTribe; m < 78; ++m) EXPECT_GT(ArchiveEntrySize(kInterfaceArchive, m), 4) << m;
  for (uint32_t m = 78; m < kMainMenuPage; m += 2) {
    EXPECT_EQ(ArchiveEntrySize(kInterfaceArchive, m), 1024) << m;
    EXPECT_EQ(ArchiveEntrySize(kInterfaceArchive, m + 1), 800 * 600) << m + 1;
  }
  ArchiveReader reader;
  ASSERT_TRUE(reader.OpenEntry(kInterfaceArchive, 0));
  EXPECT_EQ(reader.Header().usedCount, kFogShadeMembers[1] + 1);
}

// Every tribe's icon banks, panel group and the panel extras load through
// the game's loaders: banks of exactly their sizes (the items' within
// theirs), the panel picture as wide as the screen and as high as the panel
// of the 800-pixel layout, the replay controls only during a replay.
TEST_F(PlayableContentTest, EveryTribesInterfaceSetsLoad) {
  const uint32_t bankMembers[] = {1, 2, 4, 6, 10};
  for (uint32_t t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    for (int b = 0; b < 5; ++b)
      EXPECT_EQ(ArchiveEntrySize(kInterfaceArchive, kIconBankMembersPerTribe * t + bankMembers[b]), kIconBankBytes[b]);
    const int64_t items = ArchiveEntrySize(kInterfaceArchive, kIconBankMembersPerTribe * t + 12);
    EXPECT_GT(items, 0);
    EXPECT_LE(items, kItemIconBankBytes);
    EXPECT_EQ(items % (38 * 38), 0);
    SpriteStoreClear();
    PaletteStoreReset();
    SideInterfaceReset();
    gLocalTribe = t;
    static bool replay = false;
    replay = t == 3;
    gSideInterfaceCalls.replayPlaying = [] { return replay; };
    ASSERT_TRUE(SideInterfaceLoad());
    SideInterfaceNoteCounts();
    ASSERT_TRUE(SideInterfaceSprites());
    const SpriteHeader* panel = SpriteSlot(gSideInterface.panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 800);
    EXPECT_EQ(panel->height, 600 - kPanelRecords[1][t].panelY);
    EXPECT_EQ(gSideInterface.extras, gSideInterface.panel + 7);
    EXPECT_EQ(gSpriteStore.count, replay ? 15 + 18 : 15);
  }
  gSideInterfaceCalls = {};
  SideInterfaceReset();
  gLocalTribe = 0;
}

// The main menu as the game draws it over a cleared screen, its version
// control showing a version, in both pixel layouts.
TEST_F(PlayableContentTest, TheMainMenuPageDrawsAsItsGoldenPictureInBothPixelLayouts) {
  constexpr int32_t kWidth = 800, kHeight = 600;
  for (const bool is555 : {false, true}) {
    SCOPED_TRACE(is555 ? "5-5-5" : "5-6-5");
    ResetStores();
    std::vector<uint16_t> screen(static_cast<size_t>(kWidth) * kHeight, 0);
    ASSERT_TRUE(UseTextScreen(screen, kWidth, kHeight, is555));
    UiPage page;
    ASSERT_TRUE(UiPageLoadEntry(page, kInterfaceArchive, kMainMenuPage));
    UiPageCentre(page, kWidth, kHeight);
    page.bitmapText = 1;
    std::snprintf(page.controls[6].text, sizeof page.controls[6].text, "Version 1.0.0");
    UiPageDraw(page, nullptr);
    UiPageFree(page);
    const auto layout = is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
    EXPECT_TRUE(testsupport::MatchesGoldenPng(
        "main_menu", testsupport::FromPixels16(screen, kWidth, kHeight, layout),
        testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / (is555 ? "main_menu_555.png" : "main_menu_565.png")));
    DisplayStateReset();
  }
}

// --- a boot of the whole set: cursors and store budgets ---------------------------

// Every archive of the set linked into a temporary game folder, so that boot
// can write its setup file beside them.
class BootedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentSetDir() / kSystemArchive)) << "no content set in " << ContentSetDir();
    for (const auto& entry : std::filesystem::directory_iterator(ContentSetDir())) {
      if (entry.path().extension() == ".QVC") std::filesystem::create_symlink(entry.path(), dir_.path() / entry.path().filename());
    }
    Reset();
    gBootServices.musicServe = [] {};
    gMusicController.startup = [] {};
    gMusicController.applyVolume = [] {};
    gMusicController.setType = [](int32_t) {};
    ASSERT_TRUE(LoadTextTables(kTextArchive, kMessageLinesMember));
    plat::SoundOptions sound;
    sound.output = plat::SoundOutput::kManual;
    ASSERT_TRUE(SoundInit(sound));
    ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
    // A setup file from an earlier run: no opening movies.
    SetupDataReset();
    gSetupData.runCount = 1;
    ASSERT_TRUE(SetupDataWrite());
    ASSERT_TRUE(BootLoad());
  }
  void TearDown() override {
    CursorReleaseSurfaces();
    DisplayShutdown(kWindow);
    SoundShutdown();
    Reset();
  }
  static void Reset() {
    BootServicesReset();
    MusicControllerCallsReset();
    LibHooksReset();
    InstallLibraryHooks();
    AppContextReset();
    SetupDataReset();
    ResetStores();
    SoftwareCursorReset();
    DisplayStateReset();
    gSoundEnabled = false;
  }

  static constexpr plat::HWND kWindow = 1;
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{0, 1};
};

TEST_F(BootedContentTest, TheStoresKeepTheirBudgetsWithTheFixedSoundsFirstAndRoomForEveryPage) {
  EXPECT_LE(gSpriteStore.count, MAX_SPRITES);
  EXPECT_LE(gPaletteStore.count, MAX_PALETTES);
  EXPECT_LE(gSoundChannels.slotCount, SOUND_SLOT_COUNT);
  // The 33 fixed sounds are slots 0-32; every bundle's sounds follow them.
  ASSERT_TRUE(gSoundEnabled);
  EXPECT_GE(gSoundChannels.slotCount, static_cast<int32_t>(kFixedSoundCount));
  for (int32_t type = 0; type < UNIT_TYPE_COUNT; ++type) {
    for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) {
      if (gUnitFirstSound[type][s] >= 0) {
        EXPECT_GE(gUnitFirstSound[type][s], static_cast<int32_t>(kFixedSoundCount));
      }
    }
  }
  std::printf("after boot: %d sprites of %d, %d palettes of %d, %d sound slots of %d\n", gSpriteStore.count,
              MAX_SPRITES, gPaletteStore.count, MAX_PALETTES, gSoundChannels.slotCount, SOUND_SLOT_COUNT);
  // Every page opens on top of what boot holds, and gives it all back.
  const int32_t sprites = gSpriteStore.count, palettes = gPaletteStore.count, sounds = gSoundChannels.slotCount;
  for (const PageCase& c : PageCases()) {
    UiPage page;
    ASSERT_TRUE(UiPageLoadEntry(page, kInterfaceArchive, c.member)) << c.member;
    UiPageFree(page);
    EXPECT_EQ(gSpriteStore.count, sprites);
    EXPECT_EQ(gPaletteStore.count, palettes);
    EXPECT_EQ(gSoundChannels.slotCount, sounds);
  }
}

TEST_F(BootedContentTest, CursorImagesPointWhereTheyScrollAndAnimateTheOrders) {
  auto pixel = [](int32_t image, int32_t x, int32_t y) { return CursorImageMemory(image)[y * kCursorSide + x]; };
  auto drawn = [&](int32_t image) {
    for (int32_t y = 0; y < kCursorSide; ++y)
      for (int32_t x = 0; x < kCursorSide; ++x)
        if (pixel(image, x, y) != 0) return true;
    return false;
  };
  // The arrow and the scroll cursors have their hot spot on their tip, at the
  // edges the view scrolls towards.
  for (int32_t image : {0, 1, 2, 3, 4, 6, 8, 9, 12}) {
    SCOPED_TRACE(image);
    const CursorHotSpot hot = gSoftwareCursor.hotSpot[image];
    EXPECT_NE(pixel(image, hot.x, hot.y), 0);
    if (image == 0) {
      EXPECT_LT(hot.x, 4);
      EXPECT_LT(hot.y, 4);
      continue;
    }
    EXPECT_EQ(hot.y < 8, (image & 1) != 0);
    EXPECT_EQ(hot.x > 24, (image & 2) != 0);
    EXPECT_EQ(hot.y > 24, (image & 4) != 0);
    EXPECT_EQ(hot.x < 8, (image & 8) != 0);
  }
  // Busy and the single order cursors aim from the middle.
  for (int32_t image : {7, 13, 16, 36, 72}) {
    EXPECT_TRUE(drawn(image)) << image;
    EXPECT_EQ(gSoftwareCursor.hotSpot[image].x, 16) << image;
    EXPECT_EQ(gSoftwareCursor.hotSpot[image].y, 16) << image;
  }
  // Animated cursors: every frame drawn, each unlike the one before.
  const std::pair<int32_t, int32_t> animations[] = {{40, 8}, {48, 8}, {56, 8}, {64, 8}, {80, 4}, {92, 4}, {96, 4}};
  for (auto [first, frames] : animations) {
    for (int32_t f = 0; f < frames; ++f) {
      SCOPED_TRACE(first + f);
      EXPECT_TRUE(drawn(first + f));
      EXPECT_EQ(gSoftwareCursor.hotSpot[first + f].x, 16);
      if (f > 0) {
        EXPECT_FALSE(std::equal(CursorImageMemory(first + f), CursorImageMemory(first + f) + kCursorSide * kCursorSide,
                                CursorImageMemory(first + f - 1)));
      }
    }
  }
  // Images no cursor state shows are empty.
  for (int32_t image : {5, 10, 11, 14, 30, 76, 88}) EXPECT_FALSE(drawn(image)) << image;
}

// Every tribe's buildings are seen wherever they stand: idle (the finished
// picture under its looping animation), under construction, and while they
// train, each drawn by the game's building drawer onto a cleared screen; and
// each lies on its footprint, which hangs from the building's position, as
// does the picture of the placement preview.
TEST_F(BootedContentTest, EveryTribesBuildingsAreDrawnIdleUnderConstructionAndTraining) {
  UnitPoolFresh();
  struct Drawn {
    int64_t all = 0, onFootprint = 0;
  };
  constexpr int32_t kAtX = 300, kAtY = 250;
  // The pixels drawn by `draw` at (kAtX, kAtY), and those of them on the
  // footprint of a building of `type` there.
  const auto drawnPixels = [](int32_t type, auto draw) {
    DisplayClear();
    draw();
    const UnitTypeRecord& r = gUnitTypes[type];
    Drawn d;
    for (int32_t y = 0; y < gDisplayState.height; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
      for (int32_t x = 0; x < gDisplayState.width; ++x) {
        if (row[x] == 0) continue;
        ++d.all;
        if (x >= kAtX && x < kAtX + r.gridWidth * 32 && y >= kAtY && y < kAtY + r.gridHeight * 32) ++d.onFootprint;
      }
    }
    return d;
  };
  const struct {
    const char* name;
    uint32_t state;
    int32_t construction;
  } kSituations[] = {{"idle", STATE_IDLE, 0}, {"under construction", STATE_IDLE, 1}, {"training", STATE_TRAIN_START, 0}};
  for (const TribeTypes& t : kTribes) {
    for (int32_t type : {t.main, t.supply, t.third}) {
      const UnitTypeRecord& r = gUnitTypes[type];
      const int64_t footprint = int64_t{r.gridWidth} * r.gridHeight * 32 * 32;
      for (const auto& s : kSituations) {
        if (s.state == STATE_TRAIN_START && r.producibleCount == 0) continue;
        SCOPED_TRACE(std::string("type ") + std::to_string(type) + " " + s.name);
        const uint32_t unit = UnitAlloc();
        ASSERT_NE(unit, 0u);
        UnitRecord& u = UnitAt(unit);
        u.type = static_cast<uint32_t>(type);
        u.life = 1;
        u.hp = u.maxHp = static_cast<int32_t>(r.hp);
        u.state = s.state;
        u.bag[0] = s.construction;
        u.progress = r.buildTime / 2;
        u.x = u.cellX = 320;
        u.y = u.cellY = 320;
        // A good part of the footprint shows the building (half-built walls
        // stand lower than finished ones), and the picture stays on it.
        const Drawn d = drawnPixels(type, [unit] { DrawBuilding(unit, kAtX, kAtY); });
        EXPECT_GT(d.all * 4, footprint);
        EXPECT_EQ(d.onFootprint, d.all);
        UnitFreeLive(unit);
      }
      SCOPED_TRACE(std::string("type ") + std::to_string(type) + " placement preview");
      const Drawn preview = drawnPixels(type, [type] { DrawBuildingPreview(type, kAtX, kAtY); });
      EXPECT_GT(preview.all * 2, footprint);
      EXPECT_EQ(preview.onFootprint, preview.all);
    }
  }
  // The idle bases side by side, a tribe a row: main building, supply
  // building, third building.
  DisplayClear();
  for (int tribe = 0; tribe < 4; ++tribe) {
    const TribeTypes& t = kTribes[tribe];
    const int32_t types[] = {t.main, t.supply, t.third};
    for (int k = 0; k < 3; ++k) {
      const uint32_t unit = UnitAlloc();
      UnitRecord& u = UnitAt(unit);
      u.type = static_cast<uint32_t>(types[k]);
      u.owner = static_cast<uint32_t>(tribe);
      u.life = 1;
      u.hp = u.maxHp = static_cast<int32_t>(gUnitTypes[types[k]].hp);
      u.state = STATE_IDLE;
      u.bag[0] = 0;
      DrawBuilding(unit, 60 + 260 * k, 25 + 145 * tribe);
      UnitFreeLive(unit);
    }
  }
  std::vector<uint16_t> screen;
  for (int32_t y = 0; y < gDisplayState.height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    screen.insert(screen.end(), row, row + gDisplayState.width);
  }
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "idle_bases",
      testsupport::FromPixels16(screen, gDisplayState.width, gDisplayState.height,
                                gDisplayState.is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565),
      testsupport::SourcePath(FEN_CONTENT_GOLDEN_DIR) / "idle_bases_565.png"));
}

// Every berry bush picture (four kinds at four stages) is drawn over the two
// cells the bush stands on: a pointer on any pixel of it finds the bush, as
// the hover's tooltip and a right click look for it, and the middle of each
// of its two cells shows the picture.
TEST_F(BootedContentTest, EveryBerryBushIsDrawnWhereThePointerFindsIt) {
  ASSERT_GE(gResourceSpriteFirst, 0);
  MapLayersClear();
  FogGridsClear();
  const MapPropertiesBlock before = gMapProperties;
  gMapProperties.width = gMapProperties.height = 16;
  constexpr int32_t kCx = 6, kCy = 6;
  const int left = MapCellIndex(kCx, kCy), right = MapCellIndex(kCx + 1, kCy);
  const auto lit = [](int32_t x, int32_t y) {
    return reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y])[x] != 0;
  };
  for (uint32_t number = 0; number < 16; ++number) {
    SCOPED_TRACE("bush picture " + std::to_string(number));
    gMapObjects[left] = static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8 | number;
    gMapObjects[right] = static_cast<uint32_t>(OBJECT_KIND_RESOURCE) << 8 | OBJECT_RIGHT_CELL;
    gFogGrid1[left] = gFogGrid1[right] = FOG_EXPLORED | FOG_VISIBLE;
    DisplayClear();
    DrawListReset();
    DrawMapDecorations(0, 0, 16 * MAP_CELL_PIXELS, 16 * MAP_CELL_PIXELS, true);
    DrawListFlush();
    int64_t drawn = 0, found = 0;
    for (int32_t y = 0; y < 16 * MAP_CELL_PIXELS; ++y) {
      for (int32_t x = 0; x < 16 * MAP_CELL_PIXELS; ++x) {
        if (!lit(x, y)) continue;
        ++drawn;
        MapPoint at{};
        found += MapFindVisibleKind1Point({x, y}, &at) ? 1 : 0;
      }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(found, drawn);
    EXPECT_TRUE(lit(kCx * MAP_CELL_PIXELS + 16, kCy * MAP_CELL_PIXELS + 16));
    EXPECT_TRUE(lit((kCx + 1) * MAP_CELL_PIXELS + 16, kCy * MAP_CELL_PIXELS + 16));
  }
  DrawListReset();
  MapLayersClear();
  FogGridsClear();
  gMapProperties = before;
}

// --- the players' colours ---------------------------------------------------------

// The hue (degrees), chroma and brightness of a screen pixel of the display's
// pixel layout, its channels widened to eight bits.
struct Tone {
  double hue = 0;
  int chroma = 0, sum = 0;
};
Tone ToneOf(uint16_t pixel) {
  const bool is555 = gDisplayState.is555 != 0;
  const int r = (is555 ? pixel >> 10 & 31 : pixel >> 11 & 31) << 3;
  const int g = is555 ? (pixel >> 5 & 31) << 3 : (pixel >> 5 & 63) << 2;
  const int b = (pixel & 31) << 3;
  const int most = std::max({r, g, b}), least = std::min({r, g, b});
  Tone t;
  t.chroma = most - least;
  t.sum = r + g + b;
  if (t.chroma == 0) return t;
  const double c = t.chroma;
  t.hue = most == r ? 60 * std::fmod((g - b) / c + 6, 6) : most == g ? 60 * ((b - r) / c + 2) : 60 * ((r - g) / c + 4);
  return t;
}
double HueDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}
// The pixels of the back surface that show a colour rather than a grey.
constexpr int kLeastChroma = 24;
std::vector<uint16_t> ColouredScreenPixels() {
  std::vector<uint16_t> out;
  for (int32_t y = 0; y < gDisplayState.height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    for (int32_t x = 0; x < gDisplayState.width; ++x)
      if (ToneOf(row[x]).chroma >= kLeastChroma) out.push_back(row[x]);
  }
  return out;
}
std::vector<uint16_t> ScreenPixels() {
  std::vector<uint16_t> out;
  for (int32_t y = 0; y < gDisplayState.height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    out.insert(out.end(), row, row + gDisplayState.width);
  }
  return out;
}

// Each player is shown in one hue of its own wherever the game shows it: its
// colour mark in the statistics overlay (the hue the others are held to), the
// ten team colours its units, buildings and effects take from colour table 0,
// darkest first (the minimap's dots are two of them), a building of its own,
// and the start marker the map editor draws with its team colours. No two
// players share a hue.
TEST_F(BootedContentTest, EachPlayerIsShownInOneHueOfItsOwnEverywhere) {
  constexpr double kSameHue = 12, kDistinctHues = 20;
  gLocalTribe = 0;
  ASSERT_TRUE(SideInterfaceLoad());
  SideInterfaceNoteCounts();
  ASSERT_TRUE(SideInterfaceSprites());
  ASSERT_GE(gSideInterface.extras, 0);
  ASSERT_GE(gSystemSpriteBases.unusedGroup, 0);
  UnitPoolFresh();
  const uint32_t building = UnitAlloc();
  ASSERT_NE(building, 0u);
  UnitRecord& u = UnitAt(building);
  u.type = static_cast<uint32_t>(kTribes[0].main);
  u.life = 1;
  u.hp = u.maxHp = static_cast<int32_t>(gUnitTypes[u.type].hp);
  u.state = STATE_IDLE;
  const auto buildingOf = [&](uint32_t owner) {
    u.owner = owner;
    DisplayClear();
    DrawRecord record{};
    record.kind = 5;
    record.object = building;
    record.x = 300;
    record.y = 250;
    DrawUnitRecord(record);
    return ScreenPixels();
  };
  double hues[PLAYER_COUNT] = {};
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    SCOPED_TRACE("player " + std::to_string(p));
    DisplayClear();
    StatusSprite(gSideInterface.extras + p, 10, 10);
    const std::vector<uint16_t> mark = ColouredScreenPixels();
    ASSERT_FALSE(mark.empty());
    hues[p] = ToneOf(mark[0]).hue;
    for (uint16_t pixel : mark) EXPECT_LT(HueDistance(ToneOf(pixel).hue, hues[p]), kSameHue);

    int previous = -1;
    for (int k = 0; k < 10; ++k) {
      const Tone t = ToneOf(gPaletteStore.colourTables[0][16 * p + k]);
      EXPECT_GE(t.chroma, kLeastChroma) << "team colour " << k;
      EXPECT_LT(HueDistance(t.hue, hues[p]), kSameHue) << "team colour " << k;
      EXPECT_GT(t.sum, previous) << "team colour " << k;
      previous = t.sum;
    }

    // The building's pixels that another owner's building shows otherwise
    // are its team colours.
    const std::vector<uint16_t> own = buildingOf(static_cast<uint32_t>(p));
    const std::vector<uint16_t> other = buildingOf(static_cast<uint32_t>((p + 1) % PLAYER_COUNT));
    int64_t team = 0;
    for (size_t i = 0; i < own.size(); ++i) {
      if (own[i] == other[i]) continue;
      ++team;
      EXPECT_LT(HueDistance(ToneOf(own[i]).hue, hues[p]), kSameHue) << "building pixel " << i;
    }
    EXPECT_GT(team, 20);

    DisplayClear();
    gGameBlit.teamSlot = static_cast<uint8_t>(p);
    BlitRleTeam(gSystemSpriteBases.unusedGroup + p, 100, 100);
    const std::vector<uint16_t> marker = ColouredScreenPixels();
    EXPECT_FALSE(marker.empty());
    for (uint16_t pixel : marker) EXPECT_LT(HueDistance(ToneOf(pixel).hue, hues[p]), kSameHue) << "start marker";
  }
  for (int p = 0; p < PLAYER_COUNT; ++p)
    for (int q = p + 1; q < PLAYER_COUNT; ++q)
      EXPECT_GE(HueDistance(hues[p], hues[q]), kDistinctHues) << "players " << p << " and " << q;
  UnitFreeLive(building);
  GameBlitReset();
  SideInterfaceReset();
}

}  // namespace
