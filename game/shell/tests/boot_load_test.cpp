// Boot loading on the null display with the sample content set: every step in
// order with music served after each, the progress bar, the groups' bases,
// each fatal step's box, and the first boot's opening movies.
#include "game/frontend/menu/front_end_page.h"
#include "game/shell/boot_load.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "game/render/fog_tiles.h"
#include "game/media/music_control.h"
#include "game/media/sound_effects.h"
#include "game/shell/boot_progress.h"
#include "game/shell/boot_services.h"
#include "game/shell/cursor_images.h"
#include "game/shell/library_hooks.h"
#include "game/shell/loading_picture.h"
#include "game/shell/save_folder.h"
#include "game/render/screen_setup.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "game/shell/tests/shell_fixture.h"
#include "game/ui/interface_sprites.h"
#include "platform/clock/manual_clock.h"
#include "platform/display/dd_results.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/fs/file_ops.h"
#include "platform/records/packed.h"
#include "platform/sound/direct_sound.h"
#include "platform/win/window_send.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/services/window_requests.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/services/game_hooks.h"
#include "world/terrain_edit/map_decorations.h"
#include "world/types/type_loader_hooks.h"
#include "testsupport/checkout_paths.h"

namespace {

using shelltest::ContentDir;
using shelltest::LinkContentInto;

// What boot asked of the modules outside it, in order, and the boxes it
// asked the main window for.
struct Calls {
  std::vector<std::string> log;
  // Counts music serves. Boot serves music once after each finished step, so this is also the
  // number of steps done.
  int serves = 0;
  struct Box {
    uint32_t message;
    std::string caption;
    std::string file;
    uint32_t member;
    std::string text;
  };
  std::vector<Box> boxes;
};
// The hooks installed by the tests capture nothing and reach the running test's record through
// this pointer. It is set in SetUp and null again after TearDown.
Calls* gCalls = nullptr;

// Puts the number of serves so far before the entry. An entry made during step 4 therefore begins
// with 3, because only three steps have been served by then.
void Log(std::string what) { gCalls->log.push_back(std::to_string(gCalls->serves) + " " + std::move(what)); }

// Takes the place of the window that would show a box. The texts are copied out of the application
// context at the moment of sending, so later changes to the context do not alter what was
// recorded. It answers 0 at once, so boot carries on without a user.
class BoxRecorder final : public plat::WindowSender {
 public:
  intptr_t Send(plat::HWND, uint32_t message, uintptr_t, intptr_t) override {
    gCalls->boxes.push_back({message, gAppContext.caption, gAppContext.failingFileName, gAppContext.failingFileNumber,
                             gAppContext.messageText});
    return 0;
  }
};

// The mode set's screen set-up, noted.
void LogModeSet() {
  // The real set-up runs first, so that the width noted is the one it leaves in the display state.
  ScreenSetupForMode();
  Log("mode " + std::to_string(gDisplayState.width));
}

const char* Line(int n) { return gMessageLines.Line(static_cast<uint32_t>(n)); }

class BootLoadTest : public ::testing::Test {
 protected:
  // The order matters. Reset puts the default hooks in place, so the recording ones must follow
  // it; the content must be in the test's folder before the text tables are read from there; sound
  // and display are opened last, with the hooks already set.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentDir() / content::kSystemArchive))
        << "no content set in " << ContentDir();
    gCalls = &calls_;
    previousSender_ = plat::SetWindowSender(&boxes_);
    Reset();
    gBootServices.musicServe = [] { ++gCalls->serves; };
    gBootServices.imeGetNativeMode = [] { Log("ime"); };
    gBootServices.aiBuildProducerIndex = [] { Log("producers"); };
    gMusicController.startup = [] { Log("music startup"); };
    gMusicController.applyVolume = [] { Log("music volume"); };
    gMusicController.setType = [](int32_t type) { Log("music type " + std::to_string(type)); };
    gLibHooks.ScreenSetupForMode = LogModeSet;
    LinkContent();
    ASSERT_TRUE(LoadTextTables(content::kTextArchive, content::kMessageLinesMember));
    plat::SoundOptions sound;
    sound.output = plat::SoundOutput::kManual;
    ASSERT_TRUE(SoundInit(sound));
    ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
    // Drops anything the set-up itself has noted, so that the log holds only what BootLoad causes.
    calls_.log.clear();
  }
  // Cursor surfaces go before the display they were made on. The record is let go last, once Reset
  // has replaced the hooks that write to it.
  void TearDown() override {
    CursorReleaseSurfaces();
    DisplayShutdown(kWindow);
    SoundShutdown();
    Reset();
    plat::SetWindowSender(previousSender_);
    gCalls = nullptr;
  }
  // Puts the global state that boot fills back to its starting values. It serves before and after
  // each test, and in the middle of the movie test, where it plays the part of a new process.
  static void Reset() {
    BootServicesReset();
    MusicControllerCallsReset();
    LibHooksReset();
    // Has to follow LibHooksReset, which would otherwise wipe out the hooks installed here.
    InstallLibraryHooks();
    AppContextReset();
    BootProgressReset();
    SystemSpriteBasesReset();
    InterfaceSpritesReset();
    SetupDataReset();
    GameFontsFree();
    TextStateReset();
    TextTablesReset();
    SpriteStoreClear();
    PaletteStoreReset();
    SoftwareCursorReset();
    DisplayStateReset();
    TypeLoaderHooksReset();
    plat::display_test::Reset();
    plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
    gSoundEnabled = false;
    gMainPalette = -1;
    gBootSpriteCount = 0;
  }

