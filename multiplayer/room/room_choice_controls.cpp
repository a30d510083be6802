/*
 * Joins a room's data to four window controls in both directions. Sync copies the model's values
 * into the controls and Command hands a user's choice back to the room as an entry index or bar
 * position. The bar's window procedure is replaced, so its messages reach BarMessage through one
 * file-level pointer, and a move returns to the parent window as a WM_COMMAND, the form Command
 * takes. Make builds all four controls or none, so the other methods test a pointer before use.
 */
#include "multiplayer/room/room_choice_controls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "multiplayer/room/room_screen_controls.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

constexpr int32_t kResourcesItem = 7, kScreenItem = 8, kSpeedItem = 9, kType8Item = 10;
constexpr uint32_t kTextFirstResource = 154, kResourceEntries = 4;
constexpr uint16_t kResourcesHost = 149, kResourcesJoiner = 150, kType8Host = 152, kType8Joiner = 153;
constexpr uint16_t kSpeedPictures[6] = {145, 0, 146, 0, 147, 148};
constexpr int32_t kSpeedPageStep = 4;

// A window procedure gets no object, so it finds one here. Only the instance made last receives
// bar messages.
RoomChoiceControls* gChoices = nullptr;
WNDPROC gSpeedBarProc = nullptr;

// With no object set, as while Destroy deletes the bar, messages still reach the bar's former
// procedure.
LRESULT SpeedBarProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gChoices != nullptr) return gChoices->BarMessage(hwnd, message, wParam, lParam);
  return CallWindowProc(gSpeedBarProc, hwnd, message, wParam, lParam);
}

// The result is -1 when no entry is selected.
int32_t Selected(HWND box) { return static_cast<int32_t>(SendMessage(box, CB_GETCURSEL, 0, 0)); }

}  // namespace

RoomChoiceControls::RoomChoiceControls() = default;

RoomChoiceControls::~RoomChoiceControls() { Destroy(); }

// Starting with Destroy lets Make run again on an object already in use.
bool RoomChoiceControls::Make(HWND window, const std::vector<LayoutRect>& layout) {
  Destroy();
  // Item 10 is the highest index read below, so at least 11 rectangles are needed.
  if (layout.size() <= static_cast<size_t>(kType8Item)) return false;
  resources_ = std::make_unique<SkinComboBox>();
  screen_ = std::make_unique<SkinComboBox>();
  type8_ = std::make_unique<SkinComboBox>();
  speed_ = std::make_unique<SkinScrollBar>();
  const auto combo = [&](SkinComboBox& box, const char* caption, int id, int32_t item) {
    const LayoutRect& r = layout[static_cast<size_t>(item)];
    return RoomComboMake(box, window, caption, id, r.x, r.y, r.width, r.height);
  };
  // Made in the room's order: start resource, screen size, speed bar, value box.
  const LayoutRect& s = layout[kSpeedItem];
  // The chain stops at the first failure, and Destroy then clears whatever was already made.
  bool made = combo(*resources_, "Start resource", ROOM_START_RESOURCE_BOX, kResourcesItem) &&
              combo(*screen_, "Screen size", ROOM_SCREEN_SIZE_BOX, kScreenItem) &&
              speed_->Create(window, "", ROOM_SPEED_BAR, 1, s.x, s.y, s.width, s.height) != 0 &&
              combo(*type8_, "Start resource", ROOM_TYPE8_BOX, kType8Item);
  if (!made) {
    Destroy();
    return false;
  }
  // Sync leaves this box out of its enabling loop, so it stays disabled for the host too.
  EnableWindow(screen_->GetHwnd(), false);
  std::vector<std::string> resources, values;
  for (uint32_t i = 0; i < kResourceEntries; ++i) resources.emplace_back(MenuText(kTextFirstResource + i));
  // Entry 0 reads " 30", entry 1 " 60" and entry 9 "300". The room deals in the entry index, not
  // in the number shown.
  for (uint32_t i = 1; i <= ROOM_TYPE8_ENTRIES; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%3u", 30 * i);
    values.emplace_back(text);
  }
  RoomComboFill(*resources_, resources, -1);
  RoomComboFill(*type8_, values, -1);
  // Hidden until Sync finds game type 8.
  ShowWindow(type8_->GetHwnd(), SW_HIDE);
  const uint16_t* p = kSpeedPictures;
  speed_->LoadImages(p[0], p[1], p[2], p[3], p[4], p[5]);
  speed_->SetPartSizes(s.height, s.height, s.height, s.height);
  speed_->SetRange(0, static_cast<int32_t>(ROOM_SPEED_MAX), false);
  speed_->SetPageStep(kSpeedPageStep);
  speed_->SetVisible(1);
  // Set only after everything was made, so a failed Make never leaves the pointer on a half-built
  // object.
  gChoices = this;
  gSpeedBarProc = SubclassWindow(speed_->GetHwnd(), SpeedBarProc);
  return true;
}

void RoomChoiceControls::Destroy() {
  // Must come before the bar is deleted, or its last messages would enter an object being taken
  // apart. Another instance's pointer is left alone.
  if (gChoices == this) gChoices = nullptr;
  if (speed_) speed_->Delete(0);
  speed_.reset();
  for (auto* box : {&resources_, &screen_, &type8_}) {
    if (*box) (*box)->Destroy();
    box->reset();
  }
  // Makes the next Sync load pictures and set the enabled state on newly made controls.
  host_ = -1;
}

