/*
 * Lets the player enter a listed lobby or create one by typing a new name. Opening the window
 * directs the lobby socket's messages to it and asks for list entry 0; an entry that arrives with
 * a valid index is added and the next index requested, so the list fills by one round trip after
 * another. Submitting sends a request and changes nothing locally; the reply packet decides
 * between a message box and a new lobby window. The state lives in the single gChange, so one such
 * window exists at a time, and list rows own heap records that must be freed while the list still
 * exists.
 */
#include "online/lobby/change_lobby_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "multiplayer/windows/lobby_link.h"
#include "multiplayer/windows/window_parts.h"
#include "online/lobby/chat_line.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/list_items.h"
#include "online/lobby/lobby_window.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/line_fill.h"

using namespace plat;

namespace {

constexpr char kChangeLobbyClass[] = "Change Lobby";
constexpr COLORREF kChangeWhite = RGB(250, 250, 250);
constexpr COLORREF kChangeRed = RGB(250, 10, 10);
constexpr int32_t kChangeItemHeight = 20;

// Accelerator table 150.
constexpr ACCEL kChangeLobbyAccelerators[] = {
    {FVIRTKEY | FALT, 'L', kChangeLobbyChange}, {FVIRTKEY, VK_RETURN, kChangeLobbyChange},
    {FVIRTKEY | FALT, 'C', kChangeLobbyCancel}, {FVIRTKEY | FALT, 'N', kChangeLobbyNameFocus},
    {FVIRTKEY, VK_TAB, kChangeLobbyTab},        {FVIRTKEY | FSHIFT, VK_TAB, kChangeLobbyBackTab},
};

// The record behind one list row, held as the row's item data. LobbyListAdd allocates it, and
// LobbyListRemove or LobbyListFree deletes it. An enter request names the lobby by `key`, and a
// closed lobby is found by it; the row's text serves only for matching typed names.
struct LobbyEntry {
  uint32_t key;
  uint32_t users;
};

// `window` being nonzero is what marks the window as open. ChangeLobbyDestroyed sets the handles
// back to 0, so a second Close does nothing.
struct ChangeLobbyState {
  HWND window = 0;
  HWND name = 0, password = 0, list = 0;
  std::array<WNDPROC, 3> keptProcs{};   // name, password, list
  WNDPROC barProc = nullptr, changeProc = nullptr, cancelProc = nullptr;
  SkinButton change, cancel;
  SkinScrollBar bar;
  DibPicture background;
  HFONT font = nullptr;
  SkinDialogSave accelerators;
  // Kept from the submit until the reply, because the reply does not supply the name that Entered
  // greets with, and the edit may have changed meanwhile.
  std::string nameBuffer;   // the name last read from the name edit
  int32_t count = 0;
  uintptr_t instance = 0;
};
ChangeLobbyState gChange;

// Answers nullptr for a row without a record and for an index the list rejects, so callers need
// one test for both.
LobbyEntry* EntryAt(HWND list, int32_t index) {
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data == 0 || data == LB_ERR) return nullptr;
  return reinterpret_cast<LobbyEntry*>(data);
}

std::string EntryText(HWND list, int32_t index) { return ListItemText(list, index); }

// Compares whole strings with case, so "Blue" and "blue" are two lobbies. The list box's own
// LB_FINDSTRINGEXACT ignores case and would take them for one.
int32_t FindExact(HWND list, const std::string& name) {
  const auto count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int32_t i = 0; i < count; ++i) {
    if (EntryText(list, i) == name) return i;
  }
  return -1;
}

// The list's top, bar and picture after an entry came or went.
void Rearrange(HWND list, int32_t top) {
  // `top` is the first visible row as it was before the change; callers read it first because
  // adding or deleting may move the list.
  gChange.count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  const int32_t rows = ListRows(list);
  // Pulls the view back so that no empty rows show below the last entry. With 12 entries, 10 rows
  // and top 5, 12 < 15 and top becomes 2; with 4 entries the difference is negative and top
  // becomes 0.
  if (gChange.count < top + rows) top = std::max(0, gChange.count - rows);
  SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  if (gChange.count > rows) {
    // The bar's position is a top index, so its range ends at the last top that still fills the
    // list: 12 entries in 10 rows give 0 to 2.
    gChange.bar.SetRange(0, gChange.count - rows, false);
    gChange.bar.SetVisible(1);
  } else {
    gChange.bar.SetVisible(0);
  }
  InvalidateRect(list, nullptr, false);
}

