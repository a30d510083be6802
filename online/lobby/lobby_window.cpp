/*
 * Builds and runs the lobby window from a layout table and a table of buttons. LobbyWindowCreate
 * resets the shared globals, makes the controls, subclasses them to LobbyControlProc and, when the
 * connection is up, sends the enter request. From then on lobby_window_proc routes socket
 * messages, commands, posted chat lines and owner drawing, while LobbyControlProc works the scroll
 * bars and passes messages on to the procedures kept from before. Pictures, font and user records
 * last until WM_DESTROY, when LobbyDestroyed frees them and zeroes the handles, so a zero
 * gLobbyWindow.window means that no lobby is open.
 */
#include "online/lobby/lobby_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/windows/lobby_link.h"
#include "online/lobby/chat_edit_emoticons.h"
#include "online/lobby/chat_flood.h"
#include "online/lobby/chat_line.h"
#include "online/lobby/chat_view.h"
#include "online/lobby/emoticon_sheet.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/list_items.h"
#include "online/lobby/lobby_window_parts.h"
#include "platform/records/packed.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/members/content_members.h"

using namespace plat;

LobbyWindowHandles gLobbyWindow;
LobbyState gLobbyState;
LobbyParts gLobbyParts;

namespace {

constexpr char kLobbyName[] = "Lobby";
constexpr int32_t kLobbyItemHeight = 16;
// A user entry's name is drawn 2 pixels in from its top and bottom: the
// font's whole cell (descenders too) needs 20.
constexpr int32_t kLobbyUserHeight = 20;
// Width of one icon column in a user entry: the name starts 42 pixels in, or 84 when a level icon
// is drawn too.
constexpr int32_t kLobbyMarkStep = 42;

// The skinned buttons in table order: layout item, id, caption, pictures.
constexpr LobbyButtonRow kLobbyButtons[kLobbyButtonCount] = {
    {1, kLobbyTitle, "Lobby Name", 0, 0},         {7, kLobbySend, "&Send", 0, 0},
    {8, kLobbyWhisper, "&Whisper", 24, 25},       {9, kLobbyEmoticons, "Emoticons", 26, 27},
    {10, kLobbyTabMain, "Main TAB", 28, 29},      {11, kLobbyTabFriends, "Friends TAB", 30, 31},
    {12, kLobbyTabGuild, "Guild TAB", 32, 33},    {13, kLobbyTabPersonal, "Personal TAB", 34, 35},
    {14, kLobbyTabBackground, "TAB BG", 36, 0},   {15, kLobbyChangeLobby, "Change &Lobby", 37, 38},
    {16, kLobbyCreateGameButton, "Create Game", 39, 40}, {17, kLobbyJoinGame, "Join Game", 42, 43},
    {18, kLobbyAvatar, "My Avatar", 45, 46},      {19, kLobbyRankView, "View Rank", 47, 48},
    {20, kLobbyQuit, "Quit", 49, 50},             {21, kLobbyFriendsShow, "F_DISPLAY", 51, 52},
    {22, kLobbyFriendAddButton, "F_ADD", 53, 54},       {23, kLobbyFriendRemoveButton, "F_REMOVE", 55, 56},
    {24, kLobbyFriendsMessageButton, "F_SENDMSG", 57, 58}, {25, kLobbyFriendsMemo, "F_SENDMEMO", 59, 60},
    {26, kLobbyGuildShow, "G_DISPLAY", 61, 62},   {27, kLobbyGuildSiteButton, "G_SITE", 63, 64},
    {28, kLobbyGuildMessageButton, "G_SENDMSG", 65, 66}, {29, kLobbyGuildMemo, "G_SENDMEMO", 67, 68},
    {30, kLobbyOwnProfile, "G_DISPLAY", 69, 70},  {31, kLobbyUserSearchButton, "G_SITE", 71, 72},
    {32, kLobbyMemo, "G_SENDMSG", 73, 74},        {33, kLobbyHelp, "G_SENDMEMO", 75, 76},
};

// The command buttons of each tab.
constexpr int kTabButtons[4][5] = {
    {kLobbyChangeLobby, kLobbyCreateGameButton, kLobbyJoinGame, kLobbyAvatar, kLobbyRankView},
    {kLobbyFriendsShow, kLobbyFriendAddButton, kLobbyFriendRemoveButton, kLobbyFriendsMessageButton, kLobbyFriendsMemo},
    {kLobbyGuildShow, kLobbyGuildSiteButton, kLobbyGuildMessageButton, kLobbyGuildMemo, 0},
    {kLobbyOwnProfile, kLobbyUserSearchButton, kLobbyMemo, kLobbyHelp, 0},
};

// Accelerator table 300.
constexpr ACCEL kLobbyAccelerators[] = {
    {FVIRTKEY, VK_RETURN, kLobbySend},
    {FVIRTKEY | FALT, 'Q', kLobbyQuit},
    {FVIRTKEY | FALT, 'W', kLobbyWhisper},
    {FVIRTKEY | FALT, 'N', kLobbyAddName},
    {FVIRTKEY | FALT, 'L', kLobbyChangeLobby},
    {FVIRTKEY | FALT, 'C', kLobbyCreateGameButton},
    {FVIRTKEY | FALT, 'A', kLobbyAvatar},
    {FVIRTKEY | FALT, 'J', kLobbyJoinGame},
    {FVIRTKEY | FALT, 'R', kLobbyRankView},
    {FVIRTKEY | FALT, 'D', kLobbyFriendsShow},
    {FVIRTKEY | FALT, 'S', kLobbyFriendsMessageButton},
    {FVIRTKEY | FALT, 'M', kLobbyFriendsMemo},
    {FVIRTKEY | FALT, 'G', kLobbyGuildSiteButton},
    {FVIRTKEY | FALT, 'P', kLobbyOwnProfile},
    {FVIRTKEY | FCONTROL, 'C', kLobbyCopy},
    {FVIRTKEY | FCONTROL, 'V', kLobbyPaste},
    {FVIRTKEY | FCONTROL, 'X', kLobbyCut},
};

constexpr COLORREF kNameGrey = RGB(200, 200, 200);


// The item data of a user entry is a pointer to a heap record that the list owns. Zero (no record,
// or already freed) and LB_ERR (no such entry) both come back as null, so callers need one check.
LobbyUserRecord* RecordAt(HWND list, int32_t index) {
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data == 0 || data == LB_ERR) return nullptr;
  return reinterpret_cast<LobbyUserRecord*>(data);
}