  void LinkContent() { LinkContentInto(dir_.path()); }

  // Replaces an archive of the set by a copy in which member `member` is one
  // byte long (`cut` false) or in which it and every later member are gone.
  void WriteArchiveWith(const std::string& archive, uint32_t member, bool cut) {
    struct Member {
      std::string name;
      uint8_t method;
      std::string bytes;
    };
    std::vector<Member> members;
    {
      // Reads the members from the content set itself, not from the test's folder. The folder
      // scope ends with this block, so the writing below goes to the test's folder again.
      ScopedGameFolder content(ContentDir());
      ArchiveReader reader;
      ASSERT_TRUE(reader.OpenEntry(archive, 0));
      const uint32_t count = reader.Header().usedCount;
      // With `cut` and member 10, members 0 to 9 are kept; with `cut` and member 0, nothing is.
      // Without `cut` every member is kept, so the numbers of the others do not move.
      for (uint32_t m = 0; m < count && !(cut && m >= member); ++m) {
        ASSERT_TRUE(reader.LoadEntry(archive, m));
        std::string bytes(reader.Entry().unpackedSize, '\0');
        ASSERT_TRUE(reader.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
        // The length is bounded by 12 because a name that fills its field need not end in a zero
        // byte. The changed member keeps its name and method and only its content becomes the
        // single byte.
        members.push_back({std::string(reader.Entry().name, strnlen(reader.Entry().name, 12)), reader.Entry().method,
                           m == member ? std::string("x") : std::move(bytes)});
      }
    }
    // The existing archive goes first, since the writer adds entries to an archive that is already
    // there.
    std::filesystem::remove(dir_.path() / archive);
    for (const Member& m : members) {
      ASSERT_TRUE(ArchiveBeginEntry(archive, m.name, 1000, m.method));
      ASSERT_TRUE(ArchiveWriteEntryData(m.bytes.data(), static_cast<uint32_t>(m.bytes.size())));
      ASSERT_TRUE(ArchiveEndEntry());
    }
    ArchiveWriterClose();
    // Cutting at member 0 leaves nothing to write, and the archive is then absent altogether.
    if (members.empty()) std::filesystem::remove(dir_.path() / archive);
  }

  // A setup file from an earlier run, so that no opening movies play.
  static void WriteSetupFile() {
    SetupDataReset();
    gSetupData.runCount = 6;
    ASSERT_TRUE(SetupDataWrite());
  }

  static uint16_t BackAt(int x, int y) {
    // The row offset counts bytes, so it is added before the cast; x then counts 16-bit pixels.
    return reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y])[x];
  }

  // Only a number handed to the display calls; this fixture creates no window.
  static constexpr plat::HWND kWindow = 1;
  Calls calls_;
  BoxRecorder boxes_;
  plat::WindowSender* previousSender_ = nullptr;
  testsupport::TempGameDir dir_;
  // Declared after dir_, because members are built in order and destroyed in reverse: the folder
  // exists before it becomes the current one, and stops being current before dir_ goes.
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{0, 1};
};

