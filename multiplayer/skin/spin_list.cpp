/*
 * Shows one string of a short list on a black owner-drawn button and lets the user change it with
 * two child buttons, the up and down keys, or by typing the start of a string. The child buttons
 * report to the host window, so WindowProc handles their drawing and clicks beside the host's own
 * messages. Step and Type set the index and paint at once through Show. Create empties the list,
 * so strings are added after it.
 */
#include "multiplayer/skin/spin_list.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

using namespace plat;

SpinList::~SpinList() {
  up_.Destroy();
  down_.Destroy();
  if (host_ != 0) {
    const HWND host = host_;
    host_ = 0;
    if (IsWindow(host)) DestroyWindow(host);
  }
}

HWND SpinList::Create(HWND parent, const char* caption, int baseId, int32_t x, int32_t y, int32_t width,
                      int32_t height, int32_t buttonWidth) {
  minimum_ = count_ = index_ = 0;
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  baseId_ = baseId;
  buttonWidth_ = buttonWidth;
  const uintptr_t instance = static_cast<uintptr_t>(GetWindowLongPtr(parent, GWLP_HINSTANCE));
  host_ = CreateWindowEx(0, "button", caption ? caption : "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, width,
                         height, parent, baseId, instance, nullptr);
  if (host_ == 0) return 0;
  // The buttons are children of the host, so their WM_DRAWITEM and WM_COMMAND arrive in
  // WindowProc; they use the two ids after baseId. In a host 120 by 24 with buttons 16 wide, both
  // start at x 104, one from 0 to 12 and the other from 12 to 24.
  up_.Create(host_, "Up", baseId + 1, width - buttonWidth, 0, buttonWidth, height / 2);
  down_.Create(host_, "Down", baseId + 2, width - buttonWidth, height / 2, buttonWidth, height / 2);
  parent_ = parent;
  // Read before the owner can put its own procedure on the host, so that messages passed on from
  // WindowProc do not lead back into it.
  classProc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtr(host_, GWLP_WNDPROC));
  ShowWindow(host_, SW_SHOW);
  return host_;
}

bool SpinList::AddString(const char* text) {
  if (count_ >= kCapacity) return false;
  const std::string_view view = text ? std::string_view(text) : std::string_view();
  // One byte is kept for the terminator, so a longer text is cut.
  const size_t n = WholeCharPrefix(view, kTextBytes - 1);
  std::memcpy(texts_[count_], view.data(), n);
  texts_[count_][n] = '\0';
  ++count_;
  return true;
}

bool SpinList::SetIndex(int32_t index) {
  if (index < minimum_ || index >= count_) return false;
  index_ = index;
  if (host_ != 0) InvalidateRect(host_, nullptr, true);
  return true;
}

const char* SpinList::GetText() const {
  if (count_ == 0 || index_ >= count_ || index_ < 0) return nullptr;
  return texts_[index_];
}

void SpinList::SetHidden(int32_t flag) {
  hidden_ = flag;
  // Only the buttons are hidden; the host goes on showing its text.
  const int show = flag ? SW_HIDE : SW_SHOW;
  if (up_.GetHwnd()) ShowWindow(up_.GetHwnd(), show);
  if (down_.GetHwnd()) ShowWindow(down_.GetHwnd(), show);
}

void SpinList::PaintHost(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetTextColor(dc, 0xC8C8C8);
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  Rect r{ps.rcPaint.left + 2, ps.rcPaint.top + 2, ps.rcPaint.right, ps.rcPaint.bottom};
  if (const char* text = GetText()) DrawTextA(dc, text, -1, &r, DT_NOPREFIX);
  EndPaint(window, &ps);
  // The buttons lie on the host: they draw again over what was filled.
  if (!hidden_) {
    for (HWND button : {up_.GetHwnd(), down_.GetHwnd()}) {
      InvalidateRect(button, nullptr, true);
      UpdateWindow(button);
    }
  }
}

void SpinList::Show(HWND window) {
  // PaintHost runs outside WM_PAINT here, and BeginPaint clips to the invalid region, so the whole
  // window must be made invalid first.
  InvalidateRect(window, nullptr, true);
  if (count_ > 0) PaintHost(window);
}

void SpinList::Step(HWND window, int32_t delta) {
  typed_.clear();
  // The index stops at both ends. An empty list gives min(0 + 1, -1) = -1, which max raises to 0.
  index_ = delta > 0 ? std::max(0, std::min(index_ + 1, count_ - 1)) : std::max(index_ - 1, 0);
  Show(window);
}

void SpinList::Type(HWND window, char c) {
  auto begins = [](const char* text, const std::string& typed) {
    for (size_t i = 0; i < typed.size(); ++i) {
      const unsigned char t = static_cast<unsigned char>(text[i]);
      // The end of the text counts as a mismatch, so typing more than the text holds fails without
      // reading past it.
      if (t == 0 || std::tolower(t) != std::tolower(static_cast<unsigned char>(typed[i]))) return false;
    }
    return true;
  };
  auto find = [&](const std::string& typed) {
    for (int32_t i = minimum_; i < count_; ++i)
      if (begins(texts_[i], typed)) return i;
    return -1;
  };
  typed_ += c;
  // With Easy, Hard and Huge, typing h finds Hard and u then finds Huge; a further e makes hue,
  // which misses, so the search starts again from e and finds Easy.
  int32_t found = find(typed_);
  if (found < 0) {
    // A miss starts the typing again from this character.
    typed_.assign(1, c);
    found = find(typed_);
  }
  if (found < 0) {
    // No string begins with this character: the index stays as it was.
    typed_.clear();
    return;
  }
  index_ = found;
  Show(window);
}

LRESULT SpinList::WindowProc(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item != nullptr && !hidden_) {
        if (static_cast<int>(item->CtlID) == baseId_ + 1) up_.Draw(item);
        if (static_cast<int>(item->CtlID) == baseId_ + 2) down_.Draw(item);
      }
      return CallWindowProc(classProc_, window, message, wParam, lParam);
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == baseId_ + 1) Step(window, 1);
      else if (id == baseId_ + 2) Step(window, -1);
      else return CallWindowProc(classProc_, window, message, wParam, lParam);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_UP) Step(window, 1);
      else if (wParam == VK_DOWN) Step(window, -1);
      else return CallWindowProc(classProc_, window, message, wParam, lParam);
      return 0;
    case WM_CHAR:
      // Space, control characters and codes from 0x7F up go to the class procedure, so they never
      // become part of the typed text.
      if (wParam <= 0x20 || wParam >= 0x7F) return CallWindowProc(classProc_, window, message, wParam, lParam);
      Type(window, static_cast<char>(wParam));
      return 0;
    case WM_PAINT:
      if (count_ > 0) {
        PaintHost(window);
        return 0;
      }
      return CallWindowProc(classProc_, window, message, wParam, lParam);
    case WM_DESTROY:
      return 0;
    default:
      return CallWindowProc(classProc_, window, message, wParam, lParam);
  }
}
