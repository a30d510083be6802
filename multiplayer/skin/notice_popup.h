// The notice popup: a modeless box with one or two picture buttons that
// answers the window that opened it (1282 or 1283 with the two values the
// opener gave), and accepts the box requests 1298-1302 over itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "multiplayer/skin/skin_message_box.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

constexpr int kNoticeOkButton = 951;
constexpr int kNoticeCancelButton = 952;
constexpr size_t kNoticeTextBytes = 260;

struct NoticePopupState {
  plat::HWND window = 0;
  plat::HWND owner = 0;
  char text[kNoticeTextBytes] = {};
  plat::COLORREF colour = 0;
  bool twoButtons = false;
  plat::WPARAM value1 = 0;
  plat::LPARAM value2 = 0;
  DibPicture background;  // 173
  SkinButton ok;          // 951, pictures 174/175
  SkinButton cancel;      // 952, pictures 176/177
};
extern NoticePopupState gNoticePopup;

// Opens the popup (closing one that is open); the text is copied, cut before
// the character that would pass 259 bytes. True when the popup and its
// buttons exist.
bool NoticePopupShow(plat::HWND owner, uintptr_t instance, const char* text, plat::COLORREF colour, bool twoButtons,
                     plat::WPARAM value1, plat::LPARAM value2);

// What the popup does when it is sent 1283 itself: the lobby's target
// window and logged-in flag are cleared and the Connect window opens. The
// popup closes first, then calls the hook (a do-nothing default until the
// program installs one); nullptr puts the default back.
using NoticeReturnToConnectHook = void (*)(plat::HWND owner);
void SetNoticeReturnToConnectHook(NoticeReturnToConnectHook hook);
