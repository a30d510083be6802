// The game server list window: adding, deleting, connecting through the
// login and Cancel saving the list; its picture in both pixel layouts.
#include "multiplayer/lists/server_list_window.h"

#include <cstring>
#include <vector>

#include "game/shell/setup/setup_data.h"
#include "multiplayer/lists/tests/list_window_fixture.h"
#include "multiplayer/windows/connect_choice.h"
#include "platform/win/controls/control_messages.h"

namespace {

using namespace plat;
using listtest::Log;

// Each test drives the window as a player would, through its edits, list box and command messages,
// then checks the list, the setup data and the log of calls the window made.
class ServerListWindowTest : public listtest::ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    // The setup data is global and outlives the window, so without this a test would start with
    // the servers of the one before.
    gSetupData = SetupData{};
  }
  void TearDown() override {
    // The window has to go while the window system still runs; the base class takes that down
    // next.
    if (ServerListWindow() != 0) DestroyWindow(ServerListWindow());
    ListWindowTest::TearDown();
  }
  HWND Open() {
    EXPECT_TRUE(ServerListWindowCreate(main, 0, nullptr));
    return ServerListWindow();
  }
  // Looked up afresh on each call, so it stays right after the window is closed and opened again.
  HWND Item(int id) { return GetDlgItem(ServerListWindow(), id); }
  // Goes through the edits and the Add button, so the window's own checks decide whether the
  // server is listed.
  void Add(const std::string& name, const std::string& address) {
    SetWindowText(Item(kServerNameEdit), name);
    SetWindowText(Item(kServerAddressEdit), address);
    Command(ServerListWindow(), kServerAdd);
  }
  // The listed names, top to bottom.
  std::vector<std::string> Listed() {
    // Each row's item data is the index of its entry in the setup block. Names are read through
    // it, so the result shows row order even where that differs from entry order.
    std::vector<std::string> out;
    const HWND list = Item(kServerListBox);
    const auto count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
      out.push_back(gSetupData.servers[SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)].name);
    return out;
  }
};

TEST_F(ServerListWindowTest, AddNeedsBothFieldsAndAFreeEntry) {
  Open();
  struct Case {
    const char* name;
    const char* address;
    bool listed;
  } cases[] = {{"", "10.0.0.1", false}, {"server", "", false}, {"server", "10.0.0.1", true}};
  // The cases share one window and only the last is accepted, so the list stays empty until then.
  for (const Case& c : cases) {
    Add(c.name, c.address);
    EXPECT_EQ(Listed().size(), c.listed ? 1u : 0u) << c.name << "/" << c.address;
    // a refused Add keeps what was typed
    EXPECT_EQ(GetWindowText(Item(kServerNameEdit)), c.listed ? "" : c.name);
  }
  // Starts at 1 because the accepted case above already holds one entry; these fill the rest of
  // the block.
  for (uint32_t i = 1; i < kSetupServerEntries; ++i) ASSERT_TRUE(ServerListAdd(("s" + std::to_string(i)).c_str(), "a"));
  Add("one too many", "10.0.0.2");
  EXPECT_EQ(Listed().size(), kSetupServerEntries);
  EXPECT_EQ(GetWindowText(Item(kServerNameEdit)), "one too many");
}

TEST_F(ServerListWindowTest, AFreedEntryIsReusedListedLastAndInEntryOrderOnReopening) {
  Open();
  Add("first", "10.0.0.1");
  Add("second", "10.0.0.2");
  Add("third", std::string(80, '9'));
  EXPECT_EQ(std::string(gSetupData.servers[2].address), std::string(79, '9'));
  // Row 0 is "first", which holds entry 0, so the Delete below frees that entry.
  SendMessage(Item(kServerListBox), LB_SETCURSEL, 0, 0);
  Command(ServerListWindow(), kServerDelete);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"second", "third"}));
  Add("fourth", "10.0.0.4");
  // "fourth" takes the freed entry 0 but its row is added at the end, so rows and entries now
  // differ in order.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"second", "third", "fourth"}));
  // Emptied so that the comparison below sees only the calls made by Cancel, in their order.
  Log().clear();
  Command(ServerListWindow(), kServerCancel);
  EXPECT_EQ(ServerListWindow(), 0u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"sound", "setup written", "connect"}));
  Open();
  // A new window fills its rows by entry: "fourth" from 0, "second" from 1, "third" from 2.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"fourth", "second", "third"}));
}

