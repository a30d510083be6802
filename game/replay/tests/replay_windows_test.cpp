// The Replay list and ReplaySave windows on the null backend, with the
// pictures, layouts and texts of the sample content set: what the panel
// shows of each kind of file, browsing below "Replays", playing, saving and
// the resume each sends, and their pictures in both pixel layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_window_parts.h"
#include "game/replay/replay_windows.h"
#include "game/replay/tests/replay_window_files.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

namespace {

using namespace plat;

using replaywindowtest::kVersion;
// Holds the lParam of each WM_USER_REPLAY_WINDOWS message in order of arrival. Tests compare the
// whole vector, so a resume sent twice, or too early, fails them as surely as a missing one.
std::vector<LPARAM> gResumes;
int gIdles = 0;

// Notes the resume and still passes every message on, so the main window otherwise behaves as a
// plain one.
LRESULT MainProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER_REPLAY_WINDOWS) gResumes.push_back(l);
  return DefWindowProc(h, m, w, l);
}

// The environment variable wins over the path built into the test; a variable that is set but
// empty counts as not set.
std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

// Runs each test once per pixel layout on a fresh temporary game folder. The windows, the
// recorder, the player and the hooks are process globals, so SetUp puts them in a known state and
// TearDown clears them again for the next test.
class ReplayWindowsTest : public controltest::WindowSystemTest,
                          public ::testing::WithParamInterface<PixelLayout> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_directory(ContentDir())) << "no content set in " << ContentDir();
    WindowSystemTest::SetUp();
    DisplaySelectPixelLayout(GetParam());
    SetGameFolder(dir_.path());
    // These are copies because CancelClosesWithoutPlaying deletes one of them, and the content set
    // itself has to survive that.
    for (const char* archive : {"VK7_19.QVC", "VK7_17.QVC"})
      std::filesystem::copy_file(ContentDir() / archive, dir_.path() / archive);
    MenuTextTableFree();
    ASSERT_TRUE(MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember));
    ASSERT_TRUE(Register("Main", MainProc));
    main_ = Popup("Main", 0, 0, 800, 600);
    SetPrimaryWindow(main_);
    gAppContext.mainWindow = main_;
    gResumes.clear();
    gIdles = 0;
    // The hook only counts; OnlyAValidReplayPlays expects exactly one call once a replay has been
    // started.
    gReplayWindowCalls.frontEndIdle = [] { ++gIdles; };
    gReplayPlaying.store(false);
    ReplayPlaybackReset();
    // Provides the files the tests name: broken.ply, good.ply, newer.ply and short.ply, and the
    // folder sub with inner.ply in it.
    ASSERT_TRUE(replaywindowtest::WriteReplayFolder());
    // Leaves a recording for ReplaySave to write; AFailedSaveSaysSoAndStillCloses drops it again
    // to make the save fail.
    replaywindowtest::Recording();
  }
  // An open box is ended first and pending scripted steps are dropped with it: those steps capture
  // a test's locals by reference, so one that ran later would write to a string that no longer
  // exists. The replay windows are reset while the window system still stands.
  void TearDown() override {
    SkinMessageBoxEnd(0);
    scripted::Reset();
    ReplayWindowsReset();
    WindowSystemTest::TearDown();
    // The handle belonged to the window system just torn down and must not be taken for an open
    // box by the next test.
    gSkinMessageBox.window = 0;
    ReplayRecorderReset();
    ReplayPlaybackReset();
    MenuTextTableFree();
    gReplayOutside = {};
    gReplayWindowCalls = {};
    gAppContext.mainWindow = 0;
  }

  HWND Control(HWND window, int id) { return GetDlgItem(window, id); }
  // Searches whole item texts from the top of the list (start index -1). The result is LB_ERR, a
  // negative number, when the text is absent, which is what Choose checks for.
  int Find(HWND list, const char* text) {
    return static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
  }
  // The list's notification of a click or a double click on an item.
  void Choose(HWND window, int listId, const char* text, uint16_t code = LBN_SELCHANGE) {
    HWND list = Control(window, listId);
    const int i = Find(list, text);
    ASSERT_GE(i, 0) << text;
    // Setting the selection by message does not notify the parent, so the notification a real
    // click would bring is sent by hand afterwards. The order matters: the window can only look up
    // the chosen item once the selection is in place.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(listId), code), static_cast<LPARAM>(list));
    Pump();
  }
  // Stands for a click on the button, without a control handle in lParam. Pumping afterwards
  // handles whatever the command posted, so a test can check the outcome on its next line.
  void Command(HWND window, int id) {
    SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), BN_CLICKED), 0);
    Pump();
  }
  // Here LB_GETTEXT gets a TextBuffer with its size, not the bare character pointer of Win32. Each
  // item starts with a zeroed buffer, so no text carries over from the one before.
  std::vector<std::string> Items(HWND list) {
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = {};
      TextBuffer buffer{text, sizeof text};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buffer));
      out.push_back(text);
    }
    return out;
  }
  ::testing::AssertionResult Matches(const char* name, HWND window) {
    // The window and then each direct child paint now, so the capture does not show areas still
    // waiting for WM_PAINT. Both layouts are compared with the same golden file; the last argument
    // of the comparison says which layout the captured pixels have.
    UpdateWindow(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
    Pump();
    Rect r;
    GetWindowRect(window, &r);
    return controlgolden::Matches(testsupport::SourcePath(FEN_REPLAY_GOLDEN_DIR) / (std::string(name) + ".txt"),
                                  Capture(window), r.width(), r.height(), GetParam() == PixelLayout::Rgb555);
  }

  testsupport::TempGameDir dir_;
  HWND main_ = 0;
};