TEST_F(BootLoadTest, EveryStepRunsInOrderWithMusicServedAfterEach) {
  WriteSetupFile();
  ASSERT_TRUE(BootLoad());
  EXPECT_TRUE(calls_.boxes.empty());
  EXPECT_EQ(calls_.serves, kBootStepCount);
  // The music starts at step 4, the menu music and the input method's mode
  // at step 8, and the producers at step 20.
  const std::vector<std::string> expected = {"3 music startup", "3 music volume", "7 music type 2", "7 ime",
                                             "19 producers"};
  EXPECT_EQ(calls_.log, expected);
  EXPECT_EQ(gSetupData.runCount, 7u);
  EXPECT_EQ(gBootProgress.counter, BOOT_PROGRESS_TOTAL);
  EXPECT_TRUE(gSoundEnabled);
  EXPECT_GE(gMainPalette, 0);
  EXPECT_EQ(gBootSpriteCount, gSpriteStore.count);
  // Boot hands its own functions to the type loader and the world code, which lets them move the
  // bar and draw fog without calling the shell or the renderer directly.
  EXPECT_EQ(gTypeLoaderHooks.bootProgressStep, BootProgressStep);
  EXPECT_EQ(gWorldGameHooks.drawFogTileShade, DrawFogTileShade);

  // The font palette's colours became the text colours.
  const int32_t font = PaletteLoadArchiveEntry(content::kSystemArchive, content::kFontPaletteMember);
  ASSERT_GE(font, 0);
  EXPECT_EQ(gTextState.textColours, gPaletteStore.colourTables[font]);
  EXPECT_EQ(gTextState.textPalette[15].red, gPaletteStore.palettes[font].entries[15].red);
  EXPECT_EQ(gTextState.textPalette[15].blue, gPaletteStore.palettes[font].entries[15].blue);
  EXPECT_EQ(gFontSlots[GAME_FONT_WIDE].type, FONT_TYPE_KSX1001);

  // Each run of groups starts where the sprites before it end.
  const SystemSpriteBases& b = gSystemSpriteBases;
  // Each difference is the number of sprites in the run before. If bushes began at 100, fires
  // would begin at 116, explosions at 116 + 567 = 683, rubble at 683 + 95 = 778 and items at 778 +
  // 66 = 844. A sprite added to or lost from one run moves all later bases.
  EXPECT_EQ(b.unusedGroup, b.terrainEffects + 8);
  EXPECT_EQ(b.bushes, b.unusedGroup + 8);
  EXPECT_EQ(b.fires, b.bushes + 4 * 4);
  EXPECT_EQ(gResourceSpriteFirst, b.bushes);
  EXPECT_EQ(b.explosions, b.fires + 9 * 63);
  EXPECT_EQ(b.rubble, b.explosions + 5 * 19);
  EXPECT_EQ(b.items, b.rubble + 22 * 3);
  const InterfaceSprites& ui = gInterfaceSprites;
  EXPECT_EQ(ui.characters, b.items + 120 + 6);
  // The characters base points 6 sprites into its run of 49, so the next run starts at characters
  // - 6 + 49. With items at 844, characters is 970 and the owner markers begin at 1013.
  EXPECT_EQ(ui.ownerMarkers, ui.characters - 6 + 49);
  EXPECT_EQ(ui.status, ui.ownerMarkers + 64);
  EXPECT_EQ(ui.orderMarkers, ui.status + 40);
  // The order markers are the last run, of 8 sprites, and nothing may be loaded after them.
  EXPECT_EQ(gSpriteStore.count, ui.orderMarkers + 8);

  // The cursor images with their hot spots: the arrow points from its tip.
  EXPECT_EQ(gSoftwareCursor.hotSpot[0].x, 1);
  EXPECT_EQ(gSoftwareCursor.hotSpot[0].y, 1);
  // The image lies row by row, so this is the pixel at column 1 of row 1, right under the hot
  // spot. It must hold a colour for the arrow to have its tip there.
  EXPECT_NE(CursorImageMemory(0)[1 * kCursorSide + 1], 0);
}

TEST_F(BootLoadTest, TheFullBarLiesGoldOverTheLoadingPicture) {
  WriteSetupFile();
  ASSERT_TRUE(BootLoad());
  constexpr int kX = 231, kY = 513, kW = 349, kH = 32;
  // Copies the rectangle from the back surface row by row, which is the order the picture
  // comparison expects. The last frame of the bar is still there after BootLoad has returned.
  std::vector<uint16_t> region;
  for (int y = kY; y < kY + kH; ++y)
    for (int x = kX; x < kX + kW; ++x) region.push_back(BackAt(x, y));
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "bar", testsupport::FromPixels16(region, kW, kH, testsupport::PixelLayout::Rgb565),
      testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / "boot_bar.png"));
}

