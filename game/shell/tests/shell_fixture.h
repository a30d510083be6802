// The shell on the null backend: the test's thread is the window thread, a
// temporary game folder is the base, and every global the shell touches starts
// fresh.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/shell/engine.h"
#include "testsupport/checkout_paths.h"
#include "game/shell/front_end_handover.h"
#include "game/session/game_state_flags.h"
#include "game/shell/game_thread.h"
#include "game/shell/lobby_socket_notify.h"
#include "game/shell/main_window.h"
#include "game/shell/startup.h"
#include "game/shell/win_main.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/display/test_hooks.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/modal_loop.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/display/display.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/text/line_text.h"
#include "w95_lib/text/text_tables.h"

namespace shelltest {

[[noreturn]] inline void FailStuckGameThread() {
  std::fputs("the game thread did not end within its bound\n", stderr);
  std::abort();
}

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibrary();
    AppContextReset();
    MainWindowHooksReset();
    MainWindowStateReset();
    LobbySocketHooksReset();
    EngineNetCallsReset();
    gGameRunning = 0;
    gMultiplayer = 0;
    gFrontEndBusy = 0;
    SetStuckGameThreadExit(FailStuckGameThread);
    SetInstanceLockNameForTests(InstanceName());
    plat::WindowSystemInit(backend);
  }
  void TearDown() override {
    plat::WindowSystemShutdown();
    SetGameThreadProgram(nullptr);
    SetStuckGameThreadExit(nullptr);
    SetInstanceLockNameForTests("");
    MainWindowHooksReset();
    LobbySocketHooksReset();
    EngineNetCallsReset();
    ResetLibrary();
  }
  static void ResetLibrary() {
    LibHooksReset();
    TextTablesReset();
    MenuTextTableFree();
    DisplayStateReset();
    gDisplayPresentFrame = DisplayFlip;
    plat::display_test::Reset();
  }
  // A lock name of this process alone, so that tests may run side by side.
  static std::string InstanceName() { return "fenhold shell test " + std::to_string(::getpid()); }

  plat::NullBackend backend;
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
};

// Writes the message lines of the text archive (member 0) into the current
// game folder: `lines` by number, every other line up to the highest a
// placeholder (empty lines would not count).
inline void WriteMessageLines(const std::map<int, std::string>& lines) {
  LineTextWriter writer;
  const int last = lines.empty() ? -1 : lines.rbegin()->first;
  for (int n = 0; n <= last; ++n) {
    auto found = lines.find(n);
    ASSERT_TRUE(writer.Line(found != lines.end() ? found->second : "line " + std::to_string(n)));
  }
  const std::string& text = writer.Text();
  ASSERT_TRUE(ArchiveAddEntry("VK7_17.QVC", "messages", text.data(), static_cast<uint32_t>(text.size()), 16,
                              ARCHIVE_ZLIB));
}

// The lines start-up shows, in CP949 where they are Korean.
inline const std::map<int, std::string> kStartupLines = {
    {14, "\xC0\xCC\xB9\xCC %s running"},  // "이미 %s running"
    {24, "File error"},
    {223, "Fenhold Test"},
    {225, "fenhold test lock"},
};

// Archive 01 up to the loading picture: members 0-6 fillers, 7 the palette
// (colour index i = red i, green 255 - i, blue 0), 8 the picture (800 x 600
// indexes, `index(x, y)`).
template <typename Index>
void WriteLoadingPicture(Index index) {
  for (int i = 0; i < 7; ++i) {
    const uint8_t filler = static_cast<uint8_t>(i);
    ASSERT_TRUE(ArchiveAddEntry("VK7_01.QVC", "m" + std::to_string(i), &filler, 1, 16, ARCHIVE_STORED));
  }
  PaletteFile palette{};
  for (int i = 0; i < 256; ++i) {
    palette.entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0, 0};
  }
  const std::string paletteBytes = PaletteFileEncode(palette);
  ASSERT_TRUE(ArchiveAddEntry("VK7_01.QVC", "palette", paletteBytes.data(), static_cast<uint32_t>(paletteBytes.size()),
                              16, ARCHIVE_STORED));
  std::vector<uint8_t> picture(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) picture[y * 800 + x] = index(x, y);
  ASSERT_TRUE(ArchiveAddEntry("VK7_01.QVC", "picture", picture.data(), static_cast<uint32_t>(picture.size()), 16,
                              ARCHIVE_ZLIB));
}

// Colour index i of that palette on a 5-6-5 screen.
inline uint16_t LoadingPictureColour(uint8_t i) {
  return static_cast<uint16_t>((i >> 3) << 11 | ((255 - i) >> 2) << 5);
}

#ifdef FEN_CONTENT_DIR
// The content set the build made (FEN_CONTENT_DIR in the environment overrides it).
inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

// Every archive of the set and its map folder into `folder`, as links
// (replacing what is there).
inline void LinkContentInto(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir())) {
    if (entry.path().extension() != ".QVC" && entry.path().filename() != "Maps") continue;
    std::filesystem::remove(folder / entry.path().filename());
    std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
  }
}
#endif

// Start-up and exit with none of the game's parts: the game thread runs the
// test's program (SetGameThreadProgram).
inline int RunStartup() { return StartupRun({}, 0, plat::SW_SHOWNORMAL); }

// What the game thread tells the test's helper thread.
inline std::atomic<plat::HWND> gMain{0};

}  // namespace shelltest