// Posts the box instead of showing it, so the packet or command handler returns before the box
// starts waiting for the user. Only the text's pointer travels in the message, so it must stay
// valid until kChangeLobbyBox is handled.
void Box(uint32_t text, COLORREF colour) {
  PostMessage(gChange.window, kChangeLobbyBox, reinterpret_cast<WPARAM>(MenuText(text)), static_cast<LPARAM>(colour));
}

void Close() {
  if (gChange.window != 0) DestroyWindow(gChange.window);
}

// Entering or creating succeeded: a fresh lobby window enters the new lobby
// and greets it in yellow.
void Entered() {
  const std::string name = gChange.nameBuffer;
  Close();
  // gLobbyWindow is one shared state, so the old lobby window must be gone before a new one is
  // made in it. If the new one cannot be made, its handle stays 0 and the greeting is skipped.
  if (gLobbyWindow.window != 0) DestroyWindow(gLobbyWindow.window);
  LobbyWindowCreate(gAppContext.mainWindow, gChange.instance, 1);
  if (gLobbyWindow.window != 0) LobbyColourLine(gLobbyWindow.window, FillLine(MenuText(65), {name}), 250, 250, 0);
}

// Hands on the socket notification with its own parameters, not the parsed packet. It is sent, so
// the lobby window has dealt with it on return; without a lobby window nothing happens.
void PassToLobby(WPARAM wParam, LPARAM lParam) {
  if (gLobbyWindow.window != 0) SendMessage(gLobbyWindow.window, kLobbySocketMessage, wParam, lParam);
}

LRESULT DrawEntry(const DRAWITEMSTRUCT* item) {
  // An owner-drawn list with no rows may still be asked to draw, for its focus, with item -1.
  if (item->itemID == 0xFFFFFFFFu) return 1;
  Rect r = item->rcItem;
  r.top += 2;
  r.left += 4;
  r.right -= 4;
  if (const DibPicture* icon = gLobbyCalls.iconGet(0)) DibPictureDraw(*icon, item->hDC, r.left, r.top);
  const auto length = static_cast<int32_t>(SendMessage(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0));
  if (length < 0) return 1;
  const LobbyEntry* entry = EntryAt(item->hwndItem, static_cast<int32_t>(item->itemID));
  // Leaves room for the icon: with the margins above, the text starts 49 pixels from the row's
  // left edge and 4 from its top.
  r.left += 45;
  r.top += 2;
  const std::string text = EntryText(item->hwndItem, static_cast<int32_t>(item->itemID)) + " (" +
                           std::to_string(entry != nullptr ? entry->users : 0) + ")";
  SetTextColor(item->hDC, kChangeWhite);
  SetBkColor(item->hDC, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 0, 0));
  // The selection shows only as the colour behind the text, so the background must be opaque. The
  // window's WM_CTLCOLORLISTBOX answer sets the mode to transparent, which would hide the blue.
  SetBkMode(item->hDC, OPAQUE);
  // DT_NOPREFIX keeps an "&" in a lobby's name from being drawn as an underline.
  DrawTextA(item->hDC, text.c_str(), static_cast<int32_t>(text.size()), &r, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
  return 1;
}

void ChangeLobbyDestroyed() {
  // Runs from the window's WM_DESTROY, when child windows still exist, so the rows' records can
  // still be reached through the list. The steps below also use the handles, which is why those
  // are cleared last.
  LobbyListFree(gChange.list);
  ChangeLobbyAccelRemove();
  DibPictureFree(gChange.background);
  gChange.change.Destroy();
  gChange.cancel.Destroy();
  gChange.bar.Delete(0);
  if (gChange.font != nullptr) DeleteObject(gChange.font);
  gChange.font = nullptr;
  gChange.window = gChange.name = gChange.password = gChange.list = 0;
}