// One way to damage the content set and the step that must stop on it. Steps are counted from 1,
// so a failure in step 7 leaves 6 serves behind.
struct FatalCase {
  const char* what;
  int step;
  const char* archive;  // the archive changed
  uint32_t member;
  bool cut;             // the member and every later one removed, else one byte long
  int nameLine;         // shown in place of the archive's name, or -1
};
// Two kinds of damage are used: a member that exists but is far too short, and an archive that
// ends before the member. Several rows share a step where that step loads more than one thing;
// step 16, for example, reads weapons, magic, upgrades and items.
const FatalCase kFatalCases[] = {
    {"LoadingPicture", 7, content::kSystemArchive, content::kLoadingPictureMember, false, -1},
    {"MainPalette", 9, content::kSystemArchive, content::kMainPaletteMember, false, -1},
    {"CursorImages", 10, content::kSystemArchive, content::kCursorImagesMember, false, -1},
    {"Font", 11, content::kSystemArchive, content::kSyllableFontMember, false, -1},
    {"SmallFont", 11, content::kSystemArchive, content::kSmallSyllableFontMember, false, -1},
    {"FontPalette", 12, content::kSystemArchive, content::kFontPaletteMember, false, -1},
    {"DirectionTable", 14, content::kDirectionArchive, content::kDirection8Member, false, -1},
    {"UnitType", 15, content::kUnitArchive, 50, true, kLineUnitTypesFailed},
    {"Weapon", 16, content::kWeaponArchive, 10, true, kLineWeaponsFailed},
    {"Magic", 16, content::kMagicArchive, 5, true, kLineMagicFailed},
    {"Upgrades", 16, content::kTableArchive, 0, false, kLineUpgradesFailed},
    {"Items", 16, content::kTableArchive, 2, false, kLineItemsFailed},
    {"FogShades", 18, content::kInterfaceArchive, content::kFogShadeMembers[1], true, kLineTerrainFailed},
    {"Fire", 19, content::kDirectionArchive, 300, true, -1},
    {"InterfaceGroup", 19, content::kInterfaceArchive, 260, false, -1},
};

class BootFatalStep : public BootLoadTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(BootFatalStep, ShowsItsBoxAndNoLaterStepRuns) {
  const FatalCase& c = GetParam();
  WriteSetupFile();
  WriteArchiveWith(c.archive, c.member, c.cut);
  EXPECT_FALSE(BootLoad());
  // The failing step is not served, so the count stops one short of its number.
  EXPECT_EQ(calls_.serves, c.step - 1);
  // Every call noted came from a step before the failing one.
  for (const std::string& entry : calls_.log) EXPECT_LT(std::stoi(entry), c.step - 1) << entry;
  ASSERT_EQ(calls_.boxes.size(), 1u);
  const Calls::Box& box = calls_.boxes[0];
  EXPECT_EQ(box.message, WM_USER_FATAL_FILE_ERROR);
  EXPECT_EQ(box.caption, Line(kLineFileErrorCaption));
  EXPECT_EQ(box.file, c.nameLine < 0 ? std::string(c.archive) : std::string(Line(c.nameLine)));
  // For a cut archive this is the first missing member, so loading must stop at the first failure
  // and not report a later one.
  EXPECT_EQ(box.member, c.member);
}

// The `what` text becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Boot, BootFatalStep, ::testing::ValuesIn(kFatalCases),
                         [](const ::testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.what); });

// Started in a folder without the content set: no setup file is written
// there, and the box names the system archive by the path it was looked for at.
TEST_F(BootLoadTest, InAFolderWithoutTheSystemArchiveNothingIsWrittenAndTheBoxSaysWhereItLooked) {
  std::filesystem::remove(dir_.path() / content::kSystemArchive);
  EXPECT_FALSE(BootLoad());
  // Two steps finish without the archive and the third, which needs the loading palette, stops
  // boot.
  EXPECT_EQ(calls_.serves, 2);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / kSetupFileName));
  ASSERT_EQ(calls_.boxes.size(), 1u);
  const Calls::Box& box = calls_.boxes[0];
  EXPECT_EQ(box.message, WM_USER_FATAL_FILE_ERROR);
  EXPECT_EQ(box.caption, Line(kLineFileErrorCaption));
  // Made absolute and normalised the same way as the reported path, since the two are compared as
  // plain text.
  EXPECT_EQ(box.file, std::filesystem::absolute(dir_.path() / content::kSystemArchive).lexically_normal().string());
  EXPECT_EQ(box.member, content::kLoadingPaletteMember);
}

TEST_F(BootLoadTest, CursorSurfacesThatCannotBeMadeShowTheDisplaysErrorUnderLine28) {
  DisplayShutdown(kWindow);
  ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
  // Set only after DisplayInit, whose own surfaces must still succeed. The failure then falls into
  // boot's first step, which is why no serve is counted.
  plat::display_test::InjectCreateSurfaceFailure(1, plat::DDERR_OUTOFVIDEOMEMORY);
  EXPECT_FALSE(BootLoad());
  EXPECT_EQ(calls_.serves, 0);
  ASSERT_EQ(calls_.boxes.size(), 1u);
  EXPECT_EQ(calls_.boxes[0].message, WM_USER_FATAL_MESSAGE);
  EXPECT_EQ(calls_.boxes[0].caption, Line(kLineCursorSurfacesCaption));
  EXPECT_EQ(calls_.boxes[0].text, gDisplayState.lastErrorName);
  // Two empty strings would pass the comparison above, so the text must also be shown to exist.
  EXPECT_FALSE(calls_.boxes[0].text.empty());
}