// Draws at 0,0 because an owner-drawn button's DC starts at the button's own corner; list entries
// have to use rcItem instead.
void DrawButtonPicture(const DibPicture& picture, const DRAWITEMSTRUCT* item) {
  DibPictureDraw(picture, item->hDC, 0, 0);
}

void DrawIcon(HDC dc, int32_t slot, int32_t x, int32_t y) {
  if (const DibPicture* icon = gLobbyCalls.iconGet(slot)) DibPictureDraw(*icon, dc, x, y);
}

// Draws one user entry and, as a side effect, brings the user bar's range up to date, so the bar
// follows the list as entries are redrawn.
LRESULT DrawUserEntry(const DRAWITEMSTRUCT* item) {
  const HWND list = item->hwndItem;
  // An empty list box asks for item -1 to show its focus; there is no entry to read then.
  if (item->itemID == 0xFFFFFFFFu) return 1;
  if (static_cast<int32_t>(SendMessage(list, LB_GETTEXTLEN, item->itemID, 0)) < 0) return 1;
  const std::string name = ListItemText(list, static_cast<int32_t>(item->itemID));
  const LobbyUserRecord* record = RecordAt(list, static_cast<int32_t>(item->itemID));
  Rect r = item->rcItem;
  if (record != nullptr) {
    // Both numbers are little-endian fields inside the 414 raw bytes: the mark at offset 92 picks
    // its icon slot directly, the level at 44 is shifted by one below.
    const auto mark = ReadLE<int32_t>(record->data() + 92);
    const auto level = ReadLE<uint32_t>(record->data() + 44);
    DrawIcon(item->hDC, mark, r.left, r.top);
    // Levels 0 to 9 use icon slots 1 to 10. The level is unsigned, so a negative value from the
    // server reads as a huge one and draws no icon.
    if (level <= 9) {
      r.left += kLobbyMarkStep;
      DrawIcon(item->hDC, static_cast<int32_t>(level) + 1, r.left, r.top);
    }
  }
  r.left += kLobbyMarkStep;
  SetTextColor(item->hDC, kNameGrey);
  // With OPAQUE the background colour fills the text cell, so the blue of a selected entry shows
  // behind the name and not under the icons.
  SetBkColor(item->hDC, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 0, 0));
  SetBkMode(item->hDC, OPAQUE);
  r.top += 2;
  r.bottom -= 2;
  DrawTextA(item->hDC, name.c_str(), static_cast<int32_t>(name.size()), &r, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  const auto count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  const int32_t rows = ListRows(list);
  gLobbyParts.userBar.SetVisible(count > rows ? 1 : 0);
  // The position is the index of the top entry, so the largest one is count minus visible rows: 25
  // users in 10 rows give 0 to 15, while 8 users give 0 and a hidden bar.
  gLobbyParts.userBar.SetRange(0, std::max(0, count - rows), true);
  return 1;
}

