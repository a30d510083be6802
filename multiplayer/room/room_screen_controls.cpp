/*
 * Builds and runs the Win32 child controls of two windows: edits, skinned drop-down lists, and a
 * chat made of an owner-drawn list, a skinned bar and an edit. Make creates a group after dropping
 * its former one, Command carries the user's choices to the window object, and Sync brings the
 * slot and tribe boxes in line with the room's rows. The boxes, the bar and the chat edit are
 * subclassed. gCombos finds a box's former procedure and skin by window, while gChat and two saved
 * procedures serve one chat at a time.
 */
#include "multiplayer/room/room_screen_controls.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "multiplayer/room/create_game_rules.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/room_slot_rules.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/room/room_window_geometry.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/gdi_text.h"

using namespace plat;

namespace {

constexpr uint16_t kChatBarPictures[6] = {141, 141, 142, 142, 143, 144};
constexpr int kMenuFont = 1;  // height -12

// The menu windows' controls write in the menu font, the GDI font of
// height -12 (none before the fonts are made: the control's own then).
void SetMenuFont(HWND control) {
  // A control of 0 is let through quietly, so MakeEdit can pass on a failed creation and leave the
  // test to its caller.
  if (control != 0 && gGdiFonts[kMenuFont] != nullptr)
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(gGdiFonts[kMenuFont]), 0);
}

// Returns 0 when the edit cannot be made; the callers test for it after making their controls.
HWND MakeEdit(HWND parent, const LayoutRect& r, int id, uint32_t style, int32_t limit) {
  const HWND edit = CreateWindowEx(0, "edit", "", WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | style, r.x, r.y,
                                   r.width, r.height, parent, id, gAppContext.instance, nullptr);
  // EM_LIMITTEXT bounds what the user types or pastes, not text the program sets itself.
  if (edit != 0) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  SetMenuFont(edit);
  return edit;
}

// --- the room's chat -------------------------------------------------------------

RoomChatControls* gChat = nullptr;
// Filled by RoomChatControls::Make when it subclasses the edit and the bar. There is one of each,
// so two chats with live controls would share them.
WNDPROC gChatEditProc = nullptr, gChatBarProc = nullptr;

// Enter in the chat edit sends its line, as the room's accelerator does.
LRESULT ChatEditProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    // Posted rather than sent, so the key message is finished before the parent handles the
    // command, which empties no edit under the running procedure.
    PostMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(ROOM_CHAT_SEND, 0), 0);
    return 0;
  }
  // TranslateMessage also turns Enter into a character, and a single-line edit beeps at it;
  // swallowing it here keeps the edit quiet.
  if (message == WM_CHAR && wParam == '\r') return 0;
  return CallWindowProc(gChatEditProc, hwnd, message, wParam, lParam);
}

// Destroy clears gChat before it takes the bar down, so the bar's last messages go to its former
// procedure and not to a chat that is being emptied.
LRESULT ChatBarProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gChat != nullptr) return gChat->BarMessage(hwnd, message, wParam, lParam);
  return CallWindowProc(gChatBarProc, hwnd, message, wParam, lParam);
}

}  // namespace

// --- skinned drop-down lists ---------------------------------------------------------

namespace {

// CBS_HASSTRINGS makes the owner-drawn box keep its own copy of each text. ComboTexts depends on
// it, since CB_GETLBTEXT would otherwise give back item data.
constexpr uint32_t kComboStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr uint16_t kTypeBoxPicture = 102, kSlotBoxOn = 131, kSlotBoxOff = 132, kTribeBoxOn = 133, kTribeBoxOff = 134;
// Game type i takes its text from entry 109 + i, so the nine types use 109 to 117.
constexpr uint32_t kTextFirstGameType = 109;

// The class procedure under each box, and the box's skin.
std::map<HWND, std::pair<WNDPROC, SkinComboBox*>> gCombos;

// A box paints its closed picture first, then its class draws the choice.
LRESULT ComboProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  const auto it = gCombos.find(hwnd);
  // A box that has left the map has no saved procedure to call, so it falls back to the default
  // handling.
  if (it == gCombos.end()) return DefWindowProc(hwnd, message, wParam, lParam);
  // The pair is copied out of the map here, so proc is still valid for the last call after the
  // entry has been erased.
  const auto [proc, skin] = it->second;
  if (message == WM_PAINT) skin->Paint();
  // WM_NCDESTROY is the last message a window gets. Dropping the entry now keeps a later window
  // with the same handle value from finding a stale skin.
  if (message == WM_NCDESTROY) gCombos.erase(it);
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

// Reads the box's items back in order for RoomComboFill to compare. It stops at the first item
// that cannot be read, so the result may be shorter than the box's count.
std::vector<std::string> ComboTexts(HWND box) {
  std::vector<std::string> texts;
  const auto count = static_cast<int32_t>(SendMessage(box, CB_GETCOUNT, 0, 0));
  for (int32_t i = 0; i < count; ++i) {
    char text[256];
    TextBuffer buffer{text, sizeof text};
    if (SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buffer)) == CB_ERR) break;
    texts.emplace_back(text);
  }
  return texts;
}

}  // namespace