TEST_F(BootLoadTest, AMissingSoundEffectLeavesSoundOffAndBootGoesOn) {
  WriteSetupFile();
  // The same one-byte damage that is fatal in other archives. Here boot must show no box, turn
  // sound off and still go through every step.
  WriteArchiveWith(content::kSoundArchive, 17, false);
  EXPECT_TRUE(BootLoad());
  EXPECT_TRUE(calls_.boxes.empty());
  EXPECT_FALSE(gSoundEnabled);
  EXPECT_EQ(calls_.serves, kBootStepCount);
}

TEST_F(BootLoadTest, TheFirstBootPlaysTheOpeningMoviesAndTheNextNone) {
  // No setup file: it is created, and the three movies play in 640 x 480.
  ASSERT_TRUE(BootLoad());
  EXPECT_EQ(gSetupData.runCount, 1u);
  // Each movie overwrites this field, so finding the third one's number shows that the sequence
  // ran to its end.
  EXPECT_EQ(gAppContext.movieArchiveMember, content::kOpeningMovieMembers[2]);
  EXPECT_EQ(gAppContext.movieFailed, 0u);
  // Everything about the movies carries the number 5, so it belongs to step 6: the mode goes to
  // 640 for them and back to 800 before the next step begins.
  const std::vector<std::string> first = {"3 music startup", "3 music volume", "5 mode 640", "5 music type 1",
                                          "5 mode 800",      "7 music type 2", "7 ime",
                                          "19 producers"};
  EXPECT_EQ(calls_.log, first);

  // The next start finds the file: no movies, the counter one higher.
  CursorReleaseSurfaces();
  DisplayShutdown(kWindow);
  // Clears the program's state but not the test's folder. The setup file written by the first boot
  // stays, and that alone makes this a second start.
  Reset();
  // Assigned in place, so gCalls still points at the right record.
  calls_ = Calls{};
  gBootServices.musicServe = [] { ++gCalls->serves; };
  gLibHooks.ScreenSetupForMode = LogModeSet;
  gMusicController.setType = [](int32_t type) { Log("music type " + std::to_string(type)); };
  ASSERT_TRUE(LoadTextTables(content::kTextArchive, content::kMessageLinesMember));
  ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
  calls_.log.clear();
  ASSERT_TRUE(BootLoad());
  EXPECT_EQ(gSetupData.runCount, 2u);
  // Reset took the other recording hooks away and only three were put back, so start-up, volume,
  // input method and producers leave no entry here. What counts is that no mode change and no
  // music type 1 appear.
  EXPECT_EQ(calls_.log, std::vector<std::string>{"7 music type 2"});
}

// --- the game thread's program with the real start-up ---------------------

class BootToFrontEnd : public shelltest::ShellFixture {};

TEST_F(BootToFrontEnd, BootReachesTheMainMenuWithTheArrowShownAndAltF4Leaves) {
  LinkContentInto(dir.path());
  SetupDataReset();
  gSetupData.runCount = 3;
  ASSERT_TRUE(SetupDataWrite());
  // Clears the values just written, so that the count of 4 checked below can only come from
  // reading 3 out of the file.
  SetupDataReset();
  SetGameThreadProgram(nullptr);  // the game's own
  // Static so that the thread's lambda can use it without a capture. A static is initialised only
  // once, hence the separate assignment for repeated runs.
  static std::atomic<bool> arrowShown{false};
  arrowShown = false;
  // Plays the user on a second thread, because WinMain keeps this one busy with the message pump
  // until the program ends.
  std::thread user([] {
    // Boot is done when the main menu is on screen.
    while (gFrontEndPage.load() != content::kMainMenuPage) std::this_thread::yield();
    // Noted before the keys are posted, since leaving the program may change the cursor.
    arrowShown = gSoftwareCursor.shown.load() == 1 && gSoftwareCursor.imageIndex.load() == 0;
    // Bits 16 to 23 of a key message's lParam hold the scan code, 0x38 for Alt and 0x3E for F4,
    // and bit 29 says that Alt is down. The virtual key in wParam is left at 0, so the scan code
    // alone has to be enough.
    constexpr plat::LPARAM kAlt = plat::LPARAM{0x38} << 16, kF4 = plat::LPARAM{0x3E} << 16;
    plat::PostMessage(gAppContext.mainWindow, plat::WM_SYSKEYDOWN, 0, kAlt | (plat::LPARAM{1} << 29));
    plat::PostMessage(gAppContext.mainWindow, plat::WM_SYSKEYDOWN, 0, kF4 | (plat::LPARAM{1} << 29));
  });
  EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  user.join();
  EXPECT_TRUE(backend.boxes().empty());
  EXPECT_TRUE(arrowShown.load());
  EXPECT_EQ(gBootProgress.counter, BOOT_PROGRESS_TOTAL);
  EXPECT_EQ(gSetupData.runCount, 4u);
  EXPECT_FALSE(GameThreadExists());
  SetupDataReset();
}