void Command(HWND hwnd, WPARAM wParam) {
  const int id = LOWORD(static_cast<uint32_t>(wParam));
  switch (id) {
    case kChangeLobbyChange: ChangeLobbySubmit(); return;
    case kChangeLobbyCancel:
      gLobbyCalls.playButtonSound();
      // The socket's messages go back to the lobby window before this one closes, so that no
      // notification is addressed to a destroyed window.
      gLobbyCalls.setSocketWindow(gLobbyWindow.window);
      Close();
      if (gLobbyWindow.chatInput != 0) SetFocus(gLobbyWindow.chatInput);
      return;
    case kChangeLobbyNameFocus: SetFocus(gChange.name); return;
    case kChangeLobbyTab:
    case kChangeLobbyBackTab: {
      // The cycle has two stops, name and password, so forward and backward come to the same move.
      // With the focus elsewhere, Tab does nothing.
      const HWND focus = GetFocus();
      if (focus == gChange.name) SetFocus(gChange.password);
      else if (focus == gChange.password) SetFocus(gChange.name);
      return;
    }
    case kChangeLobbyList: {
      const uint32_t code = HIWORD(static_cast<uint32_t>(wParam));
      if (code == LBN_SELCHANGE) {
        const auto selected = static_cast<int32_t>(SendMessage(gChange.list, LB_GETCURSEL, 0, 0));
        // Choosing a row only copies its text into the name edit. ChangeLobbySubmit reads that
        // edit and not the selection, so what the player types afterwards wins.
        if (selected >= 0) SetWindowText(gChange.name, EntryText(gChange.list, selected).c_str());
      } else if (code == LBN_DBLCLK) {
        // Posted, so the list box finishes handling the click before a submit can lead to this
        // window being closed.
        PostMessage(hwnd, WM_COMMAND, kChangeLobbyChange, 0);
      }
      return;
    }
    default: return;
  }
}

}  // namespace

HWND ChangeLobbyWindow() { return gChange.window; }

void LobbyListAdd(HWND list, const std::string& name, uint32_t users, uint32_t key) {
  // A name already listed is ignored and keeps its first key and user count. This matters when a
  // lobby is announced as created and also turns up in the walk through the entries.
  if (FindExact(list, name) >= 0) return;
  const auto top = static_cast<int32_t>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  if (at < 0) return;
  // The record is allocated only after the row exists, so a failed LB_ADDSTRING leaves nothing to
  // free.
  SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(new LobbyEntry{key, users}));
  Rearrange(list, top);
}

void LobbyListRemove(HWND list, uint32_t key) {
  const auto top = static_cast<int32_t>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  const auto count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int32_t i = 0; i < count; ++i) {
    LobbyEntry* entry = EntryAt(list, i);
    if (entry == nullptr || entry->key != key) continue;
    // Deleted before the row, since the pointer can no longer be read from the list once the row
    // is gone. The loop then stops: the rows behind have moved up by one, and `count` no longer
    // holds.
    delete entry;
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    break;
  }
  // Reached for an unknown key too; the arrangement is then simply worked out again for the same
  // rows.
  Rearrange(list, top);
}

void LobbyListFree(HWND list) {
  if (list == 0) return;
  const auto count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int32_t i = 0; i < count; ++i) {
    delete EntryAt(list, i);
    // Clears the pointer but leaves the row, so a second call, or a late draw of the row, finds no
    // record instead of a freed one.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  }
}

// Needs gChange.window to be set. ChangeLobbyAccelRemove is its counterpart and must run while
// that handle is still there, as ChangeLobbyDestroyed does.
void ChangeLobbyAccelInstall() {
  gChange.accelerators.Become(gChange.window, CreateAcceleratorTable(kChangeLobbyAccelerators));
}

void ChangeLobbyAccelRemove() { gChange.accelerators.Restore(gChange.window); }

