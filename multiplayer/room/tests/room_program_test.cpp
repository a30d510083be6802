// The program's room on the null backend with the sample content set: the
// Create Game window and the room window on screen, driven by clicks as a
// player drives them — a local game made, started and left, and a
// local-network room hosted from the Create Game window that a second
// machine joins before the host starts it; the message a room was left with,
// over the window each route goes back to.
#include "multiplayer/room/room_program.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "multiplayer/room/create_game_face.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/net_outer_calls.h"
#include "multiplayer/room/net_window_openers.h"
#include "multiplayer/room/netpeer/room_peer_machine.h"
#include "multiplayer/room/netpeer/synthetic_input.h"
#include "multiplayer/room/room_lan_host.h"
#include "multiplayer/room/room_screen_controls.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/room/room_window_face.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/tests/skin_fixture.h"
#include "platform/win/accelerators.h"
#include "platform/win/timers.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/gdi/gdi_text.h"
#include "testsupport/address_service_script.h"
#include "testsupport/loopback.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/tcp_server.h"

namespace {

using namespace skintest;

// Items of the two layouts the clicks aim at.
constexpr size_t kMapList = 3, kCreateButton = 13, kCancelButton = 14;
constexpr size_t kStartButton = 5, kRoomCancelButton = 6;
constexpr WPARAM kDeliverTimerId = 2;  // the room's delivery and refresh

struct Asked {
  int resumes = 0, menuCloses = 0;
  bool startedAtResume = false;
  std::vector<std::string> boxes;
};
Asked* gAsked = nullptr;
RoomPeerMachine* gJoinerMachine = nullptr;

class RoomProgramTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    std::string lines;
    for (int n = 0; n < 300; ++n) lines += "Text" + std::to_string(n) + "\n";
    ASSERT_TRUE(gMenuTextTable.LoadText(lines));
    gRoomWindowCalls = {};
    gNetOuterCalls = {};
    gAppContext.mainWindow = main;
    RoomProgramInstall();
    gAsked = &asked_;
    gRoomWindowCalls.resumeGameFromRoom = [] {
      ++gAsked->resumes;
      const RoomWindow* room = RoomWindowLast();
      gAsked->startedAtResume = room != nullptr && room->Started();
    };
    gRoomWindowCalls.netMenuClose = [] { ++gAsked->menuCloses; };
    std::memset(&gSessionHeader, 0, sizeof gSessionHeader);
    std::memcpy(gSessionHeader.magic, ROOM_MAGIC, 4);
    gSessionHeader.version = 1;
    std::strcpy(gSessionHeader.name, "Host");
    ASSERT_TRUE(RoomWindowFaceLoad(roomFace_));
    ASSERT_TRUE(CreateGameFaceLoad(createFace_));
    ASSERT_TRUE(GdiFontsCreate());
  }
  void TearDown() override {
    CreateGameScreenDestroy();
    RoomScreenDestroy();
    RoomWindowClose();
    RoomWindowFaceFree(roomFace_);
    CreateGameFaceFree(createFace_);
    gRoomWindowCalls = {};
    gNetOuterCalls = {};
    gMenuTextTable.Free();
    gAsked = nullptr;
    GdiFontsDelete();
    SkinTest::TearDown();
  }

  // Clicks the middle of a layout item of a window.
  static void ClickItem(HWND window, const std::vector<LayoutRect>& layout, size_t item) {
    ASSERT_NE(window, 0);
    ASSERT_LT(item, layout.size());
    const LayoutRect& r = layout[item];
    Click(window, r.x + r.width / 2, r.y + r.height / 2);
    Pump();
  }
  // Drops a box's list with a click on the box and clicks its entry `index`.
  static void ChooseInBox(HWND box, int32_t index) {
    ASSERT_NE(box, 0);
    EXPECT_TRUE(synthetic::ChooseInBox(box, index)) << "the list did not drop, or did not close on the click";
  }
  static void ChooseGameType(uint32_t type) {
    ChooseInBox(GetDlgItem(CreateGameScreen(), CREATE_GAME_TYPE_BOX), static_cast<int32_t>(type));
    ASSERT_EQ(CreateGameWindowCurrent()->GameType(), type);
  }
  // A key as the program's loop takes it: the current window's keys first.
  static void LoopKey(uint32_t message, WPARAM vk, LPARAM bits) {
    DeliverKeyInput(message, vk, bits);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (TranslateAccelerator(gAppContext.acceleratorWindow, gAppContext.acceleratorTable, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  static void AltKey(char letter) { LoopKey(WM_SYSKEYDOWN, static_cast<WPARAM>(letter), KF_ALTDOWN_BIT); }
  // Opens the Create Game window and chooses the Octagon map in its list.
  void ChooseOctagon(uint32_t mode) {
    ASSERT_TRUE(CreateGameScreenOpen(mode));
    CreateGameWindow* w = CreateGameWindowCurrent();
    ASSERT_NE(w, nullptr);
    int32_t octagon = -1;
    for (size_t i = 0; i < w->Items().size(); ++i)
      if (w->Items()[i].name == "Octagon.qvk") octagon = static_cast<int32_t>(i);
    ASSERT_GE(octagon, 0);
    const LayoutRect& list = createFace_.layout[kMapList];
    Click(CreateGameScreen(), list.x + 10, list.y + octagon * 20 + 10);
    Pump();
    ASSERT_TRUE(w->MapValid());
  }

  // A local game's room on the Octagon map, made from Create Game.
  void OpenLocalRoom() {
    ChooseOctagon(ROOM_MODE_LOCAL);
    ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
    ASSERT_NE(RoomScreen(), 0);
  }

  Asked asked_;
  RoomWindowFace roomFace_;
  CreateGameFace createFace_;
};

TEST_F(RoomProgramTest, LocalGameIsMadeInCreateGameAndStartedFromTheRoom) {
  ChooseOctagon(ROOM_MODE_LOCAL);
  ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
  // The room stands in the Create Game window's place.
  EXPECT_EQ(CreateGameScreen(), 0);
  ASSERT_NE(RoomScreen(), 0);
  ASSERT_NE(RoomWindowCurrent(), nullptr);
  EXPECT_TRUE(RoomWindowCurrent()->Model().Host());

  gRoomSettings = RoomSettings{};
  ClickItem(RoomScreen(), roomFace_.layout, kStartButton);
  EXPECT_EQ(asked_.resumes, 1);
  EXPECT_TRUE(asked_.startedAtResume);
  EXPECT_TRUE(CreateGameScreenStarted());
  // The room's window goes as the game starts.
  EXPECT_EQ(RoomScreen(), 0);
  EXPECT_NE(std::string(gRoomSettings.mapPath).find("Octagon"), std::string::npos) << gRoomSettings.mapPath;
  EXPECT_EQ(gRoomSettings.slotKind[0], SLOT_HUMAN);
  EXPECT_EQ(gRoomSettings.slotKind[1], SLOT_COMPUTER);
  EXPECT_EQ(RoomWindowLocalSlot(), 0);
  EXPECT_STREQ(RoomWindowPlayerName(0), "Host");
}

TEST_F(RoomProgramTest, CancelLeavesEachWindowTheWayItsModeGoesBack) {
  // Create Game's Cancel in a local game: back to the game thread, nothing started.
  ChooseOctagon(ROOM_MODE_LOCAL);
  ClickItem(CreateGameScreen(), createFace_.layout, kCancelButton);
  EXPECT_EQ(CreateGameScreen(), 0);
  EXPECT_EQ(asked_.resumes, 1);
  EXPECT_FALSE(asked_.startedAtResume);
  EXPECT_FALSE(CreateGameScreenStarted());

  // The room's Cancel in a local game: the room goes and Create Game opens again.
  gNetWindowOpeners.CreateGame = [] { CreateGameScreenOpen(ROOM_MODE_LOCAL); };
  ASSERT_NO_FATAL_FAILURE(OpenLocalRoom());
  ClickItem(RoomScreen(), roomFace_.layout, kRoomCancelButton);
  EXPECT_EQ(RoomScreen(), 0);
  EXPECT_NE(CreateGameScreen(), 0);
  EXPECT_EQ(asked_.resumes, 1);
  gNetWindowOpeners.CreateGame = {};
}

// The Create Game window's edits: the name it opens with is selected, so
// typing replaces it; each edit stops at its length; the password is hidden
// as it is typed; the room takes both.
TEST_F(RoomProgramTest, TheRoomsNameAndPasswordAreTypedIntoTheirEdits) {
  ASSERT_TRUE(CreateGameScreenOpen(ROOM_MODE_LOCAL));
  const HWND name = GetDlgItem(CreateGameScreen(), CREATE_GAME_NAME_EDIT);
  const HWND password = GetDlgItem(CreateGameScreen(), CREATE_GAME_PASSWORD_EDIT);
  ASSERT_NE(name, 0);
  ASSERT_NE(password, 0);
  EXPECT_EQ(GetWindowText(name), "Text177");
  EXPECT_EQ(GetFocus(), name);
  Chars("Skirmish at the ford, long");
  SetFocus(password);
  Chars("open-sesame");
  EXPECT_EQ(GetWindowText(name), "Skirmish at the for");
  EXPECT_EQ(CreateGameWindowCurrent()->Name(), "Skirmish at the for");
  EXPECT_NE(GetWindowLongPtr(password, GWL_STYLE) & ES_PASSWORD, 0);
  // Both write in the menu font, as the room's chat controls do.
  for (const HWND control : {name, password})
    EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(gGdiFonts[1]));

  CreateGameScreenDestroy();
  ChooseOctagon(ROOM_MODE_LOCAL);
  SetFocus(GetDlgItem(CreateGameScreen(), CREATE_GAME_NAME_EDIT));
  Chars("Ford");
  SetFocus(GetDlgItem(CreateGameScreen(), CREATE_GAME_PASSWORD_EDIT));
  Chars("open-sesame");
  ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
  ASSERT_NE(RoomWindowCurrent(), nullptr);
  EXPECT_STREQ(RoomWindowCurrent()->Model().info.name, "Ford");
  EXPECT_EQ(std::string(RoomWindowCurrent()->Model().info.password, 9), "open-sesa");
}

// Create Game's keys: Alt and a letter puts the focus on the password, the
// game type box, the name or the map list; in the box the arrow keys move
// the game type without dropping its list, in the map list the chosen map;
// Enter on a chosen map makes the room.
TEST_F(RoomProgramTest, CreateGameKeysReachItsControlsAndTheArrowsChooseTheGameType) {
  ChooseOctagon(ROOM_MODE_LOCAL);
  ChooseGameType(1);
  const HWND window = CreateGameScreen();
  const struct {
    char letter;
    int control;
  } kFocus[] = {{'P', CREATE_GAME_PASSWORD_EDIT}, {'T', CREATE_GAME_TYPE_BOX}, {'N', CREATE_GAME_NAME_EDIT}};
  for (const auto& k : kFocus) {
    AltKey(k.letter);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, k.control)) << "Alt+" << k.letter;
  }
  AltKey('T');
  const HWND box = GetDlgItem(window, CREATE_GAME_TYPE_BOX);
  const struct {
    WPARAM key;
    uint32_t type;
  } kMoves[] = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_UP, 2}, {VK_UP, 1}};
  for (const auto& m : kMoves) {
    LoopKey(WM_KEYDOWN, m.key, 1);
    LoopKey(WM_KEYUP, m.key, KF_UP_BIT);
    EXPECT_EQ(CreateGameWindowCurrent()->GameType(), m.type);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), static_cast<LRESULT>(m.type));
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), 0);
  }
  // Alt+S: the map list, where the arrows, Home and End move the chosen
  // map (Ford, Octagon, Outpost); Alt+R (the hidden screen-size box) leaves
  // the focus there.
  AltKey('S');
  EXPECT_EQ(GetFocus(), window);
  CreateGameWindow& w = *CreateGameWindowCurrent();
  const int32_t octagon = w.Selected();
  const struct {
    WPARAM key;
    int32_t selected;
  } kListMoves[] = {{VK_DOWN, octagon + 1}, {VK_DOWN, octagon + 1}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, octagon + 1},
                    {VK_UP, octagon}};
  for (const auto& m : kListMoves) {
    LoopKey(WM_KEYDOWN, m.key, 1);
    LoopKey(WM_KEYUP, m.key, KF_UP_BIT);
    EXPECT_EQ(w.Selected(), m.selected) << "key " << m.key;
    EXPECT_TRUE(w.MapValid());
  }
  AltKey('R');
  EXPECT_EQ(GetFocus(), window);
  LoopKey(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(CreateGameScreen(), 0);
  ASSERT_NE(RoomWindowCurrent(), nullptr);
  EXPECT_EQ(RoomWindowCurrent()->Model().map.gameType, 1u);
  // The main window's keys are its own again.
  EXPECT_NE(gAppContext.acceleratorWindow, window);
}