size_t OpenDescriptors() {
  size_t count = 0;
  // Reading the directory opens a descriptor of its own, which is counted as well. It is there in
  // every count, so two results can still be compared.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A program run several times in one process (as a test suite does) boots
// each time from what the first boot had: every boot reaches the main menu,
// and each shut-down leaves the engine's stores empty and no file open.
TEST_F(BootToFrontEnd, BootingAgainInOneProcessReachesTheMenuEveryTimeAndLeavesNothingBehind) {
  LinkContentInto(dir.path());
  SetupDataReset();
  gSetupData.runCount = 3;
  ASSERT_TRUE(SetupDataWrite());
  SetGameThreadProgram(nullptr);
  // Taken before the first boot, so a file left open by any of the runs shows as a higher count
  // afterwards.
  const size_t descriptors = OpenDescriptors();
  // A store filled by each boot and never emptied gave out after a handful.
  for (int boot = 1; boot <= 10; ++boot) {
    SCOPED_TRACE("boot " + std::to_string(boot));
    SetupDataReset();
    // Still holds the main menu's page from the run before. Without this the user thread would
    // post its keys before the new boot had got anywhere.
    gFrontEndPage = 0;
    static std::atomic<bool> reachedMenu{false};
    reachedMenu = false;
    std::thread user([] {
      // When the menu does not appear in 60 seconds the keys are posted all the same. The run can
      // then end and fail on reachedMenu instead of waiting for ever.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (gFrontEndPage.load() != content::kMainMenuPage && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      reachedMenu = gFrontEndPage.load() == content::kMainMenuPage;
      constexpr plat::LPARAM kAlt = plat::LPARAM{0x38} << 16, kF4 = plat::LPARAM{0x3E} << 16;
      plat::PostMessage(gAppContext.mainWindow, plat::WM_SYSKEYDOWN, 0, kAlt | (plat::LPARAM{1} << 29));
      plat::PostMessage(gAppContext.mainWindow, plat::WM_SYSKEYDOWN, 0, kF4 | (plat::LPARAM{1} << 29));
    });
    EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
    user.join();
    EXPECT_TRUE(reachedMenu.load());
    EXPECT_EQ(backend.boxes().size(), 0u) << "a box: a boot that stopped";
    EXPECT_EQ(gPaletteStore.count, 0);
    EXPECT_EQ(gSpriteStore.count, 0);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    // The checks above do not stop the test by themselves. Later boots would start from a state
    // already known to be wrong, so the loop ends at the first bad one.
    if (HasFailure()) break;
    // The window system outlives a process: a fresh one for the next run,
    // whose window class is registered anew.
    plat::WindowSystemShutdown();
    plat::WindowSystemInit(backend);
  }
  SetupDataReset();
}

// --- the progress bar, the cursor images, the save folder ------------------

class BootPartsTest : public ::testing::Test {
 protected:
  // Opens no display: the tests do that themselves, after writing their archive or choosing a
  // pixel layout.
  void SetUp() override {
    SpriteStoreClear();
    PaletteStoreReset();
    BootProgressReset();
    SoftwareCursorReset();
    DisplayStateReset();
    plat::display_test::Reset();
    // Only the mode set's hook is needed by these parts, so the full set of library hooks is not
    // installed.
    gLibHooks.ScreenSetupForMode = ScreenSetupForMode;
  }
  // Runs after tests that never opened a display too, so both release calls must cope with having
  // nothing to release.
  void TearDown() override {
    CursorReleaseSurfaces();
    DisplayShutdown(kWindow);
    LibHooksReset();
    SpriteStoreClear();
    PaletteStoreReset();
    BootProgressReset();
    SoftwareCursorReset();
    DisplayStateReset();
    plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
  }
  // Appends a member. `member` goes only into the name; the real number is the position in the
  // archive. Tests therefore fill all lower positions with "-" first to bring a member to the
  // number they need.
  static void Add(uint32_t member, const std::string& bytes) {
    ASSERT_TRUE(ArchiveAddEntry(content::kSystemArchive, "m" + std::to_string(member), bytes.data(),
                                static_cast<uint32_t>(bytes.size()), 16, ARCHIVE_ZLIB));
  }
  static uint16_t BackAt(int x, int y) {
    return reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y])[x];
  }
  static constexpr plat::HWND kWindow = 1;
  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
};