TEST_P(ReplayWindowsTest, ThePanelShowsWhatEachFileIs) {
  ASSERT_TRUE(ReplayListWindowCreate(main_));
  HWND window = ReplayListWindow();
  const struct {
    const char* item;
    ReplayStatus status;
    const char* golden;
  } kCases[] = {
      {" sub", REPLAY_NONE, "replay_panel_none"},
      {"broken.ply", REPLAY_UNREADABLE, "replay_panel_unreadable"},
      {"short.ply", REPLAY_NOT_A_REPLAY, "replay_panel_not_a_replay"},
      {"newer.ply", REPLAY_OTHER_VERSION, "replay_panel_other_version"},
      {"good.ply", REPLAY_VALID, "replay_list_window"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.item);
    Choose(window, REPLAY_LIST_LIST, c.item);
    EXPECT_EQ(ReplayListStatus(), c.status);
    // Only the valid replay is compared as the whole window, which covers the list, path and
    // buttons once; the other cases compare just the panel.
    EXPECT_TRUE(Matches(c.golden, c.status == REPLAY_VALID ? window : Control(window, REPLAY_LIST_PANEL)));
  }
}

// A folder's item has a leading space that its path lacks: " sub" opens "Replays\sub". The ".."
// item is there only inside the subfolder, so the root's list offers no way further up.
TEST_P(ReplayWindowsTest, BrowsingStaysBelowTheRoot) {
  ASSERT_TRUE(ReplayListWindowCreate(main_));
  HWND window = ReplayListWindow(), list = Control(window, REPLAY_LIST_LIST);
  EXPECT_EQ(Items(list), (std::vector<std::string>{" sub", "broken.ply", "good.ply", "newer.ply", "short.ply"}));
  Choose(window, REPLAY_LIST_LIST, " sub", LBN_DBLCLK);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"..", "inner.ply"}));
  EXPECT_EQ(GetWindowText(Control(window, REPLAY_LIST_PATH)), "Replays\\sub");
  Choose(window, REPLAY_LIST_LIST, "..", LBN_DBLCLK);
  EXPECT_EQ(Find(list, ".."), LB_ERR);
  EXPECT_EQ(GetWindowText(Control(window, REPLAY_LIST_PATH)), "Replays");
}

