#include "multiplayer/room/room_screen_controls.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/room/create_game_rules.h"
#include "multiplayer/room/create_game_window.h"
#include "multiplayer/room/room_messages.h"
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
  if (control != 0 && gGdiFonts[kMenuFont] != nullptr)
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(gGdiFonts[kMenuFont]), 0);
}

HWND MakeEdit(HWND parent, const LayoutRect& r, int id, uint32_t style, int32_t limit) {
  const HWND edit = CreateWindowEx(0, "edit", "", WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | style, r.x, r.y,
                                   r.width, r.height, parent, id, gAppContext.instance, nullptr);
  if (edit != 0) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  SetMenuFont(edit);
  return edit;
}

// --- the room's chat -------------------------------------------------------------

RoomChatControls* gChat = nullptr;
WNDPROC gChatEditProc = nullptr, gChatBarProc = nullptr;

// Enter in the chat edit sends its line, as the room's accelerator does.
LRESULT ChatEditProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    PostMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(ROOM_CHAT_SEND, 0), 0);
    return 0;
  }
  if (message == WM_CHAR && wParam == '\r') return 0;
  return CallWindowProc(gChatEditProc, hwnd, message, wParam, lParam);
}

LRESULT ChatBarProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (gChat != nullptr) return gChat->BarMessage(hwnd, message, wParam, lParam);
  return CallWindowProc(gChatBarProc, hwnd, message, wParam, lParam);
}

}  // namespace

// --- Create Game -------------------------------------------------------------------

bool CreateGameEditsMake(HWND window, const std::vector<LayoutRect>& layout, const CreateGameWindow& w) {
  if (layout.size() < 3) return false;
  const HWND name = MakeEdit(window, layout[1], CREATE_GAME_NAME_EDIT, 0, CREATE_GAME_NAME_MAX);
  // The room's password is a secret: shown as it is typed, never in the clear.
  const HWND password = MakeEdit(window, layout[2], CREATE_GAME_PASSWORD_EDIT, ES_PASSWORD, CREATE_GAME_PASSWORD_MAX);
  if (name == 0 || password == 0) return false;
  SetWindowText(name, w.Name());
  SendMessage(name, EM_SETSEL, 0, -1);
  SetFocus(name);
  return true;
}

bool CreateGameEditsCommand(WPARAM wParam, LPARAM lParam, CreateGameWindow& w) {
  const int id = LOWORD(wParam);
  if (id != CREATE_GAME_NAME_EDIT && id != CREATE_GAME_PASSWORD_EDIT) return false;
  if (HIWORD(wParam) == EN_CHANGE) {
    std::string text = GetWindowText(static_cast<HWND>(lParam));
    if (id == CREATE_GAME_NAME_EDIT)
      w.SetName(std::move(text));
    else
      w.SetPassword(std::move(text));
  }
  return true;
}

// --- the room's chat -----------------------------------------------------------------

RoomChatControls::RoomChatControls() = default;

RoomChatControls::~RoomChatControls() { Destroy(); }

bool RoomChatControls::Make(HWND window, const std::vector<LayoutRect>& layout) {
  Destroy();
  if (layout.size() < 4) return false;
  window_ = window;
  const LayoutRect list = layout[1], bar = layout[2];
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
  gChat = this;
  gChatBarProc = SubclassWindow(barWindow, ChatBarProc);
  gChatEditProc = SubclassWindow(edit_, ChatEditProc);
  SetFocus(edit_);
  return true;
}

void RoomChatControls::Destroy() {
  if (gChat == this) gChat = nullptr;
  if (bar_) bar_->Delete(0);
  bar_.reset();
  for (HWND* w : {&list_, &edit_})
    if (*w != 0) DestroyWindow(std::exchange(*w, HWND{0}));
  lines_.clear();
  window_ = 0;
}

int32_t RoomChatControls::VisibleLines() const {
  if (list_ == 0) return 1;
  const auto height = static_cast<int32_t>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
  return height > 0 ? std::max(1, listHeight_ / height) : 1;
}

int32_t RoomChatControls::TopLine() const {
  return list_ == 0 ? 0 : static_cast<int32_t>(SendMessage(list_, LB_GETTOPINDEX, 0, 0));
}

void RoomChatControls::AddLine(std::span<const uint8_t> line) {
  if (!ChatLineWellFormed(line)) return;
  // kind (4), name colour (3), name length, name, text colour (3), text length, text
  const auto colour = [&](size_t at) {
    return static_cast<uint32_t>(line[at]) | static_cast<uint32_t>(line[at + 1]) << 8 |
           static_cast<uint32_t>(line[at + 2]) << 16;
  };
  const auto text = [&](size_t at, size_t length) {
    const char* s = reinterpret_cast<const char*>(line.data() + at);
    return std::string(s, strnlen(s, length));
  };
  Line l;
  l.nameColour = colour(4);
  const size_t nameLength = line[7];
  l.name = text(8, nameLength);
  const size_t textAt = 8 + nameLength;
  l.textColour = colour(textAt);
  l.text = text(textAt + 4, line[textAt + 3]);
  // New lines keep the list at its end while the bar stands there.
  const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(lines_.size()) - VisibleLines());
  const bool atEnd = !bar_ || bar_->GetPosition() >= last;
  lines_.push_back(std::move(l));
  if (list_ == 0) return;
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

void RoomChatControls::FollowBar() {
  if (list_ != 0 && bar_) SendMessage(list_, LB_SETTOPINDEX, static_cast<WPARAM>(bar_->GetPosition()), 0);
}

bool RoomChatControls::DrawItem(LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item == nullptr || item->CtlID != static_cast<uint32_t>(ROOM_CHAT_LIST)) return false;
  FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (item->itemID >= lines_.size()) return true;
  const Line& l = lines_[item->itemID];
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, l.nameColour);
  TextOutA(item->hDC, item->rcItem.left, item->rcItem.top, l.name.c_str(), static_cast<int32_t>(l.name.size()));
  SIZE nameSize{};
  GetTextExtentPoint32A(item->hDC, l.name.c_str(), static_cast<int32_t>(l.name.size()), &nameSize);
  SetTextColor(item->hDC, l.textColour);
  TextOutA(item->hDC, item->rcItem.left + nameSize.cx, item->rcItem.top, l.text.c_str(),
           static_cast<int32_t>(l.text.size()));
  return true;
}

LRESULT RoomChatControls::BarMessage(HWND bar, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(bar, &ps);
      bar_->Paint(dc);
      EndPaint(bar, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      if (bar_->HandleMouse(bar, message, wParam, lParam) != 0) FollowBar();
      return 0;
    default:
      return CallWindowProc(gChatBarProc, bar, message, wParam, lParam);
  }
}
