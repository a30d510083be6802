/*
 * Runs the mailbox window over one global state, gMemo. MemoWindowCreate builds the controls,
 * directs the lobby's messages here and asks for the memo box; the reply comes back through
 * MemoWindowProc to MemoReply, which stores it in gMemo.box and refills both lists. The lists are
 * owner-drawn from memoLines and nameLines, so these vectors have to stay in step with the list
 * box items, and memoLines with box.memos too. Commands act on the selected line and send a
 * request without waiting for an answer. MemoDestroyed clears the state, after a failed creation
 * as well as a normal close.
 */
#include "online/community/memo_window.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/community/community_kit.h"
#include "online/community/memo_box.h"
#include "platform/net/winsock.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/gdi/dib_picture.h"

using namespace plat;

int32_t gMemoListMode = 0;

namespace {

constexpr char kMemoClass[] = "Memo";
constexpr uint16_t kMemoBackground = 313;
constexpr uint16_t kMemoFriendsShown = 314, kMemoGuildShown = 315;
// Serves both as the list item height and as the divisor that turns a list's height into visible
// rows; the two have to agree or the scroll bars page wrongly.
constexpr int32_t kMemoLineHeight = 18;
constexpr uint32_t kMemoRemoveRefused = 265;

struct MemoButtonSpec {
  int item, id;
  const char* caption;
  uint16_t normal, pressed;
};
// gMemo.buttons is filled in this order and MemoDrawItem looks ids up by the same index. The
// picture of the shown tab has to stay last: MemoNameListFill takes it as buttons[6], and the
// subclassing loop leaves out the last entry.
constexpr MemoButtonSpec kMemoButtons[7] = {
    {10, kMemoDelete, "Delete", 320, 321}, {11, kMemoRemoveFriend, "Delete", 322, 323},
    {12, kMemoSend, "send", 324, 325},     {13, kMemoClose, "Delete", 326, 327},
    {2, kMemoFriendsTab, "avatar_tab", 0, 0}, {3, kMemoGuildTab, "avatar_tab", 0, 0},
    {1, kMemoShown, "avatar_tab", kMemoFriendsShown, kMemoFriendsShown},
};

struct MemoState {
  HWND window = 0, memos = 0, names = 0, text = 0, write = 0;
  uintptr_t instance = 0;
  std::array<SkinButton, 7> buttons;
  SkinScrollBar memoBar, nameBar;
  // Whole lines that fit in each list, taken from the layout when the window is made;
  // MemoShowLines needs them to decide about the scroll bar.
  int32_t memoRows = 1, nameRows = 1;
  // The last box reply. Its memos run parallel to memoLines, while nameLines is a copy of either
  // the friends or the guild names.
  MemoBox box;
  std::vector<std::string> memoLines, nameLines;   // as the lists show them
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave dialog;
};
MemoState gMemo;

// Empties a list and shows `lines` from the first, the bar beside it shown
// only when they do not all fit.
void MemoShowLines(HWND list, SkinScrollBar& bar, int32_t rows, const std::vector<std::string>& lines) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  bar.SetVisible(1);   // made visible as a window but not as a bar: the page below decides
  ListKitPage(list, bar, rows, false);
  bar.SetPosition(0, true);
}

int32_t MemoSelected(HWND list) { return static_cast<int32_t>(SendMessage(list, LB_GETCURSEL, 0, 0)); }