TEST_F(BootPartsTest, TheBarGrowsByTheStepsAndStopsAtItsFullWidth) {
  for (uint32_t m = 0; m < content::kProgressBarPaletteMember; ++m) Add(m, "-");
  PaletteFile palette{};
  // Colour 2 is white, which reads back as 0xFFFF from the back surface, and the bar's pixels all
  // use it.
  palette.entries[2] = {255, 255, 255, 0};
  Add(content::kProgressBarPaletteMember, PaletteFileEncode(palette));
  // A bar wider than the full width: 400 x 1 of colour 2.
  SpriteHeader h{};
  h.width = 400;
  h.height = 1;
  std::string rows;
  // The row begins with 400 as two bytes, low byte first (0x90, 0x01), followed by 400 colour
  // numbers. That makes dataSize 402.
  rows.push_back(static_cast<char>(400 & 0xFF));
  rows.push_back(static_cast<char>(400 >> 8));
  rows.append(400, '\x02');
  h.dataSize = static_cast<int32_t>(rows.size());
  std::string sprite;
  plat::AppendRecord(sprite, h);
  Add(content::kProgressBarPaletteMember + 1, sprite + rows);
  ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);

  // The widths agree with 333 x steps / 181 rounded down: 11 steps give 20.2, drawn as 20, and 180
  // give 331. From 181 steps on the width stays at 333.
  const struct {
    int steps;
    int width;
  } cases[] = {{1, 1}, {11, 20}, {180, 331}, {181, 333}, {200, 333}};
  int done = 0;
  for (const auto& c : cases) {
    // The steps add up over the cases: the second case makes 10 more calls, not 11, on the same
    // bar.
    while (done < c.steps) {
      BootProgressStep();
      ++done;
    }
    // Counts white pixels from the bar's left end. The sprite is 400 wide, so a bar not held at
    // 333 would be seen here as a longer run.
    int drawn = 0;
    while (drawn < 400 && BackAt(BOOT_BAR_X + drawn, BOOT_BAR_Y) == 0xFFFF) ++drawn;
    EXPECT_EQ(drawn, c.width) << c.steps << " steps";
    EXPECT_EQ(BootProgressWidth(c.steps), c.width);
  }
  // 200 calls were made, more than the total, so the counter must stop there too.
  EXPECT_EQ(gBootProgress.counter, BOOT_PROGRESS_TOTAL);
}

TEST_F(BootPartsTest, WithoutItsMembersTheBarStaysOffForGood) {
  ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
  BootProgressStep();
  EXPECT_TRUE(gBootProgress.disabled);
  EXPECT_EQ(gPaletteStore.count, 0);
  // Members that appear later are not tried again; the counter still counts.
  for (uint32_t m = 0; m <= content::kProgressBarPaletteMember; ++m) Add(m, PaletteFileEncode(PaletteFile{}));
  for (int i = 0; i < 4; ++i) BootProgressStep();
  EXPECT_EQ(gPaletteStore.count, 0);
  // The first call, which turned the bar off, and the four after it.
  EXPECT_EQ(gBootProgress.counter, 5);
}

TEST_F(BootPartsTest, CursorPixelsConvertFromFiveSixFiveToFiveFiveFive) {
  // Red moves down one bit, green loses its lowest bit and blue stays. That is why 0x0020, green's
  // lowest bit alone, turns into 0.
  const struct {
    uint16_t from, to;
  } cases[] = {{0xFFFF, 0x7FFF}, {0xF800, 0x7C00}, {0x07E0, 0x03E0}, {0x0020, 0x0000}, {0x001F, 0x001F}};
  for (const auto& c : cases) EXPECT_EQ(CursorPixelTo555(c.from, 0x7C00, 0x03E0, 0x001F), c.to) << c.from;
}