// Matches by window handle, so a caller with several boxes can offer the same item to each until
// one takes it. A null item or a box without a window is declined.
bool RoomComboDrawn(const SkinComboBox& box, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr || box.GetHwnd() == 0 || item->hwndItem != box.GetHwnd()) return false;
  box.DrawItem(item);
  return true;
}

// The map keeps the address of `box`, so the SkinComboBox must stay where it is until its window
// has been destroyed.
bool RoomComboMake(SkinComboBox& box, HWND parent, const char* caption, int id, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t listHeight) {
  // The height given to a drop-down list at creation covers the closed box and its dropped list
  // together, hence the sum.
  const HWND window = box.Create(parent, caption, id, kComboStyle, x, y, width, height + listHeight);
  if (window == 0) return false;
  box.SetFrameColours(0xABB2B0, 0);
  SetMenuFont(window);
  // The font has to be set before this step, because the items are sized for it.
  box.FitItems();
  // From here on messages pass through ComboProc, which needs this entry to reach the class's own
  // procedure.
  gCombos[window] = {SubclassWindow(window, ComboProc), &box};
  return true;
}

// Touches the box only where it differs, so it can be called again and again without flicker. The
// selection is handled after the texts because resetting the content also clears the selection.
void RoomComboFill(SkinComboBox& box, const std::vector<std::string>& texts, int32_t selected) {
  const HWND window = box.GetHwnd();
  if (window == 0) return;
  // The comparison covers count, order and wording; one difference refills the whole list.
  if (ComboTexts(window) != texts) {
    SendMessage(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& t : texts) SendMessage(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  }
  if (static_cast<int32_t>(SendMessage(window, CB_GETCURSEL, 0, 0)) != selected) {
    // Widening through intptr_t keeps -1 as -1, which clears the selection. CB_SETCURSEL raises no
    // CBN_SELCHANGE, so a choice set here does not come back through Command.
    SendMessage(window, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(selected)), 0);
    InvalidateRect(window, nullptr, false);
  }
}

// --- Create Game -------------------------------------------------------------------

CreateGameControls::CreateGameControls() = default;

CreateGameControls::~CreateGameControls() { Destroy(); }

// Makes the two edits first, then the type box, whose list height is nine items plus 2 pixels:
// with items of 16 pixels that is 9 * 16 + 2 = 146. The name is filled in and focused last, once
// all three controls exist.
bool CreateGameControls::Make(HWND window, const std::vector<LayoutRect>& layout, const CreateGameWindow& w) {
  Destroy();
  // Item 6 is the highest one used, so the layout needs at least seven entries.
  if (layout.size() < 7) return false;
  const HWND name = MakeEdit(window, layout[1], CREATE_GAME_NAME_EDIT, 0, CREATE_GAME_NAME_MAX);
  // The room's password is a secret: shown as it is typed, never in the clear.
  const HWND password = MakeEdit(window, layout[2], CREATE_GAME_PASSWORD_EDIT, ES_PASSWORD, CREATE_GAME_PASSWORD_MAX);
  type_ = std::make_unique<SkinComboBox>();
  const LayoutRect& t = layout[6];
  // The game types' list drops whole: room for all of its items.
  const int32_t list = ROOM_GAME_TYPES * SkinComboBox::ItemHeight(gGdiFonts[kMenuFont]) + 2;
  if (name == 0 || password == 0 ||
      !RoomComboMake(*type_, window, "Game Type", CREATE_GAME_TYPE_BOX, t.x, t.y, t.width, t.height, list))
    return false;
  type_->LoadImages(kTypeBoxPicture, 0);
  std::vector<std::string> types;
  // Texts are added in type order, so an item's index is the game type number. The selection below
  // and Command both rely on that.
  for (uint32_t i = 0; i < ROOM_GAME_TYPES; ++i) types.emplace_back(MenuText(kTextFirstGameType + i));
  RoomComboFill(*type_, types, static_cast<int32_t>(w.GameType()));
  SetWindowText(name, w.Name());
  // Selecting from 0 to -1 marks the whole name, so the first key typed replaces it.
  SendMessage(name, EM_SETSEL, 0, -1);
  SetFocus(name);
  return true;
}