// Owner drawing for the lobby's children, chosen by control id. It answers 1 even for an id
// without a button, where nothing is drawn.
LRESULT DrawItem(const DRAWITEMSTRUCT* item) {
  if (item == nullptr) return 0;
  switch (item->CtlID) {
    case kLobbyTitle: {
      Rect r = item->rcItem;
      FillRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      SetTextColor(item->hDC, RGB(0, 255, 0));
      SetBkColor(item->hDC, RGB(0, 0, 0));
      SetBkMode(item->hDC, OPAQUE);
      const std::string title = GetWindowText(item->hwndItem);
      DrawTextA(item->hDC, title.c_str(), static_cast<int32_t>(title.size()), &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return 1;
    }
    case kLobbyUserList: return DrawUserEntry(item);
    case kLobbyChatView: ChatListDrawEntry(item); return 1;
    case kLobbyTabMain: case kLobbyTabFriends: case kLobbyTabGuild: case kLobbyTabPersonal: {
      const SkinButton* b = LobbyButton(static_cast<int>(item->CtlID));
      // The tab ids are consecutive from kLobbyTabMain, so 3012 - 3010 = 2 is the guild tab. The
      // current tab shows its normal picture and the other three their pressed one, whatever the
      // mouse does.
      const bool current = static_cast<int32_t>(item->CtlID) - kLobbyTabMain == gLobbyState.tab;
      DrawButtonPicture(current ? b->normal() : b->pressed(), item);
      return 1;
    }
    case kLobbyTabBackground: DrawButtonPicture(LobbyButton(kLobbyTabBackground)->normal(), item); return 1;
    default:
      if (const SkinButton* b = LobbyButton(static_cast<int>(item->CtlID))) b->Draw(item);
      return 1;
  }
}

// Releases what LobbyWindowCreate and the running lobby gathered. It runs inside WM_DESTROY, when
// the child windows still exist, because the records can be reached only by asking the user list
// for them. It also has to cope with a window whose controls were made only in part.
void LobbyDestroyed() {
  // Chat lines still waiting in the queue belong to this window, so they are dropped while its
  // handle is known.
  ChatLinesDropPosted(gLobbyWindow.window);
  UserListFreeRecords(gLobbyParts.userList);
  ChatListFreeLines(gLobbyParts.chatView);
  LobbyAccelRemove();
  DibPictureFree(gLobbyParts.background);
  gEmoticonSheet.Free();
  for (SkinButton& b : gLobbyParts.buttons) b.Destroy();
  gLobbyParts.userBar.Delete(0);
  gLobbyParts.chatBar.Delete(0);
  if (gLobbyParts.font != nullptr) DeleteObject(gLobbyParts.font);
  gLobbyParts.font = nullptr;
  // After this LobbyControlProc finds no kept procedure and answers 0 for the children that are
  // left.
  gLobbyParts.keptProcs.clear();
  gLobbyParts.userList = gLobbyParts.chatView = 0;
  // Comes last: the steps above need the window handle, and the zero tells LobbyWindowCreate and
  // LobbyCloseToConnect that there is nothing to destroy.
  gLobbyWindow = LobbyWindowHandles{};
}

// Makes a visible child of the lobby window, so gLobbyWindow.window must be set before; gives 0 on
// failure.
HWND Child(const char* cls, uint32_t style, const LayoutRect& r, int id) {
  return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, gLobbyWindow.window,
                        id, gLobbyParts.instance, nullptr);
}