void ChangeLobbySubmit() {
  // The whole name the edit takes: a listed lobby's long name must match,
  // and a new lobby keeps the name it was given.
  gChange.nameBuffer = GetWindowText(gChange.name).substr(0, kLobbyNameMax);
  if (gChange.nameBuffer.empty()) {
    Box(62, kChangeWhite);
    return;
  }
  // Cut here as well as by the edit's limit, because EM_LIMITTEXT restrains typing and not text
  // set by the program.
  const std::string password = GetWindowText(gChange.password).substr(0, 31);
  const int32_t found = FindExact(gChange.list, gChange.nameBuffer);
  const LobbyEntry* entry = found >= 0 ? EntryAt(gChange.list, found) : nullptr;
  // A listed lobby is entered by its key alone and its name is not sent. A name with no row, or a
  // row with no record, falls through to the create request.
  if (entry != nullptr) {
    LobbyEnterLobbyRequest r{};
    r.key = entry->key;
    SetFieldText(r.password, password);
    LobbyLinkSend(LobbyPacketBytes(r, kLobbyEnterLobby));
    return;
  }
  LobbyCreateLobbyRequest r{};
  SetFieldText(r.name, gChange.nameBuffer);
  SetFieldText(r.password, password);
  LobbyLinkSend(LobbyPacketBytes(r, kLobbyCreateLobby));
}

// Handles at most one packet per notification, the first in the waiting bytes. When that one is
// not yet whole, nothing is done and a later FD_READ looks again.
void ChangeLobbyOnReply(HWND hwnd, uint32_t, WPARAM wParam, LPARAM lParam) {
  const std::span<const uint8_t> waiting = LobbyLinkPeek();
  const LobbyCut cut = LobbyCutReceived(waiting);
  if (cut.status == LobbyCut::kPacket) ChangeLobbyOnPacket(hwnd, waiting.first(cut.size), wParam, lParam);
}

void ChangeLobbyOnPacket(HWND, std::span<const uint8_t> packet, WPARAM wParam, LPARAM lParam) {
  const LobbyPacketView p(packet);
  if (p.kind() == 0) {
    PassToLobby(wParam, lParam);
    return;
  }
  switch (p.type()) {
    case kLobbyEnterLobbyResult:
      // The two results count differently: here 3 means entered and 1 is a refusal, while for a
      // created lobby 1 is the success. A code outside the listed ones shows text 13 in both.
      switch (p.U32(13)) {
        case 0: Box(63, kChangeWhite); return;
        case 1: Box(64, kChangeWhite); return;
        case 2: Box(7, kChangeWhite); return;
        case 3: Entered(); return;
        default: Box(13, kChangeWhite); return;
      }
    case kLobbyCreateLobbyResult:
      switch (p.U32(13)) {
        case 0: Box(66, kChangeWhite); return;
        case 1: Entered(); return;
        default: Box(13, kChangeWhite); return;
      }
    case kLobbyLobbyCreated:
      // The 132 bytes are the name at 13 to 140 and the key at 141 to 144. The packet carries no
      // user count here, so the new lobby is listed with 1.
      if (p.Has(13, 132)) LobbyListAdd(gChange.list, std::string(p.Field(13, 128)), 1, p.U32(141));
      return;
    case kLobbyLobbyClosed:
      if (p.Has(13, 4)) LobbyListRemove(gChange.list, p.U32(13));
      return;
    case kLobbyLobbyEntry: {
      // The 140 bytes from 13 end at 152: name at 13, users at 141, index at 145 and key at 149,
      // each number four bytes long.
      if (!p.Has(13, 140)) return;
      const int32_t index = p.I32(145);
      // A negative index ends the walk: nothing is added and no further entry is asked for.
      if (index < 0) return;
      LobbyListAdd(gChange.list, std::string(p.Field(13, 128)), p.U32(141), p.U32(149));
      // Sent even when LobbyListAdd ignored the entry as a duplicate, since otherwise the walk
      // would stop there. Entry 4 leads to a request for entry 5.
      LobbyLinkSend(LobbyBuildValue(kLobbyLobbyNext, static_cast<uint32_t>(index) + 1));
      return;
    }
    default: PassToLobby(wParam, lParam); return;
  }
}