// Touches a control only where it differs from the model, so repeated calls cause no needless
// repainting.
void RoomChoiceControls::Sync(const RoomWindow& room) {
  if (!speed_) return;
  const RoomModel& m = room.Model();
  const bool host = m.Host();
  // The initial -1 equals neither 0 nor 1, so the first call always enters here.
  if (host_ != static_cast<int>(host)) {
    host_ = host;
    resources_->LoadImages(host ? kResourcesHost : kResourcesJoiner, 0);
    type8_->LoadImages(host ? kType8Host : kType8Joiner, 0);
    for (HWND w : {resources_->GetHwnd(), type8_->GetHwnd(), speed_->GetHwnd()}) {
      EnableWindow(w, host);
      InvalidateRect(w, nullptr, false);
    }
  }
  const auto select = [](SkinComboBox& box, uint32_t entry, uint32_t entries) {
    const HWND w = box.GetHwnd();
    // A list the host has dropped stays as it is until it closes.
    if (SendMessage(w, CB_GETDROPPEDSTATE, 0, 0) != 0) return;
    // An entry outside the list clears the selection: of 4 entries, 3 stays 3 but 4 becomes -1.
    const int32_t wanted = entry < entries ? static_cast<int32_t>(entry) : -1;
    if (Selected(w) != wanted) {
      // Widening through intptr_t keeps -1 as all one bits where WPARAM has 64 bits.
      SendMessage(w, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(wanted)), 0);
      InvalidateRect(w, nullptr, false);
    }
  };
  select(*resources_, m.info.startResources, kResourceEntries);
  select(*type8_, m.info.relayChoice, ROOM_TYPE8_ENTRIES);
  const bool type8 = m.map.gameType == 8;
  if ((IsWindowVisible(type8_->GetHwnd()) != 0) != type8) ShowWindow(type8_->GetHwnd(), type8 ? SW_SHOW : SW_HIDE);
  // A value above the bar's range shows at its end: 20 becomes 15.
  const auto position = static_cast<int32_t>(std::min<uint32_t>(uint32_t{m.info.speedBar}, ROOM_SPEED_MAX));
  // Setting the position during a drag would pull the bar from under the user's mouse.
  if (!speed_->dragging() && speed_->GetPosition() != position) speed_->SetPosition(position, true);
}

// True means the command belonged to one of these controls, even if nothing was done with it.
bool RoomChoiceControls::Command(WPARAM wParam, RoomWindow& room) {
  const int id = LOWORD(wParam);
  if (id != ROOM_START_RESOURCE_BOX && id != ROOM_SCREEN_SIZE_BOX && id != ROOM_SPEED_BAR && id != ROOM_TYPE8_BOX)
    return false;
  if (!speed_) return true;
  if (id == ROOM_SPEED_BAR) {
    // The command carries no position, so it is read from the bar.
    room.SpeedMoved(static_cast<uint32_t>(speed_->GetPosition()));
    return true;
  }
  if (HIWORD(wParam) != CBN_SELCHANGE || id == ROOM_SCREEN_SIZE_BOX) return true;
  const int32_t chosen = Selected(Box(id));
  // Cast to unsigned, -1 would reach the room as a huge index.
  if (chosen < 0) return true;
  if (id == ROOM_START_RESOURCE_BOX)
    room.StartResourceChosen(static_cast<uint32_t>(chosen));
  else
    room.RelayValueChosen(static_cast<uint32_t>(chosen));
  return true;
}

bool RoomChoiceControls::DrawItem(LPARAM lParam) const {
  for (const auto* box : {&resources_, &screen_, &type8_})
    if (*box && RoomComboDrawn(**box, lParam)) return true;
  return false;
}

// Gives 0 for an id that is no box, the bar's included, and for a box not made.
HWND RoomChoiceControls::Box(int id) const {
  const std::unique_ptr<SkinComboBox>* box = id == ROOM_START_RESOURCE_BOX ? &resources_
                                             : id == ROOM_SCREEN_SIZE_BOX  ? &screen_
                                             : id == ROOM_TYPE8_BOX        ? &type8_
                                                                           : nullptr;
  return box != nullptr && *box ? (*box)->GetHwnd() : 0;
}

HWND RoomChoiceControls::Bar() const { return speed_ ? speed_->GetHwnd() : 0; }

LRESULT RoomChoiceControls::BarMessage(HWND bar, uint32_t message, WPARAM wParam, LPARAM lParam) {
  int32_t moved = 0;
  // Runs before the parent is told, because Command reads the bar's position while that
  // SendMessage is still in progress.
  const LRESULT result = RoomBarMessage(*speed_, gSpeedBarProc, bar, message, wParam, lParam, moved);
  // A moved bar tells the window, whose room sends the position on.
  if (moved == 1)
    SendMessage(GetParent(bar), WM_COMMAND, MAKEWPARAM(ROOM_SPEED_BAR, 0), static_cast<LPARAM>(bar));
  return result;
}