// The id of the selected memo line; -1 when none.
int64_t MemoSelectedId() {
  const int32_t line = MemoSelected(gMemo.memos);
  // LB_GETCURSEL gives -1 when nothing is selected, so this test also keeps a bad index away from
  // the item data.
  if (line < 0 || line >= static_cast<int32_t>(gMemo.box.memos.size())) return -1;
  return static_cast<int64_t>(SendMessage(gMemo.memos, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
}

// Removes the line from the list box and from the vector it is drawn from; with only one of them
// changed, the lines below would be drawn one off. `line` must be a valid index of both.
void MemoRemoveLine(HWND list, std::vector<std::string>& lines, int32_t line) {
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  lines.erase(lines.begin() + line);
}

// Handles the memo list first, as its selection sends a request without a button sound. The edits
// and the tab picture also send notifications, which are dropped before the sound is played; what
// is left are button presses.
void MemoCommand(HWND hwnd, uint16_t id, uint16_t notification) {
  if (id == kMemoList) {
    const int64_t memo = MemoSelectedId();
    // -1 is no selection or LB_ERR; 0xFFFFFFFF is the same 32-bit pattern widened without its
    // sign. Neither is sent as a memo id.
    if (notification == LBN_SELCHANGE && memo != -1 && memo != 0xFFFFFFFF)
      LobbyLinkSend(LobbyBuildValue(kLobbyMemoRead, static_cast<uint32_t>(memo)));
    return;
  }
  if (id == kMemoNames || id == kMemoText || id == kMemoWrite || id == kMemoShown) return;
  gCommunityCalls.playButtonSound();
  switch (id) {
    case kMemoFriendsTab: MemoNameListFill(0); return;
    case kMemoGuildTab: MemoNameListFill(1); return;
    case kMemoDelete: {
      const int64_t memo = MemoSelectedId();
      if (memo == -1 || memo == 0xFFFFFFFF) return;
      LobbyLinkSend(LobbyBuildValue(kLobbyMemoDelete, static_cast<uint32_t>(memo)));
      SetWindowText(gMemo.text, "");
      // The id test above has proved that a valid line is selected. Each list box item carries its
      // own id as item data, so the memos below keep theirs when they move up one line.
      const int32_t line = MemoSelected(gMemo.memos);
      MemoRemoveLine(gMemo.memos, gMemo.memoLines, line);
      gMemo.box.memos.erase(gMemo.box.memos.begin() + line);
      return;
    }
    case kMemoRemoveFriend: {
      const int32_t line = MemoSelected(gMemo.names);
      // Only friends can be removed; with the guild names shown, or no name selected, the player
      // gets a notice and nothing is sent.
      if (gMemoListMode != 0 || line < 0 || line >= static_cast<int32_t>(gMemo.nameLines.size())) {
        NoticePopupShow(hwnd, gMemo.instance, MenuText(kMemoRemoveRefused), kCommunityNearWhite, false, 0, 0);
        return;
      }
      // The name is sent before its line is erased, since it is read from nameLines.
      LobbyLinkSend(LobbyBuildName(kLobbyFriendRemove, gMemo.nameLines[static_cast<size_t>(line)]));
      MemoRemoveLine(gMemo.names, gMemo.nameLines, line);
      return;
    }
    case kMemoSend: {
      const int32_t line = MemoSelected(gMemo.names);
      const std::string text = CommunityEditText(gMemo.write, kMemoTextMax);
      // An empty memo or a missing recipient ends quietly and leaves the written text in place;
      // the edit is emptied only after a send.
      if (line < 0 || line >= static_cast<int32_t>(gMemo.nameLines.size()) || text.empty()) return;
      LobbyLinkSend(MemoBuildSend(gMemo.nameLines[static_cast<size_t>(line)], text));
      SetWindowText(gMemo.write, "");
      return;
    }
    case kMemoClose: CommunityBackToLobby(hwnd); return;
    default: return;
  }
}

// Sorts a lobby packet by type. A box reply ends here, even when it is too short to be read;
// everything else, memo text included, is passed on after its use.
void MemoReply(WPARAM wParam, LPARAM lParam) {
  const std::span<const uint8_t> packet = CommunityPacket();
  if (packet.empty()) return;
  // Chat packets count as type 0 so that their contents are not taken for a memo reply.
  const uint32_t type = CommunityIsChat(packet) ? 0 : CommunityType(packet);
  if (type == kLobbyMemoBoxReply) {
    if (std::optional<MemoBox> box = MemoReadBox(packet)) {
      gMemo.box = std::move(*box);
      // The box is replaced before the lists are refilled, because both fills read it. The tab the
      // player chose stays, as the current mode is handed back in.
      MemoNameListFill(gMemoListMode);
      MemoListFill();
    }
    return;
  }
  if (type == kLobbyMemoText) {
    const std::string text(LobbyReadText(packet, 13));
    SetWindowText(gMemo.text, text.c_str());
  }
  CommunityPassOn(wParam, lParam);
}

void MemoDrawItem(const DRAWITEMSTRUCT* item) {
  if (item->hwndItem == gMemo.memos || item->hwndItem == gMemo.names) {
    const std::vector<std::string>& lines = item->hwndItem == gMemo.memos ? gMemo.memoLines : gMemo.nameLines;
    // An empty owner-drawn list can ask for item -1 to be drawn, which as an unsigned index fails
    // this test.
    if (item->itemID < lines.size()) CommunityDrawLine(item, lines[item->itemID], false);
    return;
  }
  for (size_t i = 0; i < gMemo.buttons.size(); ++i) {
    const SkinButton& b = gMemo.buttons[i];
    if (item->hwndItem == b.GetHwnd()) {
      // The tab picture has no pressed look, so it is drawn straight from its normal picture,
      // bypassing the button's own drawing.
      if (kMemoButtons[i].id == kMemoShown) DibPictureDraw(b.normal(), item->hDC, 0, 0);
      else b.Draw(item);
    }
  }
}

// Runs from WM_DESTROY. Restore comes first while the window handle is still set; the handles are
// zeroed last, after which MemoWindow() gives 0 and a new window can be made. gMemoListMode is
// left alone, so the chosen tab outlives the window.
void MemoDestroyed() {
  gMemo.dialog.Restore(gMemo.window);
  gMemo.box = MemoBox{};
  gMemo.memoLines.clear();
  gMemo.nameLines.clear();
  for (SkinButton& b : gMemo.buttons) b.Destroy();
  gMemo.memoBar.Delete(0);
  gMemo.nameBar.Delete(0);
  DibPictureFree(gMemo.background);
  if (gMemo.font != nullptr) DeleteObject(gMemo.font);
  gMemo.font = nullptr;
  gMemo.window = gMemo.memos = gMemo.names = gMemo.text = gMemo.write = 0;
}

// Destroying the window sends WM_DESTROY, so MemoDestroyed releases whatever had been made up to
// the failure. The false result lets the caller return it directly.
bool MemoFail(const char* what) {
  std::fprintf(stderr, "fenhold: %s of the Memo window cannot be made\n", what);
  if (gMemo.window != 0) DestroyWindow(gMemo.window);
  return false;
}

}  // namespace

HWND MemoWindow() { return gMemo.window; }

void MemoListFill() {
  gMemo.memoLines.clear();
  for (const MemoEntry& memo : gMemo.box.memos) gMemo.memoLines.push_back(MemoLine(memo));
  MemoShowLines(gMemo.memos, gMemo.memoBar, gMemo.memoRows, gMemo.memoLines);
  // Item data can be set only once the items exist, so this follows MemoShowLines. The ids let a
  // selection name its memo to the server.
  for (size_t i = 0; i < gMemo.box.memos.size(); ++i)
    SendMessage(gMemo.memos, LB_SETITEMDATA, i, static_cast<LPARAM>(gMemo.box.memos[i].id));
  InvalidateRect(gMemo.memos, nullptr, true);
}

// Switches the name list between friends and guild (mode 1) and remembers the mode for the next
// refill. It uses the names already received and asks the server for nothing. The tab picture is
// changed along with the list, so the button must have been created.
void MemoNameListFill(int32_t mode) {
  gMemoListMode = mode;
  SkinButton& shown = gMemo.buttons[6];
  const uint16_t picture = mode == 1 ? kMemoGuildShown : kMemoFriendsShown;
  shown.LoadImages(picture, picture);
  InvalidateRect(shown.GetHwnd(), nullptr, true);
  gMemo.nameLines = mode == 1 ? gMemo.box.guild : gMemo.box.friends;
  MemoShowLines(gMemo.names, gMemo.nameBar, gMemo.nameRows, gMemo.nameLines);
}

// Gives the handling shared by the community windows the first look; a message it takes does not
// reach the switch.
LRESULT MemoWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (CommunityCommonMessage(hwnd, message, wParam, lParam, CommunityColours{}, &common)) return common;
  switch (message) {
    case WM_COMMAND:
      MemoCommand(hwnd, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case kCommunityLobbyMessage:
      // The lambda refers to this call's wParam and lParam, so it must be run before the call
      // returns and not be stored.
      CommunityLobbyNotice(hwnd, lParam, [&] { MemoReply(wParam, lParam); }, kCommunityRed, true);
      return 0;
    case WM_SKIN_CANCEL:
      CommunitySessionEnd(hwnd, true);
      return 0;
    case WM_PAINT:
      SkinPaintBackground(hwnd, gMemo.background, {&gMemo.memoBar, &gMemo.nameBar});
      return 0;
    case WM_DRAWITEM:
      if (lParam != 0) MemoDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_DESTROY:
      // gMemo.window is set only once the window has been opened, so a window destroyed during its
      // own creation does not clear the state.
      if (hwnd == gMemo.window) MemoDestroyed();
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Builds the window in one pass, and false means that no window is left. An open memo window is
// closed first, as gMemo holds just one.
bool MemoWindowCreate(HWND parent, uintptr_t instance) {
  if (gMemo.window != 0) DestroyWindow(gMemo.window);
  LayoutTable layout;
  // 13 is the highest layout item read below; at() dereferences its rectangle without a test.
  if (!ListKitLayout(layout, kMemoLayout, 13, kMemoClass)) return false;
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gMemo.instance = instance;
  gMemo.window = SkinWindowOpen(kMemoClass, MemoWindowProc, parent, instance, at(0), gCommunityCalls.fullScreen());
  if (gMemo.window == 0) return false;
  // The fixed owner-drawn items leave the drawing to MemoDrawItem. LBS_NOINTEGRALHEIGHT keeps the
  // height of the layout instead of shrinking the list to whole lines.
  constexpr uint32_t kListStyle = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  // Bar ids follow the header's pattern of 10200 plus the layout item: item 5 is 10205 and item 8
  // is 10208. The page step is one list height in lines, so a bar 200 high steps 200 / 18 = 11.
  auto bar = [&](SkinScrollBar& b, int item, int id) {
    const LayoutRect r = at(item);
    if (b.Create(gMemo.window, "", id, 0, r.x, r.y, r.width, r.height) == 0) return false;
    b.LoadImages(316, 0, 317, 0, 319, 318);
    b.SetPageStep(r.height / kMemoLineHeight);
    return true;
  };
  gMemo.memos = ListKitChild(gMemo.window, "listbox", kListStyle, at(4), kMemoList);
  if (gMemo.memos == 0 || !bar(gMemo.memoBar, 5, 10205)) return MemoFail("the memo list");
  gMemo.names = ListKitChild(gMemo.window, "listbox", kListStyle, at(7), kMemoNames);
  if (gMemo.names == 0 || !bar(gMemo.nameBar, 8, 10208)) return MemoFail("the name list");
  gMemo.memoRows = at(4).height / kMemoLineHeight;
  gMemo.nameRows = at(7).height / kMemoLineHeight;
  gMemo.text = ListKitChild(gMemo.window, "edit", ES_LEFT | ES_MULTILINE | ES_READONLY | ES_WANTRETURN, at(6), kMemoText);
  gMemo.write = ListKitChild(gMemo.window, "edit", ES_LEFT | ES_MULTILINE | ES_WANTRETURN, at(9), kMemoWrite);
  if (gMemo.text == 0 || gMemo.write == 0) return MemoFail("an edit");
  // Typing stops at the length the send request can carry, so a memo is not cut short when it is
  // sent.
  for (HWND edit : {gMemo.text, gMemo.write}) SendMessage(edit, EM_LIMITTEXT, kMemoTextMax, 0);
  for (size_t i = 0; i < gMemo.buttons.size(); ++i) {
    const MemoButtonSpec& s = kMemoButtons[i];
    const LayoutRect r = at(s.item);
    if (gMemo.buttons[i].Create(gMemo.window, s.caption, s.id, r.x, r.y, r.width, r.height) == 0)
      return MemoFail("a button");
    gMemo.buttons[i].LoadImages(s.normal, s.pressed);
  }
  for (HWND list : {gMemo.memos, gMemo.names}) SendMessage(list, LB_SETITEMHEIGHT, 0, kMemoLineHeight);
  for (HWND w : {gMemo.memos, gMemo.names, gMemo.text, gMemo.write}) ListKitSubclass(w);
  ListKitSubclassBar(gMemo.memoBar, gMemo.memos);
  ListKitSubclassBar(gMemo.nameBar, gMemo.names);
  for (size_t i = 0; i + 1 < gMemo.buttons.size(); ++i) ListKitSubclass(gMemo.buttons[i].GetHwnd());
  gMemo.font = SkinFont(-12);
  for (HWND w : {gMemo.window, gMemo.memos, gMemo.names, gMemo.text, gMemo.write})
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gMemo.font), 0);
  gMemo.dialog.Become(gMemo.window, 0);   // no shortcuts while it is open
  SkinLoadPicture(gMemo.background, kMemoBackground);
  // Both lists start empty and are filled when the box reply arrives. The fills still run now, to
  // set the tab picture and the state of the scroll bars.
  gMemo.box = MemoBox{};
  MemoNameListFill(gMemoListMode);
  MemoListFill();
  // The target is changed before the request goes out, so that the reply comes to this window.
  gCommunityCalls.setLobbyTarget(gMemo.window);
  LobbyLinkSend(LobbyBuildEmpty(kLobbyMemoBox));
  return true;
}