// The rows' slot and tribe boxes drop their lists: the host closes a
// computer's slot and picks its own tribe from them; its own slot box never
// drops.
TEST_F(RoomProgramTest, TheRowsBoxesDropTheirListsAndTheChoiceGoesToTheRoom) {
  ASSERT_NO_FATAL_FAILURE(OpenLocalRoom());
  RoomWindow& room = *RoomWindowCurrent();
  const HWND own = GetDlgItem(RoomScreen(), ROOM_SLOT_BOX_FIRST);
  ASSERT_NE(own, 0);
  EXPECT_FALSE(IsWindowEnabled(own));
  Click(own, 10, 5);
  EXPECT_EQ(SendMessage(own, CB_GETDROPPEDSTATE, 0, 0), 0);

  const RoomSlotRow& computer = room.Row(1);
  int32_t closed = -1;
  for (size_t i = 0; i < computer.slotEntries.size(); ++i)
    if (computer.slotEntries[i].value == ROOM_SLOT_CLOSED) closed = static_cast<int32_t>(i);
  ASSERT_GE(closed, 0);
  ChooseInBox(GetDlgItem(RoomScreen(), ROOM_SLOT_BOX_FIRST + 1), closed);
  EXPECT_EQ(room.Model().info.slotState[1], ROOM_SLOT_CLOSED);
  // A closed slot has no tribe box to show.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(RoomScreen(), ROOM_TRIBE_BOX_FIRST + 1)));

  const HWND tribe = GetDlgItem(RoomScreen(), ROOM_TRIBE_BOX_FIRST);
  ASSERT_TRUE(IsWindowEnabled(tribe));
  ASSERT_GE(room.Row(0).tribeEntries.size(), 2u);
  ChooseInBox(tribe, 1);
  EXPECT_EQ(room.Model().info.tribe[0], room.Row(0).tribeEntries[1].value);
  EXPECT_EQ(SendMessage(tribe, CB_GETCURSEL, 0, 0), 1);
}

