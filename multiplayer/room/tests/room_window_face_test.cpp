// Pictures of the room and Create Game windows' faces on the null backend,
// with the sample content set's pictures and layouts, in both pixel
// layouts: an empty room as its host sees it, a room with three joiners
// seated (one still downloading the map), the rooms of several game types as
// host and joiner, the countdown's box over a room, and Create Game with a
// map chosen, with none and with folders; and the host's choice boxes and speed bar
// reaching the room and its start block.
#include "multiplayer/room/room_window_face.h"

#include "multiplayer/room/create_game_face.h"

#include <cstring>

#include "multiplayer/room/create_game_rules.h"
#include "multiplayer/room/room_choice_controls.h"
#include "multiplayer/room/room_screen_controls.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/tests/skin_fixture.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/paint.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

using namespace skintest;

constexpr int kTextCountdown = 22;

// Takes every message; keeps the values of those carrying one.
struct Quiet : RoomCarrier {
  int32_t Send(uint32_t, uint32_t, const uint8_t* data, uint32_t size) override {
    if (size == sizeof(RoomValueMessage)) {
      RoomValueMessage m;
      std::memcpy(&m, data, sizeof m);
      values.emplace_back(uint32_t{m.header.type}, uint32_t{m.value});
    }
    return static_cast<int32_t>(size);
  }
  std::vector<std::pair<uint32_t, uint32_t>> values;
};

RoomWindow* gPainted = nullptr;
RoomWindowFace* gFace = nullptr;
const CreateGameWindow* gCreatePainted = nullptr;
CreateGameFace* gCreateFace = nullptr;
// The windows' controls over the faces, as the program makes them.
RoomSlotBoxes* gSlotBoxes = nullptr;
RoomChoiceControls* gChoices = nullptr;
CreateGameControls* gCreateControls = nullptr;

