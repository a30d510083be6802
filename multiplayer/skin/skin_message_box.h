// The skinned message box of the network, lobby and replay windows: a small
// modal box drawn from UI-archive pictures (173 background, 174/175 OK,
// 176/177 Cancel) that shows one text in a caller's colour, with no button,
// OK, Cancel, or both.
//
// Only one box is open at a time: opening another ends the open one with 0
// (so the caller waiting in it sees 0). The box keeps its own copy of the
// text, so a caller may free or change its text while the box is open.
#pragma once

#include <cstdint>
#include <string>

#include "multiplayer/skin/skin_button.h"
#include "platform/win/controls/dialog.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

// Messages of the network windows: the box's or the popup's answer to its
// owner, and the requests that open a box over a window (wParam the text,
// lParam the colour) or end it (wParam the result).
constexpr uint32_t WM_SKIN_OK = plat::WM_USER + 258;       // 1282
constexpr uint32_t WM_SKIN_CANCEL = plat::WM_USER + 259;   // 1283
constexpr uint32_t WM_SKIN_SHOW_TEXT = plat::WM_USER + 274;       // 1298
constexpr uint32_t WM_SKIN_SHOW_OK = plat::WM_USER + 275;         // 1299
constexpr uint32_t WM_SKIN_SHOW_CANCEL = plat::WM_USER + 276;     // 1300
constexpr uint32_t WM_SKIN_SHOW_OK_CANCEL = plat::WM_USER + 277;  // 1301
constexpr uint32_t WM_SKIN_END = plat::WM_USER + 278;             // 1302

// Templates of the box and its controls.
constexpr int kSkinBoxTextOnly = 930;
constexpr int kSkinBoxOk = 931;
constexpr int kSkinBoxCancel = 932;
constexpr int kSkinBoxOkCancel = 933;
constexpr int kSkinBoxText = 939;
constexpr int kSkinBoxOkButton = 940;
constexpr int kSkinBoxCancelButton = 941;

// Colours the windows pass (0x00BBGGRR).
constexpr plat::COLORREF kSkinInfoColour = 0xFAFAFA;
constexpr plat::COLORREF kSkinErrorColour = 0x0A0AFA;
constexpr plat::COLORREF kSkinWaitColour = 0x0AFAFA;

struct SkinMessageBoxState {
  plat::HWND window = 0;  // the open box, 0 when none
  plat::HWND owner = 0;
  std::string text;
  plat::COLORREF colour = 0;
  intptr_t result = 0;
  DibPicture pictures[5];  // 173-177
};
extern SkinMessageBoxState gSkinMessageBox;

// The template of a box (930-933) in dialog units.
plat::DialogTemplate SkinMessageBoxTemplate(int templateId);

// Each ends an open box with 0, keeps owner, text and colour, loads the
// pictures and runs the box modally over the owner. Returns the box's
// result: 1 OK, 2 Cancel, or what SkinMessageBoxEnd gave; a box that cannot
// be made returns the last stored result.
intptr_t SkinMessageBoxShowText(plat::HWND owner, const char* text, plat::COLORREF colour);
intptr_t SkinMessageBoxShowOk(plat::HWND owner, const char* text, plat::COLORREF colour);
intptr_t SkinMessageBoxShowCancel(plat::HWND owner, const char* text, plat::COLORREF colour);
intptr_t SkinMessageBoxShowOkCancel(plat::HWND owner, const char* text, plat::COLORREF colour);
// Stores the result and ends the open box (when there is one).
intptr_t SkinMessageBoxEnd(intptr_t result);
// Replaces the open box's text and draws it at once; nothing without a box.
void SkinMessageBoxSetText(const char* text);
// The window convention: 1298-1301 open a box over `window`, 1302 ends the
// open one. True when the message was one of them.
bool SkinMessageBoxRequest(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