// Makes the skinned bar beside a list. The list must exist already, since its visible rows become
// the page step. The two bars differ in their track picture alone.
bool MakeBar(SkinScrollBar& bar, int id, const LayoutRect& r, HWND list, uint16_t track) {
  if (bar.Create(gLobbyWindow.window, "", id, 0, r.x, r.y, r.width, r.height) == 0) return false;
  bar.LoadImages(19, 19, 20, 20, 21, track);
  bar.SetPartSizes(r.width, r.width, r.width, r.width);
  bar.SetPageStep(ListRows(list));
  return true;
}

// Builds the controls in table order; false when one cannot be made.
bool MakeControls(const LayoutTable& layout) {
  // Dereferences without a check: LobbyWindowCreate has made sure of at least 34 layout items, and
  // the indices used here end at 33.
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  // Shared by both makeButtons calls, so the second goes on where the first stopped. It indexes
  // the table and gLobbyParts.buttons alike, which is what LobbyButton relies on.
  size_t button = 0;
  auto makeButtons = [&](int32_t upToItem) {
    for (; button < std::size(kLobbyButtons) && kLobbyButtons[button].item <= upToItem; ++button) {
      const LobbyButtonRow& row = kLobbyButtons[button];
      const LayoutRect r = at(row.item);
      SkinButton& b = gLobbyParts.buttons[button];
      if (b.Create(gLobbyWindow.window, row.caption, row.id, r.x, r.y, r.width, r.height) == 0) return false;
      uint16_t first = row.first, second = row.second;
      // When the play port failed, Create Game and Join Game get one picture for both states (41
      // or 44) and are disabled further down, so neither can be clicked.
      const bool portShut = (row.id == kLobbyCreateGameButton || row.id == kLobbyJoinGame) && gLobbyCalls.playPortFailed();
      if (portShut) first = second = row.id == kLobbyCreateGameButton ? 41 : 44;
      b.LoadImages(first, second);
      // The title and the tab background are buttons just for their drawing; disabled, they take
      // no clicks.
      if (portShut || row.id == kLobbyTitle || row.id == kLobbyTabBackground) EnableWindow(b.GetHwnd(), false);
      // Send stays hidden: the Return key in the accelerator table issues its command.
      if (row.id == kLobbySend) ShowWindow(b.GetHwnd(), SW_HIDE);
    }
    return true;
  };
  // Makes the title alone (item 1). Items 2 to 6 are the lists, bars and chat input below, and the
  // last call makes items 7 to 33.
  if (!makeButtons(1)) return false;
  gLobbyParts.userList = Child("listbox", LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY, at(2), kLobbyUserList);
  if (gLobbyParts.userList == 0 || !MakeBar(gLobbyParts.userBar, kLobbyUserBar, at(3), gLobbyParts.userList, 22)) {
    return false;
  }
  // Disabled, so the chat view takes neither clicks nor focus; the reader scrolls it through its
  // bar.
  gLobbyParts.chatView = Child("listbox", LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_DISABLED, at(4), kLobbyChatView);
  if (gLobbyParts.chatView == 0 || !MakeBar(gLobbyParts.chatBar, kLobbyChatBar, at(5), gLobbyParts.chatView, 23)) {
    return false;
  }
  ChatListSettings.width = at(4).width;
  // The "chatedit" window class must be registered by now, or this gives 0 and the whole lobby is
  // given up.
  gLobbyWindow.chatInput = Child("chatedit", ES_AUTOHSCROLL, at(6), kLobbyChatInput);
  if (gLobbyWindow.chatInput == 0) return false;
  return makeButtons(33);
}

}  // namespace

