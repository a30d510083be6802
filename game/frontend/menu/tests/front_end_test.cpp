// The front end on the null backend with the content set: the pages against
// their golden pictures in both pixel layouts, and a walk through the menus
// by posted input from boot to the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/commands/transport/transport_game.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/front_end_page.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/media/music_control.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_windows.h"
#include "game/interface/layout_state.h"
#include "game/session/front_end_flow.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/shell/boot_load.h"
#include "game/shell/launch/game_result.h"
#include "game/shell/launch/launch_line.h"
#include "game/shell/launch/launch_net_game.h"
#include "game/shell/game_thread.h"
#include "game/shell/main_window.h"
#include "game/shell/setup/setup_data.h"
#include "game/shell/tests/shell_fixture.h"
#include "game/shell/win_main.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/room_program.h"
#include "multiplayer/room/room_window_calls.h"
#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/window_send.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "world/state/map_header_block.h"

namespace {

using namespace shelltest;
using plat::LPARAM;

void Post(uint32_t message, plat::WPARAM wParam, LPARAM lParam) {
  plat::PostMessage(gAppContext.mainWindow, message, wParam, lParam);
}
void Char(char c) { Post(plat::WM_CHAR, static_cast<uint8_t>(c), 0); }
LPARAM At(int32_t x, int32_t y) { return static_cast<LPARAM>(x) | static_cast<LPARAM>(y) << 16; }
void Click(int32_t x, int32_t y) {
  Post(plat::WM_MOUSEMOVE, 0, At(x, y));
  Post(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(x, y));
  Post(plat::WM_LBUTTONUP, 0, At(x, y));
}
void AltF4() {
  constexpr LPARAM kAlt = LPARAM{0x38} << 16, kF4 = LPARAM{0x3E} << 16, kAltDown = LPARAM{1} << 29;
  Post(plat::WM_SYSKEYDOWN, 0, kAlt | kAltDown);
  Post(plat::WM_SYSKEYDOWN, 0, kF4 | kAltDown);
  Post(plat::WM_SYSKEYUP, 0, kF4 | kAltDown);
  Post(plat::WM_SYSKEYUP, 0, kAlt);
}

bool WaitFor(const std::function<bool()>& ready) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
// Waits for a page loaded after the `opened`th to show `member`; notes the
// pages opened so far.
bool WaitForPage(uint32_t member, uint32_t& opened) {
  const bool shown = WaitFor([member, opened] { return gFrontEndPagesOpened.load() > opened && gFrontEndPage.load() == member; });
  opened = gFrontEndPagesOpened.load();
  return shown;
}

// The save slots the load page shows: slot 0 a map saved in this version's
// form (the two-player map), slot 1 a file whose header is not a saved
// game's, the rest empty.
void WriteSlots(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "Save");
  std::filesystem::copy_file(ContentDir() / "Maps" / "Ford.qvk", folder / "Save" / "_Vk7_00.sav");
  const std::vector<uint8_t> header(sizeof(MapHeaderBlock), 0);
  ASSERT_TRUE(ArchiveAddEntry("Save\\_Vk7_01.sav", "header", header.data(), static_cast<uint32_t>(header.size()), 16,
                              ARCHIVE_STORED));
}

// A campaign archive whose member 0 can be read, so that the campaigns are
// offered.
void WriteCampaignArchive() {
  const uint8_t stage = 0;
  ASSERT_TRUE(ArchiveAddEntry("VK7_06.QVC", "stage", &stage, 1, 16, ARCHIVE_STORED));
}

class FrontEndTest : public ShellFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentDir() / "VK7_01.QVC")) << "no content set in " << ContentDir();
    ShellFixture::SetUp();
    LinkContentInto(dir.path());
    // Not the first start: no opening movies.
    SetupDataReset();
    gSetupData.runCount = 3;
    ASSERT_TRUE(SetupDataWrite());
    SetupDataReset();
    FrontEndCallsReset();
    gSaveSlotSelected = 0;
    gPanelTop = 0;  // no game has laid out its screen yet
    gFrontEndPage = 0;
    gFrontEndPagesOpened = 0;
  }
  void TearDown() override {
    plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
    SetupDataReset();
    ShellFixture::TearDown();
  }
  plat::ScopedManualClock clock{0, 1};
};

