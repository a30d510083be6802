// The room's boxes and bar of the host's choices: the start-resource box,
// the screen-size box (always disabled and empty), the game-speed bar and,
// in game type 8, the value box. The host changes them and its choice goes
// to the room (which tells the others); joiners see them disabled, showing
// what the host last sent. Window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "multiplayer/skin/layout_table.h"
#include "platform/win/win_types.h"

class RoomWindow;
class SkinComboBox;
class SkinScrollBar;

inline constexpr int ROOM_START_RESOURCE_BOX = 2537, ROOM_SCREEN_SIZE_BOX = 2539, ROOM_SPEED_BAR = 2540,
                     ROOM_TYPE8_BOX = 2500;
inline constexpr uint32_t ROOM_SPEED_MAX = 15, ROOM_TYPE8_ENTRIES = 10;

class RoomChoiceControls {
 public:
  RoomChoiceControls();
  ~RoomChoiceControls();
  // The boxes and the bar over layout items 7 to 10; false when one cannot
  // be made.
  bool Make(plat::HWND window, const std::vector<LayoutRect>& layout);
  void Destroy();
  // Entries, selections, pictures and enabled state from the room.
  void Sync(const RoomWindow& room);
  // A WM_COMMAND of the window (the bar sends one when it moved): the
  // host's choice goes to `room`; false for other controls' commands.
  bool Command(plat::WPARAM wParam, RoomWindow& room);
  // WM_DRAWITEM: true when it was a box's.
  bool DrawItem(plat::LPARAM lParam) const;
  plat::HWND Box(int id) const;
  plat::HWND Bar() const;
  // The bar's own messages: painted from its pictures, moved by the mouse.
  plat::LRESULT BarMessage(plat::HWND bar, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

 private:
  std::unique_ptr<SkinComboBox> resources_, screen_, type8_;
  std::unique_ptr<SkinScrollBar> speed_;
  int host_ = -1;  // unknown until the first sync
};
