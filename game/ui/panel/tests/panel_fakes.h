// The selection, pointer and replay state the panel's tables answer with in
// the panel's tests and fuzzer: plain values that a test or an input sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/panel/panel_calls.h"
#include "world/units/unit_pool.h"

namespace panel_test {

// The selection and replay state the fakes answer with.
struct FakeState {
  uint32_t primary = 0;
  int32_t selected = 0;
  int32_t targeting = 0;
  uint32_t hoverObject = 0, hoverId = 0, hoverFlags = 0;
  bool dragging = false;
  int32_t drag[4] = {};
  bool replay = false, paused = false, soundTrack = false, viewTrack = false;
  int32_t speed = 3;
  uint32_t length = 0;
  int32_t soundOn = 0, followView = 0;
  std::vector<std::string> drawn;  // the drawers in call order
};
inline FakeState gFake;

// Points the selection and replay tables at gFake.
inline void InstallSelectionAndReplayFakes() {
  gPanelSelectionCalls.primaryUnit = [] { return gFake.primary; };
  gPanelSelectionCalls.selectedCount = [] { return gFake.selected; };
  gPanelSelectionCalls.setSelectedCount = [](int32_t n) { gFake.selected = n; };
  gPanelSelectionCalls.dropPrimary = [] {
    if (UnitOffsetValid(gFake.primary)) UnitAt(gFake.primary).selection &= ~0x80u;
    gFake.primary = 0;
  };
  gPanelSelectionCalls.targetingMode = [] { return gFake.targeting; };
  gPanelSelectionCalls.clearTargeting = [] { gFake.targeting = 0; };
  gPanelSelectionCalls.hoverObject = [] { return gFake.hoverObject; };
  gPanelSelectionCalls.hoverButtonId = [] { return gFake.hoverId; };
  gPanelSelectionCalls.hoverButtonFlags = [] { return gFake.hoverFlags; };
  gPanelSelectionCalls.dragBox = [](int32_t& mx, int32_t& my, int32_t& px, int32_t& py) {
    mx = gFake.drag[0], my = gFake.drag[1], px = gFake.drag[2], py = gFake.drag[3];
    return gFake.dragging;
  };
  gPanelSelectionCalls.placementPreviewDraw = [] { gFake.drawn.push_back("placement"); };
  gPanelReplayCalls.playing = [] { return gFake.replay; };
  gPanelReplayCalls.paused = [] { return gFake.paused; };
  gPanelReplayCalls.speed = [] { return gFake.speed; };
  gPanelReplayCalls.soundTrackOpen = [] { return gFake.soundTrack; };
  gPanelReplayCalls.viewTrackLoaded = [] { return gFake.viewTrack; };
  gPanelReplayCalls.length = [] { return gFake.length; };
  gPanelReplayCalls.soundOn = [] { return gFake.soundOn; };
  gPanelReplayCalls.followView = [] { return gFake.followView; };
  gPanelReplayCalls.timeText = [] { return "00:00/01:00"; };
  gPanelReplayCalls.speedText = [] { return "x1"; };
  gPanelReplayCalls.avatarCaption = [](int32_t, int32_t s) { return s == 2 ? "Hero Three" : "Hero"; };
}

}  // namespace panel_test