// A dropped list stays on top while the room paints again under it (the
// room alone, as a window closing over it or a control of its own asks).
TEST_F(RoomProgramTest, ADroppedListStaysOverTheRoomsRepaints) {
  ASSERT_NO_FATAL_FAILURE(OpenLocalRoom());
  const HWND tribe = GetDlgItem(RoomScreen(), ROOM_TRIBE_BOX_FIRST);
  ASSERT_NE(tribe, 0);
  SendMessage(RoomScreen(), WM_TIMER, kDeliverTimerId, 0);
  Pump();
  synthetic::ClickAt(tribe, {10, 5});
  ASSERT_NE(SendMessage(tribe, CB_GETDROPPEDSTATE, 0, 0), 0);
  Rect field{}, list{};
  GetWindowRect(tribe, &field);
  const HWND drop = WindowFromPoint({field.left + 5, field.bottom + 5});
  ASSERT_NE(drop, tribe);
  GetWindowRect(drop, &list);
  const auto listPicture = [&list] {
    PrimaryFrame frame;
    std::vector<uint16_t> out;
    for (int y = list.top; y < list.bottom; ++y)
      for (int x = list.left; x < list.right; ++x) out.push_back(frame.pixels()[y * frame.pitchPixels() + x]);
    return out;
  };
  const std::vector<uint16_t> shown = listPicture();
  InvalidateRect(RoomScreen(), nullptr, true);
  Pump();
  EXPECT_EQ(listPicture(), shown) << "the room's paint covered the list";
  ASSERT_NE(SendMessage(tribe, CB_GETDROPPEDSTATE, 0, 0), 0);
}