// Stands in front of the procedures of all six controls and passes messages on to the one kept for
// each. The bar's WM_PAINT is the exception: it is painted here in full and goes no further.
LRESULT ChangeLobbyControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == gChange.bar.GetHwnd() && message == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    gChange.bar.Paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // The main window gets a copy of the system keys; the control's own procedure still receives
  // them below.
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  WNDPROC proc = nullptr;
  if (hwnd == gChange.bar.GetHwnd()) {
    // An answer of 1 means the list has to follow the bar. The bar's position is used directly as
    // the top index, matching the range Rearrange sets.
    if (gChange.bar.HandleMouse(hwnd, message, wParam, lParam) == 1) {
      SendMessage(gChange.list, LB_SETTOPINDEX, static_cast<WPARAM>(gChange.bar.GetPosition()), 0);
    }
    proc = gChange.barProc;
  } else if (hwnd == gChange.name) {
    proc = gChange.keptProcs[0];
  } else if (hwnd == gChange.password) {
    proc = gChange.keptProcs[1];
  } else if (hwnd == gChange.list) {
    proc = gChange.keptProcs[2];
  } else if (hwnd == gChange.change.GetHwnd()) {
    proc = gChange.changeProc;
  } else if (hwnd == gChange.cancel.GetHwnd()) {
    proc = gChange.cancelProc;
  }
  // No procedure is known for a window not listed above, or for a control whose old procedure has
  // not been stored yet; such a message is answered with 0.
  return proc != nullptr ? CallWindowProc(proc, hwnd, message, wParam, lParam) : 0;
}