// Only the type box is owned here. The edits are children of the window and go when it is
// destroyed.
void CreateGameControls::Destroy() {
  if (type_) type_->Destroy();
  type_.reset();
}

// True means the command came from one of these controls, even when its notification is one that
// changes nothing.
bool CreateGameControls::Command(WPARAM wParam, LPARAM lParam, CreateGameWindow& w) {
  const int id = LOWORD(wParam);
  if (id == CREATE_GAME_TYPE_BOX) {
    if (HIWORD(wParam) == CBN_SELCHANGE && type_) {
      const auto chosen = static_cast<int32_t>(SendMessage(type_->GetHwnd(), CB_GETCURSEL, 0, 0));
      // CB_GETCURSEL gives -1 when nothing is selected; it must be dropped before the cast, which
      // would turn it into a huge type number.
      if (chosen >= 0) w.GameTypeChosen(static_cast<uint32_t>(chosen));
    }
    return true;
  }
  if (id != CREATE_GAME_NAME_EDIT && id != CREATE_GAME_PASSWORD_EDIT) return false;
  if (HIWORD(wParam) == EN_CHANGE) {
    // For a control's notification lParam is the control's window, so both edits share this read
    // and the id decides where the text goes.
    std::string text = GetWindowText(static_cast<HWND>(lParam));
    if (id == CREATE_GAME_NAME_EDIT)
      w.SetName(std::move(text));
    else
      w.SetPassword(std::move(text));
  }
  return true;
}

bool CreateGameControls::DrawItem(LPARAM lParam) const { return type_ && RoomComboDrawn(*type_, lParam); }

// --- the room's slot rows ------------------------------------------------------------

struct RoomSlotBoxes::Box {
  // Held by pointer because gCombos stores the skin's address: a Box may move inside the vector,
  // the SkinComboBox may not.
  std::unique_ptr<SkinComboBox> skin = std::make_unique<SkinComboBox>();
  // Differs from a real row position, so the first sync moves the box into place.
  int32_t y = -1;
  int enabled = -1;  // unknown until the first sync
};

RoomSlotBoxes::RoomSlotBoxes() = default;

RoomSlotBoxes::~RoomSlotBoxes() { Destroy(); }

// Slot s has its slot box at index s and its tribe box at 8 + s. Slot 3 uses boxes 3 and 11, with
// ids 2506 and 2514. All rows are made at the same spot, and Sync moves them apart.
bool RoomSlotBoxes::Make(HWND window) {
  Destroy();
  boxes_.resize(2 * ROOM_SLOT_COUNT);
  const RoomWindowGeometry& g = gRoomWindowGeometry;
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    const bool made =
        RoomComboMake(*boxes_[s].skin, window, "Player", ROOM_SLOT_BOX_FIRST + static_cast<int>(s), g.slotRow.x,
                      g.slotRow.y, g.slotRow.width, g.slotRow.height) &&
        RoomComboMake(*boxes_[ROOM_SLOT_COUNT + s].skin, window, "Tribe", ROOM_TRIBE_BOX_FIRST + static_cast<int>(s),
                      g.tribeBox.x, g.tribeBox.y, g.tribeBox.width, g.tribeBox.height);
    // One failure discards the whole set, so boxes_ holds either none or all sixteen; the other
    // methods test the size for that.
    if (!made) {
      Destroy();
      return false;
    }
    // Hidden at first, since Sync is what knows which rows exist and where they stand.
    for (Box* b : {&boxes_[s], &boxes_[ROOM_SLOT_COUNT + s]}) ShowWindow(b->skin->GetHwnd(), SW_HIDE);
  }
  return true;
}