// The room's chat: Enter in the chat edit sends its line, which the chat
// list shows under the player's name and "> " (in the own line's green) and
// the edit empties; the list stays at its end as lines come while its bar
// stands there, and stays where the bar was moved otherwise.
TEST_F(RoomProgramTest, ChatLinesAreTypedSentAndListed) {
  ASSERT_NO_FATAL_FAILURE(OpenLocalRoom());
  const HWND edit = GetDlgItem(RoomScreen(), ROOM_CHAT_EDIT);
  ASSERT_NE(edit, 0);
  EXPECT_EQ(GetFocus(), edit);
  for (const int control : {ROOM_CHAT_EDIT, ROOM_CHAT_LIST})
    EXPECT_EQ(SendMessage(GetDlgItem(RoomScreen(), control), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(gGdiFonts[1]));
  Chars("hello");
  Press(VK_RETURN);
  const RoomChatControls& chat = RoomScreenChat();
  ASSERT_EQ(chat.Lines().size(), 1u);
  EXPECT_EQ(chat.Lines()[0].name, "Host> ");
  EXPECT_EQ(chat.Lines()[0].nameColour, 0x14C814u);  // the own line's green
  EXPECT_NE(chat.Lines()[0].text.find("hello"), std::string::npos);
  EXPECT_EQ(GetWindowText(edit), "");
  // An empty line sends nothing.
  Press(VK_RETURN);
  EXPECT_EQ(chat.Lines().size(), 1u);

  for (int i = 0; i < 30; ++i) {
    Chars("line " + std::to_string(i));
    Press(VK_RETURN);
  }
  ASSERT_EQ(chat.Lines().size(), 31u);
  const int32_t bottom = chat.TopLine();
  EXPECT_GT(bottom, 0);
  // The bar's first arrow: one line up, and new lines leave the list there.
  const HWND bar = GetDlgItem(RoomScreen(), ROOM_CHAT_BAR);
  ASSERT_NE(bar, 0);
  Click(bar, 4, 4);
  EXPECT_EQ(chat.TopLine(), bottom - 1);
  SetFocus(edit);
  Chars("one more");
  Press(VK_RETURN);
  EXPECT_EQ(chat.TopLine(), bottom - 1);
}

// The host's machine is the program's; the joiner is a machine of its own
// in this process, run between the host's messages.
class RoomProgramTwoMachines : public RoomProgramTest {
 protected:
  void SetUp() override {
    RoomProgramTest::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0002, &data), 0);
    gLibHooks.RoomReceive = RoomReceive;
    gRoomNetSettings = RoomNetSettings{};
    gRoomNetSettings.ownAddress = "127.0.0.1";
    // Boxes are recorded rather than shown: a refusal must not wait for a click.
    gRoomWindowCalls.box = [](uint32_t, const std::string& text) { gAsked->boxes.push_back(text); };
  }
  void TearDown() override {
    gJoinerMachine = nullptr;
    joiner_.reset();
    RoomProgramTest::TearDown();
    gLibHooks.RoomReceive = nullptr;
    WSACleanup();
  }
  // The joiner's machine runs on a timer of its window, so that it goes on
  // while a box of the host's runs its own message loop, as a machine of
  // its own would.
  RoomPeerMachine& Joiner(uint32_t mode, const char* name) {
    joiner_ = std::make_unique<RoomPeerMachine>(mode, name);
    gJoinerMachine = joiner_.get();
    plat::SetTimer(joiner_->window, 1, 20, [](plat::HWND, uint32_t, uintptr_t, uint32_t) {
      if (gJoinerMachine != nullptr) gJoinerMachine->Poll(JoinerClockMs());
    });
    return *joiner_;
  }
  static uint32_t JoinerClockMs() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  }
  // Runs both machines until `done` holds; false after 15 s.
  bool Run(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      Pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(15)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // The start block is the host's but for the map path, which each machine
  // keeps as its own, and the screen size, which the host left free.
  void ExpectJoinerStartsTheHostsGame() {
    RoomSettings joined = joiner_->room.settings;
    EXPECT_EQ(joined.screenSize, 1);
    joined.screenSize = gRoomSettings.screenSize;
    std::memcpy(joined.mapPath, gRoomSettings.mapPath, sizeof joined.mapPath);
    EXPECT_EQ(std::memcmp(&joined, &gRoomSettings, sizeof joined), 0);
  }

  std::unique_ptr<RoomPeerMachine> joiner_;
};