// A cursor member of `count` images with the header's fields as given,
// image i filled with pixel value 0xF800 | i and hot spot (i % 32, 31 - i % 32).
std::string CursorMember(uint32_t bits, uint32_t count, uint32_t width, uint32_t height, uint32_t images) {
  std::string out;
  // `count` goes only into the header, while `images` decides how much data follows, so a test can
  // make the two disagree.
  const uint32_t header[4] = {bits, count, width, height};
  out.append(reinterpret_cast<const char*>(header), sizeof header);
  for (uint32_t i = 0; i < images; ++i) {
    // Each image takes 16 bytes for the hot spot and two zero fields, then 2048 bytes of pixels. A
    // member of two images is 16 + 2 x 2064 = 4144 bytes long.
    const int32_t hot[4] = {static_cast<int32_t>(i % 32), static_cast<int32_t>(31 - i % 32), 0, 0};
    out.append(reinterpret_cast<const char*>(hot), sizeof hot);
    // Numbers from 32 up reach into the green bits: image 99 is 0xF863, which the conversion turns
    // into 0x7C23.
    const uint16_t pixel = static_cast<uint16_t>(0xF800 | i);
    for (int p = 0; p < 32 * 32; ++p) out.append(reinterpret_cast<const char*>(&pixel), 2);
  }
  return out;
}

TEST_F(BootPartsTest, CursorImagesLoadWithHotSpotsAndConvertOnAFiveFiveFiveDisplay) {
  for (uint32_t m = 0; m < content::kCursorImagesMember; ++m) Add(m, "-");
  Add(content::kCursorImagesMember, CursorMember(16, 100, 32, 32, 100));
  for (bool is555 : {false, true}) {
    SCOPED_TRACE(is555);
    // Chosen before the display is opened, so that the display starts in this layout and the
    // images are converted to suit it.
    plat::DisplaySelectPixelLayout(is555 ? plat::PixelLayout::Rgb555 : plat::PixelLayout::Rgb565);
    ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
    ASSERT_TRUE(CursorImagesLoad());
    // The first, one in between and the last of the 100 images. Each is filled with a single
    // value, so any one pixel stands for the whole image.
    for (uint32_t i : {0u, 7u, 99u}) {
      const uint16_t pixel = static_cast<uint16_t>(0xF800 | i);
      EXPECT_EQ(CursorImageMemory(static_cast<int32_t>(i))[5 * 32 + 9],
                is555 ? CursorPixelTo555(pixel, 0x7C00, 0x03E0, 0x001F) : pixel);
      EXPECT_EQ(gSoftwareCursor.hotSpot[i].x, static_cast<int32_t>(i % 32));
      EXPECT_EQ(gSoftwareCursor.hotSpot[i].y, static_cast<int32_t>(31 - i % 32));
    }
    // Closed within the loop so that the second pass opens its display afresh in the other layout.
    CursorReleaseSurfaces();
    DisplayShutdown(kWindow);
  }
}

TEST_F(BootPartsTest, ACursorMemberOfAnotherFormCountOrSizeIsAFailedRead) {
  ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
  // Most rows change a single thing about a member that would otherwise load. The test above loads
  // 100 images, so 101 is the first count too many; the row with 3 counted and 2 present has a
  // correct header but too little data.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"8 bits", CursorMember(8, 1, 32, 32, 1)},
      {"31 wide", CursorMember(16, 1, 31, 32, 1)},
      {"33 high", CursorMember(16, 1, 32, 33, 1)},
      {"no images", CursorMember(16, 0, 32, 32, 0)},
      {"101 images", CursorMember(16, 101, 32, 32, 101)},
      {"a byte short", CursorMember(16, 2, 32, 32, 2).substr(1)},
      {"a byte long", CursorMember(16, 2, 32, 32, 2) + "x"},
      {"fewer images than counted", CursorMember(16, 3, 32, 32, 2)},
      {"a header alone, cut", std::string(15, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new archive, because Add would otherwise append behind the members of the
    // case before.
    std::filesystem::remove(dir_.path() / content::kSystemArchive);
    for (uint32_t m = 0; m < content::kCursorImagesMember; ++m) Add(m, "-");
    Add(content::kCursorImagesMember, c.bytes);
    EXPECT_FALSE(CursorImagesLoad());
    // The reader still stands on the cursor member after the failure, so the member at fault can
    // be named in a box.
    EXPECT_EQ(gArchiveReader.MemberIndex(), content::kCursorImagesMember);
  }
  std::filesystem::remove(dir_.path() / content::kSystemArchive);
  // With no archive at all the load must report failure in the same way.
  EXPECT_FALSE(CursorImagesLoad());
}

TEST_F(BootPartsTest, TheSaveFolderIsMadeOnceAndFoundAfterwards) {
  EXPECT_TRUE(SaveFolderCreate());
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "Save"));
  // The second call finds the folder already there, and that counts as success: every later start
  // of the program meets this case.
  EXPECT_TRUE(SaveFolderCreate());
}

}  // namespace