LRESULT FaceProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_DRAWITEM) return gSlotBoxes->DrawItem(l) || gChoices->DrawItem(l) || gCreateControls->DrawItem(l);
  if (m == WM_COMMAND && gPainted != nullptr) return gChoices->Command(w, *gPainted);
  // Black under the dropped lists, as the program's windows answer.
  if (m == WM_CTLCOLORLISTBOX) return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
  if (m == WM_PAINT && (gPainted != nullptr || gCreatePainted != nullptr)) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (gPainted != nullptr)
      RoomWindowPaint(dc, *gPainted, *gFace);
    else
      CreateGamePaint(dc, *gCreatePainted, *gCreateFace);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class RoomWindowFaceTest : public SkinTest, public ::testing::WithParamInterface<PixelLayout> {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    DisplaySelectPixelLayout(GetParam());
    std::string lines;
    for (int n = 0; n < 300; ++n) lines += (n == kTextCountdown ? std::string("Starting in %d") : "Text" + std::to_string(n)) + "\n";
    ASSERT_TRUE(gMenuTextTable.LoadText(lines));
    gRoomWindowCalls = {};
    ASSERT_TRUE(RoomWindowFaceLoad(face_));
    ASSERT_TRUE(CreateGameFaceLoad(createFace_));
    gFace = &face_;
    gCreateFace = &createFace_;
    gSlotBoxes = &slotBoxes_;
    gChoices = &choices_;
    gCreateControls = &createControls_;
    ASSERT_TRUE(Register("Room", FaceProc));
  }
  void TearDown() override {
    slotBoxes_.Destroy();
    choices_.Destroy();
    createControls_.Destroy();
    gPainted = nullptr;
    gCreatePainted = nullptr;
    RoomWindowFaceFree(face_);
    CreateGameFaceFree(createFace_);
    gRoomWindowCalls = {};
    gMenuTextTable.Free();
    SkinTest::TearDown();
  }
  // A local-network room of the sample Octagon map of `gameType` as its
  // host opens it, or as the joiner given slot 1 does.
  RoomWindowOpening Opening(uint32_t gameType = 0, bool host = true) {
    MapFileInfo file;
    MapFileInfoInit(file);
    MapInfoSetup setup;
    EXPECT_TRUE(ReadMapInfo(file, "Maps\\Octagon.qvk", &setup));
    RoomWindowOpening o;
    o.mode = 3;
    o.map = MapInfoBuild(file, "Maps", {gameType, 0, "Host", "9:00 PM"});
    o.info = RoomInfoBuild(o.map, "Room", "", o.mode, 10, setup);
    std::snprintf(o.self.name, sizeof o.self.name, "%s", host ? "Host" : "Ari");
    o.hostId = 100;
    o.ownId = host ? 100 : 101;
    o.host = host;
    o.ownSlot = host ? 0 : 1;
    return o;
  }
  // The host in slot 0 and Ari in slot 1, both with the whole map.
  static void SeatHostAndAri(RoomWindow& room) {
    RoomModel& m = room.Model();
    const char* names[] = {"Host", "Ari"};
    for (uint32_t s = 0; s < 2; ++s) {
      m.players[s].record.connectionId = 100 + s;
      std::snprintf(m.players[s].record.name, sizeof m.players[s].record.name, "%s", names[s]);
      m.info.slotState[s] = ROOM_SLOT_PLAYER;
      m.progress[s] = 100;
      room.RowRefresh(s);
    }
  }
  // The window's picture; with `dropped`, that box's list dropped over it.
  ::testing::AssertionResult Painted(const char* name, RoomWindow& room, int dropped = 0) {
    gPainted = &room;
    return Matches(name, dropped);
  }
  ::testing::AssertionResult Painted(const char* name, const CreateGameWindow& create, int dropped = 0) {
    gCreatePainted = &create;
    return Matches(name, dropped);
  }
  ::testing::AssertionResult Matches(const char* name, int dropped) {
    HWND window = Popup("Room", 0, 0, 800, 600, main);
    if (gPainted != nullptr) {
      if (!slotBoxes_.Make(window) || !choices_.Make(window, face_.layout))
        return ::testing::AssertionFailure() << "no slot or choice boxes";
      slotBoxes_.Sync(*gPainted);
      choices_.Sync(*gPainted);
    } else if (!createControls_.Make(window, createFace_.layout, *gCreatePainted)) {
      return ::testing::AssertionFailure() << "no Create Game controls";
    }
    UpdateWindow(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
    Pump();
    const HWND box = dropped != 0 ? GetDlgItem(window, dropped) : 0;
    ::testing::AssertionResult whole = ::testing::AssertionSuccess();
    const std::vector<uint16_t> before = Capture(window);
    if (box != 0) {
      SendMessage(box, CB_SHOWDROPDOWN, 1, 0);
      Pump();
      whole = ItemsWhole(box);
    }
    const std::vector<uint16_t> picture = Capture(window);
    if (box != 0) {
      SendMessage(box, CB_SHOWDROPDOWN, 0, 0);
      Pump();
      // Closed again, the list leaves what it covered (the next group's
      // heading and rows) as it was.
      if (Capture(window) != before) whole = ::testing::AssertionFailure() << "the closed list left a mark";
    }
    // Gone before the next picture: a window left behind would paint again
    // over the next one where its controls went.
    slotBoxes_.Destroy();
    choices_.Destroy();
    createControls_.Destroy();
    DestroyWindow(window);
    Pump();
    if (!whole) return whole;
    return controlgolden::Matches(testsupport::SourcePath(FEN_ROOM_GOLDEN_DIR) / (std::string(name) + ".txt"),
                                  picture, 800, 600, GetParam() == PixelLayout::Rgb555);
  }
  // A dropped list shows every item whole: each item holds its text below
  // the skin's 2-pixel inset, the last one's text stays clear of the
  // 2-pixel frame drawn over the list's bottom, and the height the window
  // gave the box below its field holds them all.
  static ::testing::AssertionResult ItemsWhole(HWND box) {
    HDC dc = GetDC(box);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(box, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    ReleaseDC(box, dc);
    const auto item = static_cast<int32_t>(SendMessage(box, CB_GETITEMHEIGHT, 0, 0));
    const auto count = static_cast<int32_t>(SendMessage(box, CB_GETCOUNT, 0, 0));
    Rect field{}, dropped{};
    GetWindowRect(box, &field);
    SendMessage(box, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const int32_t room = dropped.bottom - field.bottom - 2;
    if (item < 2 + tm.tmHeight + 2)
      return ::testing::AssertionFailure() << "items " << item << " px high for text " << tm.tmHeight << " px";
    if (count * item > room)
      return ::testing::AssertionFailure() << count << " items of " << item << " px in " << room << " px";
    return ::testing::AssertionSuccess();
  }

  RoomWindowFace face_;
  CreateGameFace createFace_;
  RoomSlotBoxes slotBoxes_;
  RoomChoiceControls choices_;
  CreateGameControls createControls_;
  Quiet quiet_;
};

TEST_P(RoomWindowFaceTest, AnEmptyRoomAsItsHostSeesIt) {
  RoomWindow room(quiet_);
  ASSERT_TRUE(room.Open(Opening()));
  EXPECT_TRUE(Painted("room_host_empty", room));
}

TEST_P(RoomWindowFaceTest, ARoomWithThreeJoinersSeated) {
  RoomWindow room(quiet_);
  ASSERT_TRUE(room.Open(Opening()));
  RoomModel& m = room.Model();
  const char* names[] = {"Ari", "Bo", "Cyd"};
  for (uint32_t s = 1; s <= 3; ++s) {
    m.players[s].record.connectionId = 100 + s;
    std::snprintf(m.players[s].record.name, sizeof m.players[s].record.name, "%s", names[s - 1]);
    m.info.slotState[s] = ROOM_SLOT_PLAYER;
    m.progress[s] = s == 2 ? 42 : 100;  // Bo is still downloading the map
    room.RowRefresh(s);
  }
  EXPECT_TRUE(Painted("room_three_joiners", room));
}

// Each game type's groups and boxes as the host sees them (its own box
// never enabled, the others' by the type's entries) and as a joiner seated
// in slot 1 does (its own tribe box only).
TEST_P(RoomWindowFaceTest, TheRoomOfEachGameTypeAsHostAndJoiner) {
  struct Case {
    uint32_t gameType;
    bool host;
    const char* golden;
  };
  const Case cases[] = {
      {0, false, "room_type0_joiner"}, {3, true, "room_type3_host"}, {3, false, "room_type3_joiner"},
      {6, true, "room_type6_host"},    {6, false, "room_type6_joiner"}, {8, true, "room_type8_host"},
      {8, false, "room_type8_joiner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    RoomWindow room(quiet_);
    ASSERT_TRUE(room.Open(Opening(c.gameType, c.host)));
    SeatHostAndAri(room);
    EXPECT_TRUE(Painted(c.golden, room));
  }
}

// The host's start-resource box, game type 8's value box and the speed bar:
// each choice is sent to all and reaches the start block; a joiner's are
// disabled, show what the host sent and change nothing when used.
TEST_P(RoomWindowFaceTest, TheHostsChoicesReachTheRoomAndTheStartBlock) {
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "joiner");
    Quiet carrier;
    RoomWindow room(carrier);
    ASSERT_TRUE(room.Open(Opening(8, host)));
    SeatHostAndAri(room);
    RoomModel& m = room.Model();
    m.seated = true;
    carrier.values.clear();  // only what the choices send
    if (!host) {  // what the host last sent
      m.info.startResources = 1;
      m.info.relayChoice = 5;
      m.info.speedBar = 9;
    }
    const RoomInfo before = m.info;
    gPainted = &room;
    HWND window = Popup("Room", 0, 0, 800, 600, main);
    ASSERT_TRUE(choices_.Make(window, face_.layout));
    choices_.Sync(room);
    const HWND resources = choices_.Box(ROOM_START_RESOURCE_BOX), type8 = choices_.Box(ROOM_TYPE8_BOX);
    const HWND bar = choices_.Bar();
    EXPECT_EQ(SendMessage(resources, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(type8, CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessage(resources, CB_GETCURSEL, 0, 0), static_cast<LRESULT>(before.startResources));
    EXPECT_EQ(SendMessage(type8, CB_GETCURSEL, 0, 0), static_cast<LRESULT>(before.relayChoice));
    EXPECT_FALSE(IsWindowEnabled(choices_.Box(ROOM_SCREEN_SIZE_BOX)));
    for (HWND w : {resources, type8, bar}) EXPECT_EQ(IsWindowEnabled(w), host);
    EXPECT_NE(IsWindowVisible(type8), 0);

    // The player picks entry 2, entry 3 and one step right on the bar.
    SendMessage(resources, CB_SETCURSEL, 2, 0);
    SendMessage(window, WM_COMMAND, MAKEWPARAM(ROOM_START_RESOURCE_BOX, CBN_SELCHANGE), 0);
    SendMessage(type8, CB_SETCURSEL, 3, 0);
    SendMessage(window, WM_COMMAND, MAKEWPARAM(ROOM_TYPE8_BOX, CBN_SELCHANGE), 0);
    Rect r{};
    GetClientRect(bar, &r);
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 2, r.bottom / 2));
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 2, r.bottom / 2));
    room.BuildSetup();
    const RoomSettings& s = m.settings;
    if (host) {
      const uint32_t speed = before.speedBar + 1;
      EXPECT_EQ(carrier.values, (std::vector<std::pair<uint32_t, uint32_t>>{
                                    {ROOM_MSG_START_RESOURCES, 2}, {ROOM_MSG_RELAY_VALUE, 3}, {ROOM_MSG_SPEED, speed}}));
      EXPECT_EQ(s.startResources, 2u);
      EXPECT_EQ(s.relayInterval, 4u);
      EXPECT_EQ(s.gameSpeed, 15 - speed);
    } else {
      EXPECT_TRUE(carrier.values.empty());
      EXPECT_EQ(s.startResources, 1u);
      EXPECT_EQ(s.relayInterval, 6u);
      EXPECT_EQ(s.gameSpeed, 6u);
    }
    choices_.Destroy();
    DestroyWindow(window);
    Pump();
    gPainted = nullptr;
  }
}

