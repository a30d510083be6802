// The skinned kit on the null backend, with the pictures of the sample
// content set (the build makes it beside the tests): an owner window that
// treats the kit's controls as the game's windows do (subclassing them,
// handing them WM_DRAWITEM, WM_PAINT and the mouse), and a main window that
// records the keys passed to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "multiplayer/skin/spin_list.h"
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "w95_lib/services/game_folder.h"
#include "testsupport/checkout_paths.h"

namespace skintest {

using namespace plat;

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

constexpr int kButtonId = 100;
constexpr int kComboId = 101;
constexpr int kBarId = 102;
constexpr int kSpinId = 110;

// What the owner and the main window saw.
struct Seen {
  std::vector<DRAWITEMSTRUCT> draws;
  std::vector<uint32_t> mainKeys;                 // messages the main window got
  std::vector<std::pair<uint32_t, WPARAM>> answers;  // 1282/1283 and their wParam
  std::vector<LPARAM> answerValues;
  std::vector<uint16_t> commands;                 // ids of WM_COMMAND
  std::vector<int32_t> barResults;                // HandleMouse results
};
inline Seen gSeen;

inline SkinButton* gButton = nullptr;
inline SkinComboBox* gCombo = nullptr;
inline SkinScrollBar* gBar = nullptr;
inline SpinList* gSpin = nullptr;
inline std::function<void(uint32_t message)> gOnAnswer;

inline LRESULT OwnerProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (SkinMessageBoxRequest(h, m, w, l)) return 0;
  switch (m) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      gSeen.draws.push_back(*item);
      if (gButton && item->hwndItem == gButton->GetHwnd()) gButton->Draw(item);
      if (gCombo && item->hwndItem == gCombo->GetHwnd()) gCombo->DrawItem(item);
      return 1;
    }
    case WM_COMMAND:
      gSeen.commands.push_back(LOWORD(w));
      return 0;
    case WM_CTLCOLORLISTBOX:  // as the network windows answer for their lists
      SetTextColor(reinterpret_cast<HDC>(w), 0xFAFAFA);
      SetBkColor(reinterpret_cast<HDC>(w), RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    case WM_SKIN_OK:
    case WM_SKIN_CANCEL:
      gSeen.answers.push_back({m, w});
      gSeen.answerValues.push_back(l);
      if (gOnAnswer) gOnAnswer(m);
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

inline LRESULT MainProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (IsKeyMessage(m)) gSeen.mainKeys.push_back(m);
  return DefWindowProc(h, m, w, l);
}

inline LRESULT ComboSubclass(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) gCombo->Paint();
  return CallWindowProc(gCombo->classProc(), h, m, w, l);
}

inline LRESULT BarSubclass(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    gBar->Paint(dc);
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK) {
    gSeen.barResults.push_back(gBar->HandleMouse(h, m, w, l));
  }
  return CallWindowProc(gBar->classProc(), h, m, w, l);
}

inline LRESULT SpinSubclass(HWND h, uint32_t m, WPARAM w, LPARAM l) { return gSpin->WindowProc(h, m, w, l); }

class SkinTest : public controltest::WindowSystemTest {
 protected:
  SkinTest() : folder_(ContentDir()) {}
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_directory(ContentDir())) << "no content set in " << ContentDir();
    gSeen = Seen{};
    WindowSystemTest::SetUp();
    ASSERT_TRUE(Register("Owner", OwnerProc));
    ASSERT_TRUE(Register("Main", MainProc));
    main = Popup("Main", 0, 0, 800, 600);
    SetPrimaryWindow(main);
    owner = Popup("Owner", 100, 100, 400, 300, main);
  }
  void TearDown() override {
    SkinMessageBoxEnd(0);
    if (gNoticePopup.window) DestroyWindow(gNoticePopup.window);
    SetNoticeReturnToConnectHook(nullptr);
    WindowSystemTest::TearDown();
    if (menuFont_ != nullptr) DeleteObject(menuFont_);
    menuFont_ = nullptr;
    gSkinMessageBox.window = 0;
    gButton = nullptr;
    gCombo = nullptr;
    gBar = nullptr;
    gSpin = nullptr;
    gOnAnswer = nullptr;
  }

  // A font of the menu windows' height (-12), which they give their boxes
  // after creating them; it lives until the windows are gone.
  HFONT MenuSizeFont() {
    if (menuFont_ == nullptr) {
      LOGFONTA lf;
      lf.lfHeight = -12;
      menuFont_ = CreateFontIndirectA(&lf);
    }
    return menuFont_;
  }

  ScopedGameFolder folder_;
  HWND main = 0;
  HWND owner = 0;

 private:
  HFONT menuFont_ = nullptr;
};

}  // namespace skintest