// --- goldens -------------------------------------------------------------------

// Input that leaves a page, and how many input events it queues.
struct LeaveInput {
  std::function<void()> post;
  uint32_t events;
};
LeaveInput LeaveByKey(char c) { return {[c] { Char(c); }, 1}; }
LeaveInput LeaveByClick(int32_t x, int32_t y) { return {[x, y] { Click(x, y); }, 2}; }

// Leaves the page on screen with the game thread held meanwhile: the whole
// input and a move of the pointer away from the controls reach the input
// state before the page takes any of it, so the next page opens with nothing
// pointed at however the threads are scheduled. (A page that opened under the
// pointer would draw the control there as pointed at for a frame, and the
// control's normal sprite does not cover all of that.)
void LeaveHeld(const LeaveInput& leave) {
  plat::SuspensionGate* gate = GameThreadGate();
  gate->Suspend();
  gate->WaitUntilHeld();
  const uint32_t start = gInputEventRing.writeIndex.load();
  leave.post();
  Post(plat::WM_MOUSEMOVE, 0, At(2, 2));
  const auto queued = [start] {
    return (gInputEventRing.writeIndex.load() + kInputRingBytes - start) % kInputRingBytes / kInputSlotBytes;
  };
  WaitFor([&] { return queued() >= leave.events && gInputState.mouseX.load() == 2 && gInputState.mouseY.load() == 2; });
  gate->Resume();
}

// The continue page's button, below the result screen's eight rows of
// standings (from row 65, 45 rows apart).
constexpr int32_t kContinueX = 400, kContinueY = 555;
constexpr int32_t kStandingsTop = 65, kStandingsBottom = 65 + 8 * 45;

struct Shot {
  const char* name;
  uint32_t member;
  std::function<void()> before;  // input that changes the page before the grab
  LeaveInput leave;              // input that leaves the page
};

std::vector<Shot> gShots;
std::vector<plat::DesktopFrame> gGrabbed;

// Every page the front end shows by itself, each on a cleared screen with
// the cursor hidden.
void ShowEveryPage() {
  if (!BootLoad()) return;
  auto page = [](auto show) {
    CursorHide();
    DisplayClear();
    show();
  };
  page([] { MainMenuPage(); });
  page([] { SinglePlayerPage(); });
  page([] { SinglePlayerPage(); });
  page([] { LoadGamePage(); });
  page([] { ReplayEndPage(); });
  page([] { ContinuePage(); });
  for (uint32_t r = 0; r < 4; ++r) page([r] { OutcomePage(r); });
  page([] { ReplaySavePage(); });
  MainWindowClose();
}

class FrontEndGoldenTest : public FrontEndTest, public ::testing::WithParamInterface<plat::PixelLayout> {};