class RoomProgramLanTest : public RoomProgramTwoMachines {
 protected:
  void SetUp() override {
    RoomProgramTwoMachines::SetUp();
    ASSERT_TRUE(NetPlayInit(&gNetPlayState));
    // The provider the LAN list would have chosen.
    connection_ = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
    gNetPlayState.connection = connection_;
    gRoomNetSettings.mode = 3;
    gSessionHeader.netMode = 3;  // as the mode chooser leaves it
  }
  void TearDown() override {
    RoomProgramTwoMachines::TearDown();
    NetPlayShutdown(&gNetPlayState);
    NetPlayRelease(&gNetPlayState);
    gNetPlayState.connection.clear();
    gNetPlayState.host = 0;
  }

  std::vector<uint8_t> connection_;
};

TEST_F(RoomProgramLanTest, ARoomHostedFromCreateGameIsJoinedAndStartedOnBothMachines) {
  ChooseOctagon(3);
  // One group for everyone (game type 1), so that two players may start.
  ChooseGameType(1);
  ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
  ASSERT_NE(RoomScreen(), 0) << (asked_.boxes.empty() ? "" : asked_.boxes.front());
  RoomWindow& host = *RoomWindowCurrent();
  // The session is listed as the game's, with the room's name and no password.
  DPSESSIONDESC2 desc;
  ASSERT_TRUE(NetPlaySessionDesc(gNetPlayState, &desc));
  EXPECT_EQ(desc.dwFlags & (DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_PASSWORDREQUIRED),
            DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE);
  EXPECT_EQ(std::memcmp(&desc.dwUser2, "VORN", 4), 0);
  EXPECT_EQ(desc.dwUser1, 8u);
  EXPECT_EQ(desc.dwUser4, gSessionHeader.connectionId);

  RoomPeerMachine& ann = Joiner(3, "Ann");
  ann.downloads = true;
  ASSERT_TRUE(ann.JoinSession(NetPlayObject(&gNetPlayState)->DiscoveryPort()));
  // Both machines share the game folder here: the joiner's check finds the
  // host's map itself and reports it complete.
  ASSERT_TRUE(Run([&] {
    return joiner_->room.seated && host.Model().players[1].record.connectionId != 0 && host.Model().progress[1] == 100;
  })) << ::testing::PrintToString(joiner_->log);
  EXPECT_STREQ(host.Model().players[1].record.name, "Ann");
  EXPECT_STREQ(joiner_->room.players[0].record.name, "Host");
  EXPECT_EQ(joiner_->download.State(), MapDownloadState::kPresent);
  ClickItem(RoomScreen(), roomFace_.layout, kStartButton);
  // The countdown runs in its box on the host and ends in the game's start.
  ASSERT_TRUE(Run([&] { return asked_.menuCloses == 1 && joiner_->view.countdowns == 1; }))
      << ::testing::PrintToString(asked_.boxes) << ::testing::PrintToString(joiner_->log);
  EXPECT_TRUE(host.Started());
  EXPECT_EQ(RoomScreen(), 0);
  ExpectJoinerStartsTheHostsGame();
}

// Peer to peer over TCP: the joiner connects to the room's port; Start runs
// the address handshake between the machines, then the countdown, and each
// machine starts the game once.
class RoomProgramTcpTest : public RoomProgramTwoMachines {
 protected:
  void SetUp() override {
    RoomProgramTwoMachines::SetUp();
    gRoomNetSettings.mode = 1;
    gRoomNetSettings.lobbyAddress = "127.0.0.1";
    gRoomNetSettings.addressPort = service_.port();
    gSessionHeader.netMode = 1;
  }
  testsupport::AddressServiceScript service_;
};