// An empty vector is the mark of boxes not made: Sync then does nothing and SlotBox and TribeBox
// return 0.
void RoomSlotBoxes::Destroy() { boxes_.clear(); }

// Brings the boxes to the state of the room's rows and does nothing before Make has succeeded. It
// can be called after every change in the room.
void RoomSlotBoxes::Sync(const RoomWindow& room) {
  if (boxes_.size() != 2 * ROOM_SLOT_COUNT) return;
  const RoomWindowGeometry& g = gRoomWindowGeometry;
  // Position and enabled state are compared with the values last applied, texts and visibility
  // with the window itself, so an unchanged row costs no repaint. When a dropped list makes it
  // return early, nothing is recorded, and the first sync after the list closes catches up.
  const auto sync = [](Box& b, const RoomRect& r, int32_t y, bool shown, bool enabled,
                       const std::vector<RoomBoxEntry>& entries, int32_t selected, uint16_t on, uint16_t off) {
    const HWND window = b.skin->GetHwnd();
    // A list the player has dropped stays as it is until it closes.
    if (window == 0 || SendMessage(window, CB_GETDROPPEDSTATE, 0, 0) != 0) return;
    if (b.y != y) {
      b.y = y;
      // The flags make the window keep its size and stacking order, so the zeros passed for them
      // are ignored.
      SetWindowPos(window, 0, r.x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The starting value -1 equals neither 0 nor 1, so the first sync always loads a picture.
    if (b.enabled != static_cast<int>(enabled)) {
      b.enabled = enabled;
      b.skin->LoadImages(enabled ? on : off, 0);
      EnableWindow(window, enabled);
      InvalidateRect(window, nullptr, false);
    }
    std::vector<std::string> texts;
    for (const RoomBoxEntry& e : entries) texts.push_back(e.text);
    RoomComboFill(*b.skin, texts, selected);
    // Done last, so a box appears with its place, picture and entries already right.
    if ((IsWindowVisible(window) != 0) != shown) ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
  };
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    const RoomSlotRow& row = room.Row(s);
    sync(boxes_[s], g.slotRow, row.y, row.exists, row.slotEnabled, row.slotEntries, row.slotSelected, kSlotBoxOn,
         kSlotBoxOff);
    // The tribe box stands at its slot row's height and needs both the row and the row's own flag
    // to be shown.
    sync(boxes_[ROOM_SLOT_COUNT + s], g.tribeBox, row.y, row.exists && row.tribeShown, row.tribeEnabled,
         row.tribeEntries, row.tribeSelected, kTribeBoxOn, kTribeBoxOff);
  }
}

bool RoomSlotBoxes::Command(WPARAM wParam, RoomWindow& room) {
  const int id = LOWORD(wParam);
  const bool slotBox = id >= ROOM_SLOT_BOX_FIRST && id < ROOM_SLOT_BOX_FIRST + static_cast<int>(ROOM_SLOT_COUNT);
  const bool tribeBox = id >= ROOM_TRIBE_BOX_FIRST && id < ROOM_TRIBE_BOX_FIRST + static_cast<int>(ROOM_SLOT_COUNT);
  if (!slotBox && !tribeBox) return false;
  // Other notifications of these boxes are claimed but change nothing.
  if (HIWORD(wParam) != CBN_SELCHANGE || boxes_.size() != 2 * ROOM_SLOT_COUNT) return true;
  // Turns the id back into a slot: 2514 - 2511 = 3 for a tribe box.
  const auto slot = static_cast<uint32_t>(id - (slotBox ? ROOM_SLOT_BOX_FIRST : ROOM_TRIBE_BOX_FIRST));
  const HWND window = boxes_[slotBox ? slot : ROOM_SLOT_COUNT + slot].skin->GetHwnd();
  // With no selection this is -1, which is handed to the room as it is.
  const auto chosen = static_cast<int32_t>(SendMessage(window, CB_GETCURSEL, 0, 0));
  if (slotBox)
    room.SlotBoxChosen(slot, chosen);
  else
    room.TribeBoxChosen(slot, chosen);
  return true;
}

bool RoomSlotBoxes::DrawItem(LPARAM lParam) const {
  for (const Box& b : boxes_)
    if (RoomComboDrawn(*b.skin, lParam)) return true;
  return false;
}

// Gives 0 for a slot of 8 or more and while the boxes are not made.
HWND RoomSlotBoxes::SlotBox(uint32_t slot) const {
  return slot < ROOM_SLOT_COUNT && boxes_.size() == 2 * ROOM_SLOT_COUNT ? boxes_[slot].skin->GetHwnd() : 0;
}

HWND RoomSlotBoxes::TribeBox(uint32_t slot) const {
  return slot < ROOM_SLOT_COUNT && boxes_.size() == 2 * ROOM_SLOT_COUNT ? boxes_[ROOM_SLOT_COUNT + slot].skin->GetHwnd()
                                                                         : 0;
}

// --- the room's chat -----------------------------------------------------------------

RoomChatControls::RoomChatControls() = default;

RoomChatControls::~RoomChatControls() { Destroy(); }

// Creates the three controls, sets the bar up for an empty chat, and subclasses last. A failure on
// the way goes through Destroy, so no half-made chat remains.
bool RoomChatControls::Make(HWND window, const std::vector<LayoutRect>& layout) {
  Destroy();
  if (layout.size() < 4) return false;
  window_ = window;
  const LayoutRect list = layout[1], bar = layout[2];
  // Without LBS_HASSTRINGS the list keeps no texts, only items to be drawn; the words and colours
  // live in lines_. LBS_NOINTEGRALHEIGHT keeps the height exactly as asked, which VisibleLines
  // counts on.
  list_ = CreateWindowEx(0, "listbox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, list.x,
                         list.y, list.width, list.height, window, ROOM_CHAT_LIST, gAppContext.instance, nullptr);
  listHeight_ = list.height;
  SetMenuFont(list_);
  bar_ = std::make_unique<SkinScrollBar>();
  const HWND barWindow = bar_->Create(window, "", ROOM_CHAT_BAR, 0, bar.x, bar.y, bar.width, bar.height);
  edit_ = MakeEdit(window, layout[3], ROOM_CHAT_EDIT, 0, ROOM_CHAT_MAX);
  if (list_ == 0 || barWindow == 0 || edit_ == 0) {
    Destroy();
    return false;
  }
  const uint16_t* p = kChatBarPictures;
  bar_->LoadImages(p[0], p[1], p[2], p[3], p[4], p[5]);
  bar_->SetPartSizes(bar.width, bar.width, bar.width, bar.width);
  bar_->SetRange(0, 0, false);
  bar_->SetPageStep(std::max(1, VisibleLines()));
  bar_->SetVisible(1);
  // Set only once all controls exist, because BarMessage uses the bar without testing it.
  gChat = this;
  gChatBarProc = SubclassWindow(barWindow, ChatBarProc);
  gChatEditProc = SubclassWindow(edit_, ChatEditProc);
  SetFocus(edit_);
  return true;
}

void RoomChatControls::Destroy() {
  // Comes first, so messages sent while the bar is destroyed no longer reach this object.
  if (gChat == this) gChat = nullptr;
  if (bar_) bar_->Delete(0);
  bar_.reset();
  // Each handle is set to 0 before its window is destroyed, so anything called during the
  // destruction finds no list or edit.
  for (HWND* w : {&list_, &edit_})
    if (*w != 0) DestroyWindow(std::exchange(*w, HWND{0}));
  lines_.clear();
  window_ = 0;
}

// Counts whole rows only: a list 100 pixels high with rows of 16 shows 100 / 16 = 6. The result is
// at least 1, also without a list.
int32_t RoomChatControls::VisibleLines() const {
  if (list_ == 0) return 1;
  const auto height = static_cast<int32_t>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
  return height > 0 ? std::max(1, listHeight_ / height) : 1;
}

int32_t RoomChatControls::TopLine() const {
  return list_ == 0 ? 0 : static_cast<int32_t>(SendMessage(list_, LB_GETTOPINDEX, 0, 0));
}

// The well-formed test comes first because the readers below index into the line without checking
// its length.
void RoomChatControls::AddLine(std::span<const uint8_t> line) {
  if (!ChatLineWellFormed(line)) return;
  // kind (4), name colour (3), name length, name, text colour (3), text length, text
  const auto colour = [&](size_t at) {
    // The first byte is the lowest, as in a COLORREF: 20, 200, 20 becomes 0x0014C814.
    return static_cast<uint32_t>(line[at]) | static_cast<uint32_t>(line[at + 1]) << 8 |
           static_cast<uint32_t>(line[at + 2]) << 16;
  };
  const auto text = [&](size_t at, size_t length) {
    const char* s = reinterpret_cast<const char*>(line.data() + at);
    // The text ends at its first zero byte, if there is one, while the offsets of later parts
    // still follow the stated length.
    return std::string(s, strnlen(s, length));
  };
  Line l;
  l.nameColour = colour(4);
  const size_t nameLength = line[7];
  l.name = text(8, nameLength);
  // With a name of 5 bytes the name fills 8 to 12, the text colour starts at 13, the text length
  // is at 16 and the text at 17.
  const size_t textAt = 8 + nameLength;
  l.textColour = colour(textAt);
  l.text = text(textAt + 4, line[textAt + 3]);
  // New lines keep the list at its end while the bar stands there.
  const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(lines_.size()) - VisibleLines());
  // Must be judged before the line is added. With 10 lines and 6 visible the end is 4; a bar at 4
  // then moves to 5 with the eleventh line, while a bar at 2 stays put.
  const bool atEnd = !bar_ || bar_->GetPosition() >= last;
  lines_.push_back(std::move(l));
  if (list_ == 0) return;
  // The empty text is only a placeholder. One item is added for each line, so an item's number is
  // its index in lines_.
  SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  const int32_t range = std::max<int32_t>(0, static_cast<int32_t>(lines_.size()) - VisibleLines());
  bar_->SetRange(0, range, true);
  if (atEnd) bar_->SetPosition(range, true);
  FollowBar();
}

