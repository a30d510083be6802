/*
 * Decides what one keyboard event does. GameKeyInput gives characters to the open chat line, or
 * opens the line on Enter; with the line closed, scan codes pass to ScrollKeyPressed and then to
 * KeyTable, which turns them into menu, speed, group, bookmark or panel actions. While the line is
 * open scan codes are ignored, so typing sets off no shortcuts.
 */
#include "game/input/game_keys.h"

#include "game/input/chat_line.h"
#include "game/input/control_groups.h"
#include "game/input/layout_calls.h"
#include "game/input/outside_calls.h"
#include "game/input/panel_calls.h"
#include "game/input/selection_calls.h"
#include "game/input/view_bookmarks.h"
#include "game/input/view_scroll.h"
#include "game/interface/input_state.h"
#include "game/render/text_overlay.h"
#include "game/session/frame_timer.h"
#include "game/session/game_state_flags.h"
#include "game/shell/setup/setup_data.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_state.h"
#include "world/combat/under_attack_alert.h"

namespace {

constexpr uint8_t kScanEsc = 0x01, kScanTab = 0x0F, kScanGrave = 0x29, kScanSpace = 0x39;
constexpr uint8_t kScanF1 = 0x3B, kScanF2 = 0x3C, kScanF3 = 0x3D, kScanF5 = 0x3F, kScanF9 = 0x43;
constexpr uint8_t kScanF10 = 0x44, kScanF11 = 0x57;
constexpr uint8_t kScanTableEnd = 0x5B;
constexpr uint32_t kSlowestSpeed = 15;
constexpr uint32_t kDisplayFlagPanelSide = 1;

bool Multiplayer() { return gMultiplayer.load(std::memory_order_acquire) != 0; }

void Escape() {
  // One press does one thing: it cancels targeting, or else goes to the panel, and only if the
  // panel does not take it, outside a network game, asks for a skip.
  if (gInputSelectionCalls.targetingMode() != 0) {
    gInputPanelCalls.panelModeReset();
    gInputOutsideCalls.playButtonSound();
    return;
  }
  if (!gInputSelectionCalls.panelKeyEscape() && !Multiplayer())
    gInputOutsideCalls.skipRequest();
}

// F2 and F3: bookmarks in a network game, else their pages; F4 its page.
void PageKey(uint8_t scan) {
  gInputOutsideCalls.openPage(scan);
  CatchUpResync();
}

void KeyTable(uint8_t scan) {
  switch (scan) {
    case kScanEsc: Escape(); return;
    case 0x0C:
    case 0x4A:
      // The limit is tested before the step, here and below, so the speed stays within 0 to 15. In
      // a network game these keys do nothing.
      if (!Multiplayer() && gSetupData.gameSpeed < kSlowestSpeed) ++gSetupData.gameSpeed;
      return;
    case 0x0D:
    case 0x4E:
      if (!Multiplayer() && gSetupData.gameSpeed > 0) --gSetupData.gameSpeed;
      return;
    case kScanTab:
      gSetupData.displayFlags ^= kDisplayFlagPanelSide;
      // Runs after the flag has flipped, so the layout and the saved setup both follow the new
      // side.
      gInputLayoutCalls.interfaceLayout(gDisplayState.width);
      SetupDataWrite();
      return;
    case kScanGrave: GroupCycle(); return;
    case kScanSpace:
      // An x of -1 stands for no alert point, and the key then leaves the view alone.
      if (gLastAlertPoint.x != -1) gInputLayoutCalls.viewCentreOn(gLastAlertPoint.x, gLastAlertPoint.y);
      return;
    case kScanF1: BookmarkKey(0); return;
    case kScanF2:
    case kScanF3:
      if (Multiplayer()) {
        BookmarkKey(scan - kScanF1);
      } else {
        PageKey(scan);
      }
      return;
    case kScanF4: PageKey(scan); return;
    case kScanF10: gInputOutsideCalls.openInGameMenu(); return;
    case kScanF11: gShowFps ^= 1; return;
    default: break;
  }
  // Scan codes 0x02 to 0x0B give groups 1 to 10.
  if (scan >= 0x02 && scan <= 0x0B) {
    GroupKey(scan - 1u);
  } else if (scan >= kScanF5 && scan <= kScanF9) {
    // F5 to F9 give bookmarks 4 to 8 (0x3F - 0x3B = 4). Number 3 would fall to F4, which opens a
    // page above.
    BookmarkKey(scan - kScanF1);
  } else if (const uint8_t letter = UsLayoutChar(scan); letter != 0) {
    gInputSelectionCalls.panelKeyLetter(letter);
  }
}

}  // namespace

// The position of the key alone decides, whatever layout or Shift state is active: 0x2D is index 2
// of kBottom, "X". Codes in the gaps between the rows give 0, which KeyTable takes as no letter.
uint8_t UsLayoutChar(uint8_t scan) {
  static constexpr char kTop[] = "QWERTYUIOP";     // 0x10-0x19
  static constexpr char kMiddle[] = "ASDFGHJKL;'";  // 0x1E-0x28
  static constexpr char kBottom[] = "\\ZXCVBNM,./";  // 0x2B-0x35
  if (scan >= 0x10 && scan <= 0x19) return static_cast<uint8_t>(kTop[scan - 0x10]);
  if (scan >= 0x1E && scan <= 0x28) return static_cast<uint8_t>(kMiddle[scan - 0x1E]);
  if (scan >= 0x2B && scan <= 0x35) return static_cast<uint8_t>(kBottom[scan - 0x2B]);
  return 0;
}

void GameKeyInput() {
  const uint32_t value = gInputState.current.keyValue;
  const auto scan = static_cast<uint8_t>(value);
  // The low byte is the scan code and the next one the character: 0x0D00 has scan code 0 and
  // character 0x0D, which opens the chat line.
  const auto ch = static_cast<uint8_t>(value >> 8);
  if (gChatLine.open) {
    if (scan == 0) ChatLineChar(ch);
    return;
  }
  if (scan == 0) {
    if (ch == '\r' || ch == '\n') ChatLineOpen();
    return;
  }
  // Gets every scan code, also those from 0x5B up that KeyTable is not given.
  ScrollKeyPressed(scan);
  if (scan < kScanTableEnd) KeyTable(scan);
}