TEST_F(RoomProgramTcpTest, ARoomHostedOverTcpIsJoinedHandshakenAndStartedOnce) {
  ChooseOctagon(1);
  ChooseGameType(1);
  ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
  ASSERT_NE(RoomScreen(), 0) << (asked_.boxes.empty() ? "" : asked_.boxes.front());
  RoomWindow& host = *RoomWindowCurrent();
  const uint32_t port = ntohs(gTcpServer.listenAddress.sin_port);
  ASSERT_NE(port, 0u);

  RoomNetSettings joining = gRoomNetSettings;
  joining.roomPort = 0;
  ASSERT_TRUE(Joiner(1, "Ann").Join(joining, "127.0.0.1", port));
  ASSERT_TRUE(Run([&] { return joiner_->room.seated && host.Model().players[1].record.connectionId != 0; }))
      << ::testing::PrintToString(joiner_->log) << ::testing::PrintToString(asked_.boxes);
  EXPECT_STREQ(host.Model().players[1].record.name, "Ann");

  host.Model().progress[1] = 100;
  // The handshake's box is recorded rather than shown (its own message loop
  // would hold this test's); the countdown's box is the program's.
  static decltype(gRoomWindowCalls.cancelBox.call) programBox;
  programBox = gRoomWindowCalls.cancelBox.call;
  gRoomWindowCalls.cancelBox = [](uint32_t colour, const std::string& text) {
    if (text == "Text96")
      gAsked->boxes.push_back(text);
    else
      programBox(colour, text);
  };
  ClickItem(RoomScreen(), roomFace_.layout, kStartButton);
  ASSERT_TRUE(Run([&] { return asked_.menuCloses == 1 && joiner_->view.countdowns == 1; }))
      << ::testing::PrintToString(asked_.boxes) << ::testing::PrintToString(joiner_->log);
  EXPECT_TRUE(host.Started());
  ExpectJoinerStartsTheHostsGame();
  // Nothing starts a second time while both machines go on a while.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  Run([&] { return std::chrono::steady_clock::now() > until; });
  EXPECT_EQ(asked_.menuCloses, 1);
  EXPECT_EQ(joiner_->view.countdowns, 1);
}

// In the lobby modes Create Game reads the lobby's traffic: the lobby's
// refusal keeps it open with its text; its acceptance opens the room, which
// reads the traffic from then on, and closes the lobby window behind it.
struct LobbyTraffic {
  std::vector<HWND> targets;
  int lobbyCloses = 0;
  std::string head;
  std::vector<std::string> sent;
};
LobbyTraffic* gTraffic = nullptr;

TEST_F(RoomProgramTcpTest, TheLobbysAnswerToCreateOpensTheRoomOrSaysWhy) {
  LobbyTraffic traffic;
  gTraffic = &traffic;
  gSessionHeader.netMode = 0;
  gRoomNetSettings.mode = 0;
  gNetOuterCalls.LobbyTargetSet = [](uint32_t window) { gTraffic->targets.push_back(window); };
  gNetOuterCalls.LobbyWindowClose = [] { ++gTraffic->lobbyCloses; };
  gNetOuterCalls.LobbyHead = [] {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(gTraffic->head.data()), gTraffic->head.size());
  };
  gRoomWindowCalls.lobbySend = [](const std::string& packet) {
    gTraffic->sent.push_back(packet);
    return true;
  };
  ChooseOctagon(0);
  ChooseGameType(1);
  ASSERT_FALSE(traffic.targets.empty());
  EXPECT_EQ(traffic.targets.back(), CreateGameScreen());
  ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
  ASSERT_FALSE(traffic.sent.empty());
  EXPECT_EQ(static_cast<uint8_t>(traffic.sent.back()[4]), kLobbyCreateGame) << "the create request went out";
  EXPECT_EQ(RoomScreen(), 0) << "the room waits for the lobby's answer";

  const LPARAM read = MAKELPARAM(FD_READ, 0);
  traffic.head = LobbyPacketWriter(kLobbyCreateGameResult).U32(0).Finish();
  SendMessage(CreateGameScreen(), WM_USER + 101, 0, read);
  EXPECT_EQ(asked_.boxes, std::vector<std::string>{"Text59"});
  EXPECT_NE(CreateGameScreen(), 0);
  EXPECT_EQ(RoomScreen(), 0);

  traffic.head = LobbyPacketWriter(kLobbyCreateGameResult).U32(1).Finish();
  SendMessage(CreateGameScreen(), WM_USER + 101, 0, read);
  ASSERT_NE(RoomScreen(), 0) << ::testing::PrintToString(asked_.boxes);
  EXPECT_EQ(CreateGameScreen(), 0);
  EXPECT_EQ(traffic.lobbyCloses, 1);
  EXPECT_EQ(traffic.targets.back(), RoomScreen());
  EXPECT_TRUE(RoomWindowCurrent()->Model().Host());
  gTraffic = nullptr;
}