std::string RoomChatControls::TakeInput() {
  if (edit_ == 0) return {};
  std::string text = GetWindowText(edit_);
  SetWindowText(edit_, "");
  return text;
}

// The bar's position is the index of the top line, so it is passed to the list unchanged.
void RoomChatControls::FollowBar() {
  if (list_ != 0 && bar_) SendMessage(list_, LB_SETTOPINDEX, static_cast<WPARAM>(bar_->GetPosition()), 0);
}

bool RoomChatControls::DrawItem(LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr || item->CtlID != static_cast<uint32_t>(ROOM_CHAT_LIST)) return false;
  // The background is filled before the index test, so an item with no line behind it still comes
  // out black.
  FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // An empty list can ask for item -1, which is the largest unsigned value and ends here too.
  if (item->itemID >= lines_.size()) return true;
  const Line& l = lines_[item->itemID];
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, l.nameColour);
  TextOutA(item->hDC, item->rcItem.left, item->rcItem.top, l.name.c_str(), static_cast<int32_t>(l.name.size()));
  // The text starts where the name ends, so the name is measured in the same device context and
  // font it was drawn with.
  SIZE nameSize{};
  GetTextExtentPoint32A(item->hDC, l.name.c_str(), static_cast<int32_t>(l.name.size()), &nameSize);
  SetTextColor(item->hDC, l.textColour);
  TextOutA(item->hDC, item->rcItem.left + nameSize.cx, item->rcItem.top, l.text.c_str(),
           static_cast<int32_t>(l.text.size()));
  return true;
}

// `moved` is cleared at the start, so it is nonzero only when this very message moved the bar.
// Paint and the four mouse messages never reach `next`.
LRESULT RoomBarMessage(SkinScrollBar& skin, WNDPROC next, HWND bar, uint32_t message, WPARAM wParam, LPARAM lParam,
                       int32_t& moved) {
  moved = 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the window's update region; without it WM_PAINT would keep coming.
      const HDC dc = BeginPaint(bar, &ps);
      skin.Paint(dc);
      EndPaint(bar, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      // A disabled bar still swallows the mouse message, it just does not react.
      if (IsWindowEnabled(bar)) moved = skin.HandleMouse(bar, message, wParam, lParam);
      return 0;
    default:
      return CallWindowProc(next, bar, message, wParam, lParam);
  }
}

LRESULT RoomChatControls::BarMessage(HWND bar, uint32_t message, WPARAM wParam, LPARAM lParam) {
  int32_t moved = 0;
  const LRESULT result = RoomBarMessage(*bar_, gChatBarProc, bar, message, wParam, lParam, moved);
  if (moved != 0) FollowBar();
  return result;
}