TEST_F(ServerListWindowTest, ConnectGoesThroughTheLoginWithTheServerAndComesBackToTheSameList) {
  Open();
  Add("home", "192.168.0.7");
  Add("club", "club.example");
  Log().clear();
  Command(ServerListWindow(), kServerConnect);  // nothing chosen: nothing happens
  EXPECT_NE(ServerListWindow(), 0u);
  SendMessage(Item(kServerListBox), LB_SETCURSEL, 1, 0);
  // A double click on a row connects just as the button does. The whole log is compared
  // afterwards, so this also shows that the Connect without a choice made no sound.
  Command(ServerListWindow(), kServerListBox, LBN_DBLCLK);
  EXPECT_EQ(ServerListWindow(), 0u);
  EXPECT_EQ(gServerName, "club");
  EXPECT_EQ(gServerAddress, "club.example");
  EXPECT_EQ(Log(), (std::vector<std::string>{"sound", "login"}));
  Open();  // the login's Cancel
  EXPECT_EQ(Listed(), (std::vector<std::string>{"home", "club"}));
}

TEST_F(ServerListWindowTest, TheBarShowsExactlyWhenTheServersPassThePage) {
  const HWND window = Open();
  // Placeholder
  int added = 0;
  while (!ServerListPage().barShown && added < 30) Add("s" + std::to_string(added++), "a");
  ASSERT_TRUE(ServerListPage().barShown);
  // The loop stops at the first server past the page, so the range, count less rows, is 1.
  EXPECT_EQ(ServerListPage().barMaximum, 1);
  // Rows count from 0, so the last of `added` servers is row added - 1.
  SendMessage(Item(kServerListBox), LB_SETCURSEL, static_cast<WPARAM>(added - 1), 0);
  Command(window, kServerDelete);
  EXPECT_FALSE(ServerListPage().barShown) << "back to a page of " << added - 1;
  // Hidden after it showed, the bar leaves its strip black when the window's
  // background is painted again over it.
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
  Rect frame, strip;
  GetWindowRect(window, &frame);
  GetWindowRect(Item(kServerBar), &strip);
  // An empty strip would make the pixel count below 0 whatever was drawn.
  ASSERT_FALSE(strip.Empty());
  const std::vector<uint16_t> pixels = Capture(window);
  int lit = 0;
  // Window rectangles are in screen coordinates while the capture starts at the window's corner,
  // so the frame's origin is taken off: a strip pixel 2 down and 5 across from that corner is at 2
  // * width + 5.
  for (int y = strip.top; y < strip.bottom; ++y)
    for (int x = strip.left; x < strip.right; ++x)
      lit += pixels[static_cast<size_t>(y - frame.top) * frame.width() + (x - frame.left)] != 0;
  EXPECT_EQ(lit, 0) << "pixels of the hidden bar's strip not black";
  // The open window receives the accelerators; destroying it must hand them back to the main
  // window.
  EXPECT_EQ(gAppContext.acceleratorWindow, window);
  DestroyWindow(window);
  EXPECT_EQ(gAppContext.acceleratorWindow, main);
}

class ServerListPicture : public ServerListWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(ServerListPicture, DrawnWithServers) {
  // Chosen before the window opens, so that creation and drawing both happen in the layout under
  // test.
  DisplaySelectPixelLayout(GetParam());
  const HWND window = Open();
  Add("Home", "192.168.0.7");
  Add("Club", "club.example");
  // A chosen row and typed text bring the highlight and a filled edit into the picture.
  SendMessage(Item(kServerListBox), LB_SETCURSEL, 1, 0);
  SetWindowText(Item(kServerNameEdit), "New");
  EXPECT_TRUE(Picture(window, "server_list.txt", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ServerListPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