// The windows a left room goes back to, each recording the boxes asked of
// it: the lobby, the direct connection window and the local-network list.
enum BackRoute { kBackLobby, kBackPeer, kBackLanList, kBackRoutes };
struct ShownOver {
  HWND windows[kBackRoutes] = {};
  std::vector<std::pair<HWND, std::string>> boxes;  // over which window, what
};
ShownOver* gShown = nullptr;

LRESULT BackWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SKIN_SHOW_OK) gShown->boxes.emplace_back(hwnd, reinterpret_cast<const char*>(wParam));
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void BackWindowMake(BackRoute route) {
  gShown->windows[route] =
      CreateWindowEx(0, "TestBackWindow", "Back", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
}

// Each opener makes its route's window; each window entry answers its own.
void BackWindowsInstall(ShownOver& shown) {
  gShown = &shown;
  WNDCLASS backClass;
  backClass.lpfnWndProc = BackWindowProc;
  backClass.lpszClassName = "TestBackWindow";
  RegisterClass(backClass);
  gNetWindowOpeners.Lobby = [](bool) { BackWindowMake(kBackLobby); };
  gNetWindowOpeners.PeerToPeer = [] { BackWindowMake(kBackPeer); };
  gNetWindowOpeners.LanList = [] { BackWindowMake(kBackLanList); };
  gNetOuterCalls.LobbyWindow = [] { return static_cast<uint32_t>(gShown->windows[kBackLobby]); };
  gNetOuterCalls.PeerWindow = [] { return static_cast<uint32_t>(gShown->windows[kBackPeer]); };
  gNetOuterCalls.LanListWindow = [] { return static_cast<uint32_t>(gShown->windows[kBackLanList]); };
}

void BackWindowsRemove() {
  for (HWND& window : gShown->windows)
    if (window != 0) DestroyWindow(std::exchange(window, HWND{0}));
  gNetWindowOpeners.Lobby = {};
  gNetWindowOpeners.PeerToPeer = {};
  gNetWindowOpeners.LanList = {};
  gShown = nullptr;
}

// The lobby's traffic recorded: what the room sends, and the packet its
// notification reads.
void LobbyTrafficInstall(LobbyTraffic& traffic) {
  gTraffic = &traffic;
  gNetOuterCalls.LobbyHead = [] {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(gTraffic->head.data()), gTraffic->head.size());
  };
  gRoomWindowCalls.lobbySend = [](const std::string& packet) {
    gTraffic->sent.push_back(packet);
    return true;
  };
  gNetOuterCalls.LobbySend = [](std::span<const uint8_t> packet) {
    gTraffic->sent.emplace_back(packet.begin(), packet.end());
    return true;
  };
}

// The lobby's answer to the room's leave, as the room's window reads it.
void LobbyAnswersTheLeave(LobbyTraffic& traffic) {
  ASSERT_FALSE(traffic.sent.empty());
  EXPECT_EQ(static_cast<uint8_t>(traffic.sent.back()[4]), kLobbyLeaveRoom) << "the room asked to leave";
  const HWND room = RoomScreen();
  ASSERT_NE(room, 0) << "the room waits for the lobby's answer";
  traffic.head = LobbyPacketWriter(kLobbyRoomLeft).Finish();
  SendMessage(room, WM_USER + 101, 0, MAKELPARAM(FD_READ, 0));
}

// A room of the lobby modes that cannot go on (here: its in-game port is
// another program's) says why and leaves; it closes when the lobby answers
// the leave, and its message shows over the lobby the player is back in.
TEST_F(RoomProgramTcpTest, WhyALobbyRoomWasLeftShowsOverTheLobby) {
  RoomProgramInstall();  // the program's own boxes, not the recorded ones
  LobbyTraffic traffic;
  LobbyTrafficInstall(traffic);
  ShownOver shown;
  BackWindowsInstall(shown);
  gSessionHeader.netMode = 0;
  gRoomNetSettings.mode = 0;
  const testsupport::UdpEndpoint taken;
  gRoomNetSettings.udpPort = taken.port();

  ChooseOctagon(0);
  ChooseGameType(1);
  ClickItem(CreateGameScreen(), createFace_.layout, kCreateButton);
  traffic.head = LobbyPacketWriter(kLobbyCreateGameResult).U32(1).Finish();
  SendMessage(CreateGameScreen(), WM_USER + 101, 0, MAKELPARAM(FD_READ, 0));
  ASSERT_NO_FATAL_FAILURE(LobbyAnswersTheLeave(traffic));
  EXPECT_EQ(RoomScreen(), 0);
  ASSERT_NE(shown.windows[kBackLobby], 0);
  Pump();
  const std::vector<std::pair<HWND, std::string>> expected{{shown.windows[kBackLobby], MenuText(ROOM_TEXT_UDP_PORT)}};
  EXPECT_EQ(shown.boxes, expected);
  BackWindowsRemove();
  gTraffic = nullptr;
}