// Finds the button by its row in kLobbyButtons, whose index is also its place in
// gLobbyParts.buttons. Ids of the lists, bars and chat input give null; callers that pass an id
// from the table use the result unchecked.
SkinButton* LobbyButton(int id) {
  for (size_t i = 0; i < std::size(kLobbyButtons); ++i) {
    if (kLobbyButtons[i].id == id) return &gLobbyParts.buttons[i];
  }
  return nullptr;
}

// The span points into the list's own record, so it must not be kept past UserListFreeRecords or
// the removal of the entry.
std::span<const uint8_t> UserListRecord(int32_t index) {
  const LobbyUserRecord* r = RecordAt(gLobbyParts.userList, index);
  if (r == nullptr) return {};
  return *r;
}

// Frees the records but leaves the entries in place. Setting the item data to 0 makes RecordAt
// give null afterwards, so a later redraw or a second call does not touch freed memory.
void UserListFreeRecords(HWND list) {
  if (list == 0) return;
  const auto count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int32_t i = 0; i < count; ++i) {
    delete RecordAt(list, i);
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  }
}

// A null name is allowed, to ask merely whether a user is selected. On failure the string keeps
// its old value.
bool LobbyGetSelectedUser(std::string* name) {
  const HWND list = gLobbyParts.userList;
  const auto selected = static_cast<int32_t>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (selected < 0) return false;
  if (static_cast<int32_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0)) < 0) return false;
  if (name != nullptr) *name = ListItemText(list, selected);
  return true;
}

// Posts the line instead of adding it: it shows up once lobby_window_proc handles
// kChatLineMessage, and is dropped if the window goes first.
bool LobbyNoticeLine(const std::string& text) {
  if (text.empty()) return false;
  return ChatLinePost(gLobbyWindow.window, ChatLineBytes({0, 250, 0}, "", 1, {0, 250, 0}, text, 0));
}

// Counts the entries in the user list, so call it after the list or the lobby name has changed.
// With three users in "Plaza" the title reads "Plaza (3)".
void LobbySetTitle() {
  const auto count = static_cast<int32_t>(SendMessage(gLobbyParts.userList, LB_GETCOUNT, 0, 0));
  const std::string title = gLobbyState.lobbyName + " (" + std::to_string(count) + ")";
  if (const SkinButton* b = LobbyButton(kLobbyTitle)) {
    SetWindowText(b->GetHwnd(), title.c_str());
    InvalidateRect(b->GetHwnd(), nullptr, false);
  }
}

// Shows the command buttons of one tab and hides those of the other three. A call for the current
// tab does nothing, which is why a new lobby starts from tab -1: its first LobbySelectTab(0) must
// get through.
void LobbySelectTab(int32_t tab) {
  if (tab == gLobbyState.tab || tab < 0 || tab > 3) return;
  for (int id : {kLobbyTabBackground, kLobbyTabMain, kLobbyTabFriends, kLobbyTabGuild, kLobbyTabPersonal}) {
    // This only marks the pictures for repainting; by the time they are drawn the new tab is
    // stored, and DrawItem compares against it.
    InvalidateRect(LobbyButton(id)->GetHwnd(), nullptr, false);
  }
  gLobbyState.tab = tab;
  for (int32_t t = 0; t < 4; ++t) {
    for (int id : kTabButtons[t]) {
      // A 0 fills up the rows of tabs with four buttons.
      if (id != 0) ShowWindow(LobbyButton(id)->GetHwnd(), t == tab ? SW_SHOW : SW_HIDE);
    }
  }
}