TEST_P(ReplayWindowsTest, OnlyAValidReplayPlays) {
  ASSERT_TRUE(ReplayListWindowCreate(main_));
  HWND window = ReplayListWindow();
  // One file for each status that must not play. OK has to leave the window open each time, and
  // the check after the loop shows that none of them sent a resume.
  for (const char* item : {"newer.ply", "broken.ply", "short.ply"}) {
    Choose(window, REPLAY_LIST_LIST, item);
    Command(window, REPLAY_LIST_OK);
    EXPECT_TRUE(IsWindow(window)) << item;
  }
  EXPECT_TRUE(gResumes.empty());
  // A replay that was readable when chosen but cannot be loaded: the box
  // says so over the window, which stays open.
  Choose(window, REPLAY_LIST_LIST, "good.ply");
  // The file is overwritten after it was chosen, so the list still holds it as valid and OK gets
  // as far as loading it, where it fails.
  dir_.Write("Replays/good.ply", "gone");
  std::string shown;
  // The step must be queued before the command: the box opens and is answered while Command runs.
  // The text is copied first, while the box is still up.
  scripted::Later([&] {
    shown = gSkinMessageBox.text;
    SkinMessageBoxEnd(1);
  });
  Command(window, REPLAY_LIST_OK);
  EXPECT_EQ(shown, MenuText(195));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(gReplayPlaying.load());

  Choose(window, REPLAY_LIST_LIST, " sub", LBN_DBLCLK);
  Choose(window, REPLAY_LIST_LIST, "inner.ply");
  Command(window, REPLAY_LIST_OK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(ReplayListWindow(), 0u);
  // Exactly one resume, although OK was pressed five times: the three refused files and the failed
  // load sent none.
  EXPECT_EQ(gResumes, std::vector<LPARAM>{REPLAY_RESUME_AFTER_LIST});
  EXPECT_EQ(gIdles, 1);
  EXPECT_TRUE(gReplayPlaying.load());
  EXPECT_EQ(gCurrentMap.path, "Replays\\sub\\inner.ply");
  EXPECT_EQ(gCurrentMap.origin, fs::Origin::kOutside);
  EXPECT_FALSE(ReplayLoaded().records.empty());
}

TEST_P(ReplayWindowsTest, CancelClosesWithoutPlaying) {
  // Set beforehand so that the later check for false proves the flag was cleared, and not just
  // never set.
  gReplayPlaying.store(true);
  ReplayListWindowOpen();
  HWND window = ReplayListWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(gAppContext.acceleratorWindow, window);
  Command(window, REPLAY_CANCEL);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(gReplayPlaying.load());
  EXPECT_EQ(gAppContext.acceleratorWindow, 0u);
  EXPECT_EQ(gResumes, std::vector<LPARAM>{REPLAY_RESUME_AFTER_LIST});
  // Without its layout neither window opens, and the game goes on at once.
  std::filesystem::remove(dir_.path() / "VK7_19.QVC");
  ReplayListWindowOpen();
  ReplaySaveWindowOpen();
  EXPECT_EQ(ReplayListWindow(), 0u);
  EXPECT_EQ(ReplaySaveWindow(), 0u);
  // The first entry comes from the cancel above; the other two come from the failed opens, in the
  // order of the calls. A failed open must still send its resume, or the game would wait for a
  // window that never came.
  EXPECT_EQ(gResumes, (std::vector<LPARAM>{REPLAY_RESUME_AFTER_LIST, REPLAY_RESUME_AFTER_LIST,
                                           REPLAY_RESUME_AFTER_SAVE}));
}

TEST_P(ReplayWindowsTest, SavingAddsTheExtensionAndTheViewTrack) {
  ReplaySaveWindowOpen();
  HWND window = ReplaySaveWindow(), name = Control(window, REPLAY_SAVE_NAME);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(GetFocus(), name);
  EXPECT_EQ(GetWindowText(name), "");
  // Choosing a file offers its name; a folder does not.
  Choose(window, REPLAY_SAVE_LIST, "good.ply");
  EXPECT_EQ(GetWindowText(name), "good.ply");
  Choose(window, REPLAY_SAVE_LIST, " sub");
  EXPECT_EQ(GetWindowText(name), "good.ply");
  // Replaces the offered "good.ply" with a name without extension. The picture is compared before
  // OK, since saving closes the window; the save then has to produce mine.ply and mine.vpo.
  SetWindowText(name, "mine");
  EXPECT_TRUE(Matches("replay_save_window", window));
  Command(window, REPLAY_SAVE_OK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(fs::Exists(GameFolder(), "Replays\\mine.ply"));
  EXPECT_TRUE(fs::Exists(GameFolder(), "Replays\\mine.vpo"));
  EXPECT_EQ(gResumes, std::vector<LPARAM>{REPLAY_RESUME_AFTER_SAVE});
}

TEST_P(ReplayWindowsTest, AFailedSaveSaysSoAndStillCloses) {
  ReplaySaveWindowOpen();
  HWND window = ReplaySaveWindow();
  // An empty name saves nothing and keeps the window.
  Command(window, REPLAY_SAVE_OK);
  EXPECT_TRUE(IsWindow(window));
  SetWindowText(Control(window, REPLAY_SAVE_NAME), "lost");
  ReplayRecorderReset();  // nothing recorded to save
  std::string shown;
  // As with a failed load, the answer is queued before the command that opens the box.
  scripted::Later([&] {
    shown = gSkinMessageBox.text;
    SkinMessageBoxEnd(1);
  });
  Command(window, REPLAY_SAVE_OK);
  EXPECT_EQ(shown, MenuText(194));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(fs::Exists(GameFolder(), "Replays\\lost.ply"));
  // A single resume: OK with an empty name sent none, and the failed save sent its own so that
  // play goes on.
  EXPECT_EQ(gResumes, std::vector<LPARAM>{REPLAY_RESUME_AFTER_SAVE});
}

// The generator's names become part of the test names, so they must be distinct and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, ReplayWindowsTest, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == PixelLayout::Rgb565 ? "Rgb565" : "Rgb555"; });

}  // namespace