// A room joined in `mode` (slot 1 of two), as the lists open it once the
// host answered the join.
void OpenJoiningRoom(uint32_t mode) {
  gSessionHeader.netMode = mode;
  gRoomNetSettings.mode = mode;
  RoomWindowOpening joining;
  joining.mode = mode;
  joining.host = false;
  joining.ownId = 2;
  joining.hostId = 1;
  joining.ownSlot = 1;
  joining.info.slotCount = 2;
  ASSERT_TRUE(RoomWindowOpen(joining));
  ASSERT_NE(RoomScreen(), 0);
}

// The host's refusal of the seat: its last slot was taken meanwhile.
void HostRefusesTheSeat() {
  RoomModel& room = RoomWindowCurrent()->Model();
  RoomPairMessage refusal{};
  refusal.header = {ROOM_KIND_MESSAGE, ROOM_MSG_JOIN_RESULT, sizeof refusal};
  refusal.b = ROOM_JOIN_NO_SLOT;
  room.Dispatch(room.hostId, {reinterpret_cast<const uint8_t*>(&refusal), sizeof refusal});
}

// A join the host refuses once the room is open: the room closes and says
// why over the window the player goes back to, by the route the join came:
// the lobby, the direct connection window or the local-network list.
TEST_F(RoomProgramTcpTest, WhyARefusedJoinShowsOverTheWindowThePlayerGoesBackTo) {
  RoomProgramInstall();  // the program's own boxes, not the recorded ones
  gRoomNetSettings.udpPort = 0;
  const struct {
    const char* route;
    uint32_t mode;
    BackRoute back;
  } kRoutes[] = {
      {"lobby", 0, kBackLobby},
      {"direct connection", 1, kBackPeer},
      {"local network", 3, kBackLanList},
  };
  for (const auto& r : kRoutes) {
    SCOPED_TRACE(r.route);
    LobbyTraffic traffic;
    LobbyTrafficInstall(traffic);
    ShownOver shown;
    BackWindowsInstall(shown);
    ASSERT_NO_FATAL_FAILURE(OpenJoiningRoom(r.mode));
    HostRefusesTheSeat();
    if (r.mode == 0) ASSERT_NO_FATAL_FAILURE(LobbyAnswersTheLeave(traffic));
    EXPECT_EQ(RoomScreen(), 0);
    ASSERT_NE(shown.windows[r.back], 0) << "the route's window opened";
    Pump();
    const std::vector<std::pair<HWND, std::string>> expected{
        {shown.windows[r.back], MenuText(ROOM_TEXT_JOIN_RESULT + ROOM_JOIN_NO_SLOT)}};
    EXPECT_EQ(shown.boxes, expected);
    BackWindowsRemove();
    RoomWindowClose();
    gTraffic = nullptr;
  }
}

// A refusal whose list could not open again is dropped with it: the next
// room, left by the player's own Cancel, shows nothing over its window.
TEST_F(RoomProgramTcpTest, AReasonWithNoWindowToShowItOverIsNotShownLater) {
  RoomProgramInstall();
  gRoomNetSettings.udpPort = 0;
  ShownOver shown;
  BackWindowsInstall(shown);
  gNetWindowOpeners.LanList = [] {};  // the list cannot open
  ASSERT_NO_FATAL_FAILURE(OpenJoiningRoom(3));
  HostRefusesTheSeat();
  EXPECT_EQ(RoomScreen(), 0);
  RoomWindowClose();
  ASSERT_NO_FATAL_FAILURE(OpenJoiningRoom(1));
  ClickItem(RoomScreen(), roomFace_.layout, kRoomCancelButton);
  EXPECT_EQ(RoomScreen(), 0);
  ASSERT_NE(shown.windows[kBackPeer], 0);
  Pump();
  EXPECT_TRUE(shown.boxes.empty()) << shown.boxes.front().second;
  BackWindowsRemove();
  RoomWindowClose();
}

}  // namespace

namespace {

// The listed session: a password asks the joiners for one and goes to the
// session layer; without one, none is given (an empty one would be proved).
TEST(RoomLanSessionDescTest, FlagsAndPasswordByRoom) {
  struct Case {
    const char* password;
    uint32_t flags;
    bool passwordGiven;
  };
  const Case cases[] = {
      {"", DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE, false},
      {nullptr, DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE, false},
      {"secret", DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_PASSWORDREQUIRED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password ? c.password : "(null)");
    const DPSESSIONDESC2 d = RoomLanSessionDesc("Room", c.password, 6, 0x01020003);
    EXPECT_EQ(d.dwFlags, c.flags);
    EXPECT_EQ(d.lpszPasswordA != nullptr, c.passwordGiven);
    EXPECT_EQ(d.dwMaxPlayers, 6u);
    EXPECT_STREQ(d.lpszSessionNameA, "Room");
    EXPECT_EQ(d.dwUser1, 8u);
    EXPECT_EQ(std::memcmp(&d.dwUser2, "VORN", 4), 0);
    EXPECT_EQ(d.dwUser3, 0x01020003u);
    EXPECT_EQ(std::memcmp(&d.guidApplication, &kGameApplicationGuid, sizeof d.guidApplication), 0);
  }
}

}  // namespace
