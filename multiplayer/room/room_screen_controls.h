// The child controls of the program's Create Game and room windows: the
// Create Game window's name and password edits, and the room's chat list
// with its scroll bar and the chat edit. Window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/skin/layout_table.h"
#include "platform/win/win_types.h"

class CreateGameWindow;
class RoomWindow;
class SkinComboBox;
class SkinScrollBar;
struct RoomBoxEntry;

inline constexpr int CREATE_GAME_NAME_EDIT = 6000, CREATE_GAME_PASSWORD_EDIT = 6001, CREATE_GAME_TYPE_BOX = 6002;
inline constexpr int ROOM_SLOT_BOX_FIRST = 2503, ROOM_TRIBE_BOX_FIRST = 2511;
inline constexpr int ROOM_CHAT_LIST = 2535, ROOM_CHAT_EDIT = 2536, ROOM_CHAT_BAR = 2542, ROOM_CHAT_SEND = 2543;
inline constexpr int32_t ROOM_CHAT_MAX = 200;

// The room's boxes drop their lists this far below the layout's box.
inline constexpr int32_t ROOM_DROPPED_LIST_HEIGHT = 150;
// A skinned drop-down list child of `parent` at `r` (its list `listHeight`
// pixels below), in the menu font with its items sized for it, subclassed
// so that it paints its closed box first; false when it cannot be made.
bool RoomComboMake(SkinComboBox& box, plat::HWND parent, const char* caption, int id, int32_t x, int32_t y,
                   int32_t width, int32_t height, int32_t listHeight = ROOM_DROPPED_LIST_HEIGHT);
// WM_DRAWITEM: true when it was the box's (then drawn).
bool RoomComboDrawn(const SkinComboBox& box, plat::LPARAM lParam);
// A skinned bar's own messages: painted from its pictures, moved by the
// mouse while enabled (`moved` then holds what the bar's mouse handling
// said: 1 when its position changed), the rest passed to `next`.
plat::LRESULT RoomBarMessage(SkinScrollBar& skin, plat::WNDPROC next, plat::HWND bar, uint32_t message,
                             plat::WPARAM wParam, plat::LPARAM lParam, int32_t& moved);
// Puts `texts` into the box when it holds others, and selects `selected`.
void RoomComboFill(SkinComboBox& box, const std::vector<std::string>& texts, int32_t selected);

// The Create Game window's controls: the name edit (the window's name,
// selected, with the focus) and the password edit over layout items 1 and
// 2, and the game type box over item 6; false when one cannot be made.
class CreateGameControls {
 public:
  CreateGameControls();
  ~CreateGameControls();
  bool Make(plat::HWND window, const std::vector<LayoutRect>& layout, const CreateGameWindow& w);
  void Destroy();
  // A WM_COMMAND of the window: an edit's change or the game type chosen is
  // taken into `w`; false for the commands of other controls.
  bool Command(plat::WPARAM wParam, plat::LPARAM lParam, CreateGameWindow& w);
  // WM_DRAWITEM: true when it was the type box's.
  bool DrawItem(plat::LPARAM lParam) const;

 private:
  std::unique_ptr<SkinComboBox> type_;
};

// Each slot row's slot box and tribe box: skinned drop-down lists made with
// the room's window and kept as the room's rows say (place, entries,
// selection, enabled or not, shown or not). The host's choices go to the room.
class RoomSlotBoxes {
 public:
  RoomSlotBoxes();
  ~RoomSlotBoxes();
  bool Make(plat::HWND window);
  void Destroy();
  void Sync(const RoomWindow& room);
  // A WM_COMMAND of the window: a box's choice goes to `room`; false for the
  // commands of other controls.
  bool Command(plat::WPARAM wParam, RoomWindow& room);
  // WM_DRAWITEM: true when it was a box's.
  bool DrawItem(plat::LPARAM lParam) const;
  plat::HWND SlotBox(uint32_t slot) const;
  plat::HWND TribeBox(uint32_t slot) const;

 private:
  struct Box;
  std::vector<Box> boxes_;  // the slot boxes, then the tribe boxes
};

// The room's chat: the lines received so far, each a name and a text in
// their colours, shown in an owner-drawn list whose top line follows the
// bar; new lines keep the list at its end while the bar stands there.
class RoomChatControls {
 public:
  RoomChatControls();
  ~RoomChatControls();
  // The list, bar and edit over layout items 1, 2 and 3; false when one
  // cannot be made.
  bool Make(plat::HWND window, const std::vector<LayoutRect>& layout);
  void Destroy();
  // A chat line as the room builds it (kind, name colour and length, name,
  // text colour and length, text); malformed lines are dropped.
  void AddLine(std::span<const uint8_t> line);
  // The chat edit's text, then the edit emptied.
  std::string TakeInput();
  // WM_DRAWITEM of the list: true when it was the list's.
  bool DrawItem(plat::LPARAM lParam);
  // The bar's mouse input: the list's top line follows it.
  plat::LRESULT BarMessage(plat::HWND bar, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

  struct Line {
    uint32_t nameColour = 0, textColour = 0;
    std::string name, text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  int32_t TopLine() const;
  plat::HWND Edit() const { return edit_; }

 private:
  void FollowBar();
  int32_t VisibleLines() const;

  plat::HWND window_ = 0, list_ = 0, edit_ = 0;
  std::unique_ptr<SkinScrollBar> bar_;
  std::vector<Line> lines_;
  int32_t listHeight_ = 0;
};