// Puts the lobby's keys in force. LobbyAccelRemove undoes it and passes the same window, so it has
// to run before the handle is zeroed.
void LobbyAccelInstall() {
  gLobbyParts.accelerators.Become(gLobbyWindow.window, CreateAcceleratorTable(kLobbyAccelerators));
}

void LobbyAccelRemove() { gLobbyParts.accelerators.Restore(gLobbyWindow.window); }

// Procedure of the lobby's child windows once LobbyWindowCreate has subclassed them. Scroll bars
// are painted and moved here; messages other than a bar's WM_PAINT then go on to the procedure the
// child had before.
LRESULT LobbyControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LobbyParts& p = gLobbyParts;
  const bool userBar = hwnd == p.userBar.GetHwnd(), chatBar = hwnd == p.chatBar.GetHwnd();
  SkinScrollBar* bar = userBar ? &p.userBar : chatBar ? &p.chatBar : nullptr;
  if (message == WM_PAINT && bar != nullptr) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    bar->Paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Alt keys go to the main window as well, because the focus normally rests in a child of the
  // lobby; the child still gets them below.
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  if (bar != nullptr) {
    // A result of 1 means the bar used the mouse: its position becomes the list's top entry, so
    // position 15 puts entry 15 first. The focus goes back to the chat input so that typing can go
    // on.
    if (bar->HandleMouse(hwnd, message, wParam, lParam) == 1) {
      SendMessage(userBar ? p.userList : p.chatView, LB_SETTOPINDEX, static_cast<WPARAM>(bar->GetPosition()), 0);
      if (GetFocus() != gLobbyWindow.chatInput) SetFocus(gLobbyWindow.chatInput);
    }
    // Worked out again on each message that gets this far for the chat bar: follow is 1 while the
    // bar stands at its end and 0 once the reader has scrolled back.
    if (chatBar) ChatListSettings.follow = bar->GetPosition() == bar->maximum() ? 1 : 0;
  }
  const auto kept = p.keptProcs.find(hwnd);
  if (kept == p.keptProcs.end() || kept->second == nullptr) return 0;
  return CallWindowProc(kept->second, hwnd, message, wParam, lParam);
}