// The countdown's box as the room asks for it when the start block came:
// its colour and first text, shown over the room.
TEST_P(RoomWindowFaceTest, TheCountdownBox) {
  RoomWindow room(quiet_);
  ASSERT_TRUE(room.Open(Opening(0, false)));
  SeatHostAndAri(room);
  static uint32_t colour;
  static std::string text;
  text.clear();
  gRoomWindowCalls.cancelBox = [](uint32_t c, const std::string& t) {
    colour = c;
    text = t;
  };
  room.CountdownStart();
  ASSERT_EQ(text, "Starting in 6");
  HWND owner = Popup("Room", 0, 0, 800, 600, main);
  gPainted = &room;
  ASSERT_TRUE(slotBoxes_.Make(owner) && choices_.Make(owner, face_.layout));
  slotBoxes_.Sync(room);
  choices_.Sync(room);
  UpdateWindow(owner);
  for (HWND child = GetWindow(owner, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
  scripted::Later([&] {
    HWND box = gSkinMessageBox.window;
    UpdateWindow(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
    EXPECT_TRUE(controlgolden::Matches(testsupport::SourcePath(FEN_ROOM_GOLDEN_DIR) / "room_countdown_box.txt",
                                       Capture(owner), 800, 600, GetParam() == PixelLayout::Rgb555));
    SkinMessageBoxEnd(0);
  });
  SkinMessageBoxShowCancel(owner, text.c_str(), colour);
  scripted::Reset();
}

TEST_P(RoomWindowFaceTest, CreateGameWithAMapChosenAndWithNone) {
  CreateGameWindow create;
  create.Open(3, "Host");
  ASSERT_GE(create.Items().size(), 2u);
  create.Select(-1);
  create.GameTypeChosen(0);  // the game type is kept from the last window
  EXPECT_TRUE(Painted("create_game_no_map", create));
  int32_t octagon = -1;
  for (size_t i = 0; i < create.Items().size(); ++i)
    if (create.Items()[i].name == "Octagon.qvk") octagon = static_cast<int32_t>(i);
  ASSERT_GE(octagon, 0);
  create.Select(octagon);
  create.GameTypeChosen(3);
  ASSERT_TRUE(create.MapValid());
  EXPECT_TRUE(Painted("create_game_map", create));
}

// Each kind of the room's and Create Game's drop-down lists dropped: the
// host's tribe box, the slot box of a computer's slot, the start-resource
// box and the game type box show every item whole.
TEST_P(RoomWindowFaceTest, EveryDroppedListShowsItsLastItemWhole) {
  RoomWindow room(quiet_);
  ASSERT_TRUE(room.Open(Opening()));
  SeatHostAndAri(room);
  room.Model().info.slotState[1] = ROOM_SLOT_COMPUTER;
  room.RowRefresh(1);
  EXPECT_TRUE(Painted("room_tribe_list", room, ROOM_TRIBE_BOX_FIRST));
  EXPECT_TRUE(Painted("room_slot_list", room, ROOM_SLOT_BOX_FIRST + 1));
  EXPECT_TRUE(Painted("room_resource_list", room, ROOM_START_RESOURCE_BOX));
  gPainted = nullptr;
  CreateGameWindow create;
  create.Open(3, "Host");
  create.Select(-1);
  create.GameTypeChosen(0);
  EXPECT_TRUE(Painted("create_game_type_list", create, CREATE_GAME_TYPE_BOX));
}

// A maps folder with a folder beside its map: the folder is listed first,
// and inside it ".." leads back up.
TEST_P(RoomWindowFaceTest, CreateGameWithFolders) {
  const std::string octagon = testsupport::ReadFileBytes(GameFolder() / "Maps" / "Octagon.qvk");
  testsupport::TempGameDir dir;
  dir.Write("Maps/Octagon.qvk", octagon);
  dir.Write("Maps/Duel/Ridge.qvk", octagon);
  ScopedGameFolder in(dir.path());
  CreateGameWindow create;
  create.Open(3, "Host");
  ASSERT_EQ(create.Items().size(), 2u);
  EXPECT_TRUE(create.Items()[0].folder);
  create.Select(-1);
  create.GameTypeChosen(0);
  EXPECT_TRUE(Painted("create_game_folders", create));
  create.Select(0);
  create.OpenSelected();
  ASSERT_EQ(create.Items().size(), 2u);
  EXPECT_EQ(create.Items()[1].name, "Ridge.qvk");
  create.Select(-1);
  EXPECT_TRUE(Painted("create_game_folder_opened", create));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Layouts, RoomWindowFaceTest, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == PixelLayout::Rgb565 ? "Rgb565" : "Rgb555"; });