LRESULT ChangeLobbyWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kLobbySocketMessage:
      // The low word of lParam is the socket event, as WSAAsyncSelect packs it.
      switch (LOWORD(static_cast<uintptr_t>(lParam))) {
        case FD_READ: ChangeLobbyOnReply(hwnd, message, wParam, lParam); return 0;
        case FD_WRITE: LobbyLinkFlush(); return 0;
        case FD_CLOSE:
          // The box waits for the user before the window closes, so the player reads why the lobby
          // is gone before being taken back to connecting.
          SkinMessageBoxShowOk(hwnd, MenuText(5), kChangeRed);
          Close();
          LobbyCloseToConnect(true);
          return 0;
        default: return 0;
      }
    case kChangeLobbyBox:
      SkinMessageBoxShowOk(hwnd, reinterpret_cast<const char*>(wParam), static_cast<COLORREF>(lParam));
      return 0;
    case WM_COMMAND: Command(hwnd, wParam); return 0;
    case WM_MEASUREITEM: {
      // The list asks for its row height while it is being created, before gChange.list has been
      // assigned, so this cannot compare window handles.
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (m != nullptr) m->itemHeight = kChangeItemHeight;
      return 1;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item == nullptr) return 0;
      // List rows are told apart by control id and the two buttons by their window handle.
      if (item->CtlID == kChangeLobbyList) return DrawEntry(item);
      if (item->hwndItem == gChange.change.GetHwnd()) gChange.change.Draw(item);
      if (item->hwndItem == gChange.cancel.GetHwnd()) gChange.cancel.Draw(item);
      return 1;
    }
    case WM_PAINT: SkinPaintBackground(hwnd, gChange.background, {&gChange.bar}); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return SkinControlColours(wParam, kChangeWhite, BLACK_BRUSH);
    case WM_CTLCOLORLISTBOX: {
      const LRESULT brush = SkinControlColours(wParam, kChangeWhite, BLACK_BRUSH);
      // Lets the list's background show around the rows; DrawEntry switches back to opaque for its
      // text.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return brush;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      SkinPassToMainWindow(message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      // Guards the shared state: a window not recorded in gChange, such as one destroyed during
      // its own creation, must not free what gChange holds.
      if (hwnd == gChange.window) ChangeLobbyDestroyed();
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool ChangeLobbyWindowCreate(HWND parent, uintptr_t instance) {
  // Destroys an earlier window first, which frees its records, font and pictures before gChange is
  // filled anew.
  Close();
  gChange.instance = instance;
  LayoutTable layout;
  // Rectangle 0 is the window itself and 1 to 6 are name, password, list, bar, Change and Cancel,
  // so at least 7 must be present before at() may dereference them.
  if (!layout.LoadFromArchive(content::kUiArchive, kChangeLobbyLayout) || layout.Count() < 7) {
    std::fprintf(stderr, "fenhold: %s member %u: no layout of 6 controls for the Change Lobby window\n",
                 content::kUiArchive, kChangeLobbyLayout);
    return false;
  }
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  gChange.window = SkinWindowOpen(kChangeLobbyClass, ChangeLobbyWindowProc, parent, instance, at(0),
                                  gLobbyCalls.fullScreen());
  if (gChange.window == 0) return false;
  auto child = [&](const char* cls, uint32_t style, int32_t item, int id) {
    const LayoutRect r = at(item);
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, gChange.window, id,
                          instance, nullptr);
  };
  gChange.name = child("edit", ES_AUTOHSCROLL, 1, kChangeLobbyName);
  gChange.password = child("edit", ES_AUTOHSCROLL | ES_PASSWORD, 2, kChangeLobbyPassword);
  gChange.list = child("listbox", LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY, 3, kChangeLobbyList);
  const LayoutRect barRect = at(4), changeRect = at(5), cancelRect = at(6);
  // The chain stops at the first control that fails. Close then destroys the window, and
  // ChangeLobbyDestroyed releases whatever had been made.
  const bool made = gChange.name != 0 && gChange.password != 0 && gChange.list != 0 &&
                    gChange.bar.Create(gChange.window, "", kChangeLobbyBar, 0, barRect.x, barRect.y, barRect.width,
                                       barRect.height) != 0 &&
                    gChange.change.Create(gChange.window, "Change", kChangeLobbyChange, changeRect.x, changeRect.y,
                                          changeRect.width, changeRect.height) != 0 &&
                    gChange.cancel.Create(gChange.window, "&Cancel", kChangeLobbyCancel, cancelRect.x, cancelRect.y,
                                          cancelRect.width, cancelRect.height) != 0;
  if (!made) {
    std::fprintf(stderr, "fenhold: a control of the Change Lobby window cannot be made\n");
    Close();
    return false;
  }
  gChange.bar.LoadImages(199, 0, 200, 0, 201, 202);
  gChange.bar.SetPartSizes(barRect.width, barRect.width, barRect.width, barRect.width);
  // A page is the number of rows the list shows, the same figure Rearrange uses for the range.
  gChange.bar.SetPageStep(ListRows(gChange.list));
  gChange.change.LoadImages(198, 197);
  gChange.cancel.LoadImages(195, 196);
  // Done after all the controls exist, because ChangeLobbyControlProc recognises a control by the
  // handle stored in gChange.
  gChange.keptProcs = {SubclassWindow(gChange.name, ChangeLobbyControlProc),
                       SubclassWindow(gChange.password, ChangeLobbyControlProc),
                       SubclassWindow(gChange.list, ChangeLobbyControlProc)};
  gChange.barProc = SubclassWindow(gChange.bar.GetHwnd(), ChangeLobbyControlProc);
  gChange.changeProc = SubclassWindow(gChange.change.GetHwnd(), ChangeLobbyControlProc);
  gChange.cancelProc = SubclassWindow(gChange.cancel.GetHwnd(), ChangeLobbyControlProc);

  gChange.font = SkinFont(-12);
  for (HWND w : {gChange.window, gChange.list, gChange.name, gChange.password}) {
    SendMessage(w, WM_SETFONT, reinterpret_cast<WPARAM>(gChange.font), 0);
  }
  ChangeLobbyAccelInstall();
  SkinLoadPicture(gChange.background, 194);
  // The same limits ChangeLobbySubmit cuts to, so what the player can type is sent in full.
  SendMessage(gChange.name, EM_LIMITTEXT, kLobbyNameMax, 0);
  SendMessage(gChange.password, EM_LIMITTEXT, 31, 0);
  SetWindowText(gChange.password, "");
  ShowWindow(gChange.list, SW_SHOW);
  SetFocus(gChange.name);

  // Takes over the socket's messages only now that nothing further can fail: a window that could
  // not be made leaves them with the lobby window. It must come before the request below, whose
  // reply has to arrive here.
  gLobbyCalls.setSocketWindow(gChange.window);
  gChange.count = 0;
  // Starts the walk through the lobbies at index 0; the handling of kLobbyLobbyEntry carries it
  // on.
  LobbyLinkSend(LobbyBuildValue(kLobbyLobbyNext, 0));
  return true;
}