LRESULT lobby_window_proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // Message box requests come first, so the switch does not see a message that was one.
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case kLobbySocketMessage: LobbyOnSocket(hwnd, wParam, lParam); return 0;
    case kChatLineMessage: {
      // The line is taken out before the window is compared, so one meant for a window that is no
      // longer current is claimed too, just not shown.
      const auto line = ChatLineTake(lParam);
      if (line && hwnd == gLobbyWindow.window) ChatListAddLine(hwnd, gLobbyParts.chatView, &gLobbyParts.chatBar, *line);
      return 0;
    }
    case kLobbyNoticeFirst:
    case kLobbyNoticeSecond: LobbyNoticeAnswer(message, wParam); return 0;
    case kEmoticonPicked: {
      const int32_t index = gEmoticonSheet.SelectedIndex();
      if (index >= 0) InsertPictureObject(gLobbyWindow.chatInput, index);
      return 0;
    }
    case WM_COMMAND: LobbyCommand(hwnd, wParam); return 0;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Windows asks this while the list is still being created, before gLobbyParts.userList is
      // set, so the control id has to tell the lists apart.
      if (m != nullptr) m->itemHeight = m->CtlID == kLobbyUserList ? kLobbyUserHeight : kLobbyItemHeight;
      return 1;
    }
    case WM_DRAWITEM: return DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_PAINT:
      SkinPaintBackground(hwnd, gLobbyParts.background, {&gLobbyParts.userBar, &gLobbyParts.chatBar});
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: return SkinControlColours(wParam, RGB(255, 255, 255), BLACK_BRUSH);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      // The globals describe one window; the end of another must not free them.
      if (hwnd == gLobbyWindow.window) LobbyDestroyed();
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Opens a new lobby, closing an open one first. Failures are found in stages, and each return of
// false undoes what was made up to there.
bool LobbyWindowCreate(HWND parent, uintptr_t instance, uint32_t) {
  // DestroyWindow runs LobbyDestroyed before it returns, so the old lobby's parts are gone before
  // the globals are filled again.
  if (gLobbyWindow.window != 0) DestroyWindow(gLobbyWindow.window);
  ChatListSettings.follow = 1;
  ChatListSettings.margin = 10;
  ChatListSettings.indent = 20;
  ChatFloodReset(gLobbyCalls.timerNow());
  gLobbyState = LobbyState{};
  gRememberedEmoticons.clear();
  gLobbyParts.instance = instance;

  LayoutTable layout;
  // Item 0 is the window itself and 1 to 33 are its controls, hence 34. Nothing has been loaded
  // yet, so this return has nothing to free.
  if (!layout.LoadFromArchive(content::kUiArchive, kLobbyLayout) || layout.Count() < 34) {
    std::fprintf(stderr, "fenhold: %s member %u: no layout of 33 controls for the lobby window\n",
                 content::kUiArchive, kLobbyLayout);
    return false;
  }
  gEmoticonSheet.Load();
  gLobbyWindow.window = SkinWindowOpen(kLobbyName, lobby_window_proc, parent, instance, *layout.GetRect(0),
                                       gLobbyCalls.fullScreen());
  if (gLobbyWindow.window == 0) {
    // Without a window no WM_DESTROY will come to LobbyDestroyed, so the sheet is freed here.
    gEmoticonSheet.Free();
    return false;
  }
  if (!MakeControls(layout)) {
    // A window half made is no use to anyone: nothing stays open.
    std::fprintf(stderr, "fenhold: a control of the lobby window cannot be made\n");
    // LobbyDestroyed frees the emoticon sheet and the controls made so far.
    DestroyWindow(gLobbyWindow.window);
    return false;
  }
  LobbyParts& p = gLobbyParts;
  // Subclassed only after the last control is made, so that creation ran with the controls' own
  // procedures. These are kept by handle for LobbyControlProc to call.
  for (HWND child = GetWindow(gLobbyWindow.window, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    p.keptProcs[child] = SubclassWindow(child, LobbyControlProc);
  }
  SendMessage(gLobbyWindow.chatInput, EM_LIMITTEXT, 200, 0);
  // WM_SETFONT does not hand the font over; the lobby owns it and deletes it in LobbyDestroyed.
  p.font = SkinFont(-12);
  for (HWND w : {LobbyButton(kLobbyTitle)->GetHwnd(), p.userList, p.chatView, gLobbyWindow.chatInput}) {
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(p.font), 0);
  }
  LobbyAccelInstall();
  SkinLoadPicture(p.background, 18);
  LobbySelectTab(0);
  SetFocus(gLobbyWindow.chatInput);

  if (!gLobbyConnection.connected) {
    // Destroys the window just built, so nothing after this call may use it.
    LobbyCloseToConnect(true);
    return true;
  }
  // Set before the enter request goes out, so that the server's answer finds this window.
  gLobbyCalls.setSocketWindow(gLobbyWindow.window);
  LobbyEnterRequest enter{};
  std::memcpy(enter.magic, "VORN", 4);
  enter.version = gLobbyCalls.gameVersion();
  LobbyLinkSend(LobbyPacketBytes(enter, kLobbyEnter));
  return true;
}

// Leaves the lobby for the connect window. With closeConnection false the link and the logged-in
// state are kept.
void LobbyCloseToConnect(bool closeConnection) {
  gLobbyCalls.udpShutdown();
  // Detached first, so that closing the link cannot send socket messages to a window about to go.
  gLobbyCalls.setSocketWindow(0);
  if (closeConnection) {
    LobbyLinkClose();
    gLobbyCalls.clearLoggedIn();
  }
  if (gLobbyWindow.window != 0) DestroyWindow(gLobbyWindow.window);
  gLobbyCalls.openConnect();
}