TEST_P(FrontEndGoldenTest, EveryPageMatchesItsPicture) {
  WriteSlots(dir.path());
  WriteCampaignArchive();
  plat::DisplaySelectPixelLayout(GetParam());
  const LeaveInput closeSmall = LeaveByClick(400, 375);  // the one button of a small page
  const LeaveInput closeContinue = LeaveByClick(kContinueX, kContinueY);
  const LeaveInput closeOutcome = LeaveByClick(400, 395);
  gShots = {
      {"main_menu", 94, nullptr, LeaveByKey('Q')},
      {"single_player", 95, nullptr, LeaveByKey('B')},
      {"single_player_campaign", 95, [] { Post(plat::WM_MOUSEMOVE, 0, At(200, 400)); }, LeaveByKey('B')},
      {"load", 96, nullptr, LeaveByClick(470, 429)},
      {"replay_end", 97, nullptr, closeSmall},
      {"continue", 99, nullptr, closeContinue},
      {"outcome_0", 101, nullptr, closeOutcome},
      {"outcome_1", 101, nullptr, closeOutcome},
      {"outcome_2", 101, nullptr, closeOutcome},
      {"outcome_3", 101, nullptr, closeOutcome},
      {"replay_offer", content::kReplayOfferPage, nullptr, LeaveByKey('C')},
  };
  gGrabbed.clear();
  SetGameThreadProgram(ShowEveryPage);
  std::thread user([this] {
    uint32_t opened = 0;
    for (const Shot& shot : gShots) {
      if (!WaitForPage(shot.member, opened)) return;
      // The shot's own input; the page as it stays some frames later.
      if (shot.before) shot.before();
      const uint64_t painted = backend.framesPainted();
      backend.WaitForFramesPainted(painted + 30);
      gGrabbed.push_back(backend.LastFrameCopy());
      LeaveHeld(shot.leave);
    }
  });
  EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  user.join();
  ASSERT_EQ(gGrabbed.size(), gShots.size());
  const bool is555 = GetParam() == plat::PixelLayout::Rgb555;
  const auto layout = is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  for (size_t i = 0; i < gShots.size(); ++i) {
    const plat::DesktopFrame& f = gGrabbed[i];
    const std::string name = std::string(gShots[i].name) + (is555 ? "_555" : "_565");
    EXPECT_TRUE(testsupport::MatchesGoldenPng(name, testsupport::FromPixels16(f.pixels, f.width, f.height, layout),
                                              testsupport::SourcePath("game/frontend/menu/tests/golden") /
                                                  (name + ".png")));
    // The continue page comes over the result screen: it leaves the rows of
    // the standings (the cleared screen here) in view.
    if (std::string(gShots[i].name) == "continue") {
      const auto row = f.pixels.begin() + static_cast<ptrdiff_t>(kStandingsTop) * f.width;
      EXPECT_TRUE(std::all_of(row, row + static_cast<ptrdiff_t>(kStandingsBottom - kStandingsTop) * f.width,
                              [](uint16_t pixel) { return pixel == 0; }))
          << "the continue page covers the standings";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FrontEndGoldenTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555));

// --- a walk through the menus ------------------------------------------------------

std::mutex gWalkMutex;
std::vector<std::string> gWalk;  // what the walk saw, in order
std::vector<int32_t> gMusicTypes;
std::atomic<bool> gWinMainEnded{false};

void Saw(std::string what) {
  std::lock_guard lock(gWalkMutex);
  gWalk.push_back(std::move(what));
}

bool WaitForGame() { return WaitFor([] { return gGameRunning.load() != 0; }); }

// The replay windows are driven on the window thread, as their own input
// would be: `work` runs there once the window `open` names has appeared.
std::atomic<bool> gReplayWindowOpen{false};
bool OnReplayWindow(plat::HWND (*open)(), void (*work)(plat::HWND)) {
  static plat::HWND (*which)() = nullptr;
  which = open;
  const bool shown = WaitFor([] {
    plat::CallOnWindowThread(gAppContext.mainWindow, [](plat::HWND) { gReplayWindowOpen = which() != 0; });
    return gReplayWindowOpen.load();
  });
  if (shown) plat::CallOnWindowThread(which(), work);
  return shown;
}
// Types the replay's name into the ReplaySave window and presses Save.
bool SaveReplayAs() {
  return OnReplayWindow(ReplaySaveWindow, [](plat::HWND window) {
    plat::SetWindowText(plat::GetDlgItem(window, REPLAY_SAVE_NAME), "walk");
    plat::PostMessage(window, plat::WM_COMMAND, plat::MAKEWPARAM(REPLAY_SAVE_OK, plat::BN_CLICKED), 0);
  });
}
// Chooses the saved replay in the Replay list window and plays it.
bool PlaySavedReplay() {
  return OnReplayWindow(ReplayListWindow, [](plat::HWND window) {
    const plat::HWND list = plat::GetDlgItem(window, REPLAY_LIST_LIST);
    const auto found = plat::SendMessage(list, plat::LB_FINDSTRINGEXACT, static_cast<plat::WPARAM>(-1),
                                         reinterpret_cast<LPARAM>("walk.ply"));
    plat::SendMessage(list, plat::LB_SETCURSEL, static_cast<plat::WPARAM>(found), 0);
    plat::SendMessage(window, plat::WM_COMMAND, plat::MAKEWPARAM(REPLAY_LIST_LIST, plat::LBN_SELCHANGE),
                      static_cast<LPARAM>(list));
    plat::PostMessage(window, plat::WM_COMMAND, plat::MAKEWPARAM(REPLAY_LIST_OK, plat::BN_CLICKED), 0);
  });
}
bool WaitForNoGame() { return WaitFor([] { return gGameRunning.load() == 0; }); }

// Runs `work` on the window thread and waits for it.
std::function<void()> gWindowWork;
void OnWindowThread(std::function<void()> work) {
  gWindowWork = std::move(work);
  plat::CallOnWindowThread(gAppContext.mainWindow, [](plat::HWND) { gWindowWork(); });
}
// Waits for `window` to be open, then posts a click at `where()` to it, both
// on the window thread; false when it never opens or shows no such spot.
bool ClickOnWindow(plat::HWND (*window)(), const std::function<plat::Point()>& where) {
  bool clicked = false;
  const bool open = WaitFor([&] {
    OnWindowThread([&] {
      const plat::HWND w = window();
      if (w == 0) return;
      const plat::Point p = where();
      if (p.x >= 0)
        for (const uint32_t m : {plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP})
          plat::PostMessage(w, m, m == plat::WM_LBUTTONDOWN ? plat::MK_LBUTTON : 0, At(p.x, p.y));
      clicked = p.x >= 0;
    });
    return clicked;
  });
  return open && clicked;
}
// The local game the player makes: `map` chosen in the Create Game window's
// list, Create, then the room's Start.
bool PlayLocalGame(const std::string& map) {
  const auto line = [map] {
    const CreateGameWindow* w = CreateGameWindowCurrent();
    for (size_t i = 0; w != nullptr && i < w->Items().size(); ++i)
      if (w->Items()[i].name == map)
        return CreateGameScreenPoint({CreateGameSpot::kListLine, static_cast<int32_t>(i)});
    return plat::Point{-1, -1};
  };
  if (!ClickOnWindow(CreateGameScreen, line)) return false;
  if (!ClickOnWindow(CreateGameScreen, [] { return CreateGameScreenPoint({CreateGameSpot::kCreate, 0}); }))
    return false;
  return ClickOnWindow(RoomScreen, [] { return RoomScreenPoint({RoomWindowSpot::kStart, 0}); });
}
// The Create Game window that opens again after a local game, left by its
// Cancel.
bool LeaveCreateGame() {
  return ClickOnWindow(CreateGameScreen, [] { return CreateGameScreenPoint({CreateGameSpot::kCancel, 0}); });
}

// The load page's slot controls and buttons (the page fills the screen).
constexpr int32_t kSlotX = 400, kFirstSlotY = 144, kSlotStep = 34;
void ClickSlot(int32_t slot) { Click(kSlotX, kFirstSlotY + slot * kSlotStep); }
void ClickLoad() { Click(330, 429); }
void ClickBack() { Click(470, 429); }

// After a game left at once: its result screen, then the replay offer (when
// a command was recorded by then) or the continue page, left without a
// replay.
void PastTheResults(uint32_t& opened) {
  const bool shown = WaitFor([opened] {
    return gFrontEndPagesOpened.load() > opened &&
           (gFrontEndPage.load() == content::kReplayOfferPage || gFrontEndPage.load() == 99);
  });
  opened = gFrontEndPagesOpened.load();
  if (!shown) return Saw("no page after the game");
  Saw("results");
  if (gFrontEndPage.load() == 99)
    Click(kContinueX, kContinueY);
  else
    Char('C');
}

// A walk that stops short ends the program, so that what it saw is shown.
struct EndShort {
  ~EndShort() {
    if (!gWalk.empty() && gWalk.back() == "page 94 at the end") return;
    // A Create Game window or room left open holds the game thread: both go.
    OnWindowThread([] {
      RoomScreenDestroy();
      CreateGameScreenDestroy();
      if (gRoomWindowCalls.resumeGameFromRoom) gRoomWindowCalls.resumeGameFromRoom();
    });
    for (int i = 0; i < 30 && !gWinMainEnded.load(); ++i) {
      AltF4();
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
};

TEST_F(FrontEndTest, TheMenusLeadToEveryKindOfSinglePlayerGameAndBack) {
  WriteSlots(dir.path());
  gWalk.clear();
  const uint32_t createGameOpens = CreateGameScreenOpens();
  gMusicTypes.clear();
  SetGameThreadProgram(nullptr);  // the game's own
  std::thread user([this] {
    EndShort endShort;
    uint32_t opened = 0;
    const auto page = [&opened](uint32_t member) {
      const bool shown = WaitForPage(member, opened);
      Saw(shown ? "page " + std::to_string(member) : "no page " + std::to_string(member));
      return shown;
    };
    // `recorded`: a command given first (a cheat code typed on the chat
    // line), so that the game can be saved as a replay.
    const auto game = [this](const char* leaving, bool recorded = false) {
      if (!WaitForGame()) return Saw("no game");
      Saw("game on " + gCurrentMap.path);
      // Frames drawn by the game loop: it has begun to read its input.
      const uint64_t painted = backend.framesPainted() + 5;
      if (!WaitFor([&] { return backend.framesPainted() >= painted; })) Saw("no frames");
      if (recorded) {
        for (const char c : std::string("\rheavy pockets\r")) Char(c);
        if (!WaitFor([] { return ReplayRecordedCount() > 0; })) Saw("no command recorded");
      }
      AltF4();
      Saw(WaitForNoGame() ? leaving : "still playing");
    };
    if (!page(94)) return;
    Char('S');
    if (!page(95)) return;
    Char('L');
    if (!page(96)) return;
    // An unusable slot, then an empty one: the load control does nothing.
    for (int32_t slot : {1, 2}) {
      ClickSlot(slot);
      ClickLoad();
    }
    const uint64_t painted = backend.framesPainted() + 20;
    WaitFor([&] { return backend.framesPainted() >= painted; });
    Saw(gFrontEndPagesOpened.load() == opened && gGameRunning.load() == 0 ? "load refused" : "load went on");
    ClickBack();
    if (!page(95)) return;
    Char('G');
    if (!PlayLocalGame("Ford.qvk")) return Saw("no Create Game window or room");
    game("left by Alt+F4", true);
    // The result screen offers the game as a replay: saved under a typed
    // name, the offer again, then on.
    if (!page(content::kReplayOfferPage)) return;
    Char('S');
    if (!SaveReplayAs()) return Saw("no ReplaySave window");
    // The window closed, the offer stays: on without another replay.
    Saw(WaitFor([this] { return std::filesystem::exists(dir.path() / "Replays" / "walk.ply"); }) ? "replay saved"
                                                                                                 : "no replay file");
    Char('C');
    // The Create Game window opens again and is left: the menu again.
    if (!LeaveCreateGame()) return Saw("no Create Game window after the game");
    if (!page(95)) return;
    // The other sample maps, each left at once for its result screen.
    for (const char* map : {"Octagon.qvk", "Outpost.qvk"}) {
      Char('G');
      if (!PlayLocalGame(map)) return Saw("no Create Game window or room");
      game("left by Alt+F4");
      PastTheResults(opened);
      if (!LeaveCreateGame()) return Saw("no Create Game window after the game");
      if (!page(95)) return;
    }
    Char('L');
    if (!page(96)) return;
    ClickSlot(0);
    ClickLoad();
    // A saved game left shows no result screen.
    game("left by Alt+F4");
    if (!page(95)) return;
    // The saved replay, watched to its end.
    Char('R');
    Saw(PlaySavedReplay() ? "replay chosen" : "no Replay list window");
    if (!page(97)) return;
    Saw("replay of " + gCurrentMap.path);
    Click(400, (gPanelTop - 220) / 2 + 185);  // its button, the page centred over the game's view
    if (!page(99)) return;
    Click(kContinueX, kContinueY);
    if (!page(95)) return;
    Char('B');
    if (!page(94)) return;
    Saw("page 94 at the end");
    Char('Q');
  });
  gMusicController.setType = [](int32_t type) { gMusicTypes.push_back(type); };
  gWinMainEnded = false;
  EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  gWinMainEnded = true;
  user.join();
  EXPECT_TRUE(backend.boxes().empty());
  const std::vector<std::string> expected = {
      "page 94", "page 95", "page 96", "load refused", "page 95",
      "game on Maps\\Ford.qvk", "left by Alt+F4", "page 27", "replay saved", "page 95",
      "game on Maps\\Octagon.qvk", "left by Alt+F4", "results", "page 95",
      "game on Maps\\Outpost.qvk", "left by Alt+F4", "results", "page 95",
      "page 96", "game on Save\\_Vk7_00.sav", "left by Alt+F4", "page 95",
      "replay chosen", "page 97", "replay of Replays\\walk.ply", "page 99", "page 95",
      "page 94", "page 94 at the end"};
  EXPECT_EQ(gWalk, expected);
  // The Create Game window: a game, back, for each of the three maps.
  EXPECT_EQ(CreateGameScreenOpens() - createGameOpens, 6u);
  // The menu's at boot and again after every single-player choice, each
  // game's while it runs, the menu's as it ends, and the defeat's over a
  // result screen (a game left, and the replay watched).
  constexpr int32_t kMenu = MUSIC_TYPE_MENU, kGame = MUSIC_TYPE_GAME, kLost = MUSIC_TYPE_DEFEAT;
  EXPECT_EQ(gMusicTypes, (std::vector<int32_t>{kMenu, kMenu, kGame, kMenu, kLost, kMenu, kGame, kMenu, kLost, kMenu,
                                               kGame, kMenu, kLost, kMenu, kGame, kMenu, kGame, kMenu, kLost, kMenu}));
  MusicControllerCallsReset();
}

// --- network play, a restart and the launch line --------------------------------

TEST_F(FrontEndTest, NetworkPlayReturnsToTheMenuAndARestartReloadsWithoutTheWindow) {
  gWalk.clear();
  gMusicTypes.clear();
  SetGameThreadProgram(nullptr);
  const uint32_t createGameOpens = CreateGameScreenOpens();
  // The recordings begun so far, seen in each game.
  std::vector<uint64_t> recordings;
  const uint64_t recordingsBefore = gTransportLaterCounts.replayStart;
  std::thread user([this, createGameOpens, &recordings] {
    EndShort endShort;
    uint32_t opened = 0;
    const auto page = [&opened](uint32_t member) {
      const bool shown = WaitForPage(member, opened);
      Saw(shown ? "page " + std::to_string(member) : "no page " + std::to_string(member));
      return shown;
    };
    const auto playing = [this, createGameOpens, &recordings] {
      if (!WaitForGame()) return Saw("no game");
      recordings.push_back(gTransportLaterCounts.replayStart);
      Saw("game on " + gCurrentMap.path + ", window opened " + std::to_string(CreateGameScreenOpens() - createGameOpens) +
          "x");
      const uint64_t painted = backend.framesPainted() + 5;
      if (!WaitFor([&] { return backend.framesPainted() >= painted; })) Saw("no frames");
    };
    // Network play: the network windows stand in as windows that close at
    // once (the Connect window has tests of its own), and the menu is back.
    if (!page(94)) return;
    gMainWindowHooks.NetMenuOpen = MainWindowHooksDefaults().NetMenuOpen;
    Char('N');
    if (!page(94)) return;
    Char('S');
    if (!page(95)) return;
    Char('G');
    if (!PlayLocalGame("Ford.qvk")) return Saw("no Create Game window or room");
    playing();
    // A restart asked in the game: the same map again, the window not.
    gRestartRequest = 1;
    AltF4();
    if (!WaitForNoGame()) return Saw("still playing");
    playing();
    AltF4();
    PastTheResults(opened);
    if (!LeaveCreateGame()) return Saw("no Create Game window after the game");
    if (!page(95)) return;
    // Leaving the window is the navigation's back.
    Saw("navigation " + std::to_string(gFrontEndResult.load()));
    Char('B');
    if (!page(94)) return;
    Saw("page 94 at the end");
    Char('Q');
  });
  gMusicController.setType = [](int32_t type) { gMusicTypes.push_back(type); };
  gWinMainEnded = false;
  EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  gWinMainEnded = true;
  user.join();
  const std::vector<std::string> expected = {"page 94", "page 94", "page 95", "game on Maps\\Ford.qvk, window opened 1x",
                                             "game on Maps\\Ford.qvk, window opened 1x", "results", "page 95",
                                             "navigation " + std::to_string(FRONT_END_BACK), "page 94",
                                             "page 94 at the end"};
  EXPECT_EQ(gWalk, expected);
  // The game's window opened once for the game and once more after it,
  // when it leaves as its back does.
  EXPECT_EQ(CreateGameScreenOpens() - createGameOpens, 2u);
  // The game and its restart each record a replay of their own.
  ASSERT_EQ(recordings.size(), 2u);
  EXPECT_GT(recordings[0], recordingsBefore);
  EXPECT_EQ(recordings[1], recordings[0] + 1);
  // The menu's, silence for the network windows, the menu's, each game's,
  // the menu's after the games, the defeat's over the result screen and
  // the menu's after the single-player pages.
  EXPECT_EQ(gMusicTypes, (std::vector<int32_t>{MUSIC_TYPE_MENU, MUSIC_TYPE_SILENCE, MUSIC_TYPE_MENU, MUSIC_TYPE_GAME,
                                               MUSIC_TYPE_GAME, MUSIC_TYPE_MENU, MUSIC_TYPE_DEFEAT, MUSIC_TYPE_MENU}));
  MusicControllerCallsReset();
}

struct LaunchCase {
  const char* line;
  uint32_t reason;
  size_t boxes;
};

class LaunchLineTest : public FrontEndTest, public ::testing::WithParamInterface<LaunchCase> {
 protected:
  void TearDown() override {
    gLaunchFields = LaunchFields{};
    gLaunchNetCalls = LaunchNetCalls{};
    FrontEndTest::TearDown();
  }
};

std::vector<std::string> gBoxes;

TEST_P(LaunchLineTest, ALaunchEndsTheProgramWithItsResultAndShowsNoPage) {
  const LaunchCase& c = GetParam();
  // A folder of maps of its own: a launch reads only maps inside it.
  std::filesystem::remove(dir.path() / "Maps");
  std::filesystem::create_directories(dir.path() / "Maps");
  std::filesystem::copy_file(ContentDir() / "Maps" / "Ford.qvk", dir.path() / "Maps" / "Ford.qvk");
  gBoxes.clear();
  ASSERT_EQ(ParseCommandLine(c.line, gLaunchFields).kind, LaunchLine::kLaunch);
  gLaunchNetCalls = LaunchNetCalls{};
  gLaunchNetCalls.localAddress = [](std::string*) { return true; };
  gLaunchNetCalls.box = [](const std::string& text) { gBoxes.push_back(text); };
  SetGameThreadProgram(nullptr);
  const uint32_t createGameOpens = CreateGameScreenOpens();
  EXPECT_EQ(WinMain(0, c.line, plat::SW_SHOWNORMAL), 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(dir.path() / "Result.txt"));
  EXPECT_EQ(testsupport::ReadFileBytes(dir.path() / "Result.txt"), GameResultText(2, c.reason));
  EXPECT_EQ(gBoxes.size(), c.boxes);
  EXPECT_EQ(gFrontEndPagesOpened.load(), 0u);
  EXPECT_EQ(CreateGameScreenOpens(), createGameOpens);
}

INSTANTIATE_TEST_SUITE_P(Lines, LaunchLineTest,
                         ::testing::Values(LaunchCase{"-net -id:Player7 -map:Nowhere.qvk", LAUNCH_MAP_ERROR, 1}));

// --- the load page in a running game --------------------------------------------

std::atomic<bool> gFailInterface{false};
std::vector<std::string> gLoadLog;

// Boots, then shows the load page as a running game would, with the message
// page recorded.
void LoadPageInAGame() {
  if (!BootLoad()) return;
  gFrontEndCalls.messagePage = [](uint32_t line) { gLoadLog.push_back("message " + std::to_string(line)); };
  const auto interfaceLoad = gMapContainerHooks.interfaceLoad;
  static bool (*realInterfaceLoad)(int32_t) = nullptr;
  realInterfaceLoad = interfaceLoad;
  gMapContainerHooks.interfaceLoad = [](int32_t tribe) {
    return !gFailInterface.load() && (realInterfaceLoad == nullptr || realInterfaceLoad(tribe));
  };
  gGameRunning.store(1);
  CursorHide();
  gLoadLog.push_back(LoadGamePage({103, true}) ? "loaded" : "back");
  gFailInterface = false;
  gLoadLog.push_back(LoadGamePage({103, true}) ? "loaded" : "back");
  gGameRunning.store(0);
  gMapContainerHooks.interfaceLoad = interfaceLoad;
  MainWindowClose();
}

TEST_F(FrontEndTest, InAGameBackIsRefusedOnlyAfterALoadThatFailedPastItsCommit) {
  WriteSlots(dir.path());
  // Slot 2: the map with a byte of a later member changed: its header and
  // title read, its load is refused (the member's checksum) before anything
  // changes.
  std::string changed = testsupport::ReadFileBytes(ContentDir() / "Maps" / "Ford.qvk");
  changed[changed.size() * 3 / 4] ^= 0x5A;
  testsupport::WriteFileBytes(dir.path() / "Save" / "_Vk7_02.sav", changed);
  gLoadLog.clear();
  gFailInterface = false;
  SetGameThreadProgram(LoadPageInAGame);
  std::thread user([] {
    uint32_t opened = 0;
    // The in-game page (460 x 400) centred above the interface panel.
    int32_t left = 0, top = 0;
    const auto page = [&] {
      const bool shown = WaitForPage(103, opened);
      left = (800 - 460) / 2;
      top = (gPanelTop - 400) / 2;
      return shown;
    };
    const auto ClickSlot = [&](int32_t slot) { Click(left + 230, top + 64 + slot * kSlotStep); };
    const auto ClickLoad = [&] { Click(left + 160, top + 349); };
    const auto ClickBack = [&] { Click(left + 300, top + 349); };
    // A refused load: the message, a fresh page, and back leaves at once.
    if (!page()) return;
    ClickSlot(2);
    ClickLoad();
    if (!page()) return;
    ClickBack();
    // A load that fails after the world began to change: back is refused
    // (the page stays) until a load succeeds.
    if (!page()) return;
    gFailInterface = true;
    ClickSlot(0);
    ClickLoad();
    if (!page()) return;
    gFailInterface = false;
    ClickBack();
    ClickSlot(0);
    ClickLoad();
  });
  EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  user.join();
  const std::vector<std::string> expected = {"message 235", "back", "message 235", "message 237", "loaded"};
  EXPECT_EQ(gLoadLog, expected);
  EXPECT_EQ(gCurrentMap.path, "Save\\_Vk7_00.sav");
}

}  // namespace
