#include "game/ui/panel/panel_calls.h"

PanelLayoutCalls gPanelLayoutCalls;
PanelSelectionCalls gPanelSelectionCalls;
PanelReplayCalls gPanelReplayCalls;
PanelCallCounts gPanelCallCounts;

void PanelCallsReset() {
  gPanelLayoutCalls = {};
  gPanelSelectionCalls = {};
  gPanelReplayCalls = {};
  gPanelCallCounts = {};
}

namespace {

// Counts the call and runs the entry, or answers `unset`.
template <typename Fn, typename R, typename... A>
R Through(uint64_t& count, Fn fn, R unset, A&&... args) {
  ++count;
  return fn ? fn(static_cast<A&&>(args)...) : unset;
}
template <typename Fn, typename... A>
void Run(uint64_t& count, Fn fn, A&&... args) {
  ++count;
  if (fn) fn(static_cast<A&&>(args)...);
}

}  // namespace

const PanelLayoutView& PanelLayout() {
  static const PanelLayoutView kNone;
  const PanelLayoutView* v = Through(gPanelCallCounts.layout, gPanelLayoutCalls.layout, static_cast<const PanelLayoutView*>(nullptr));
  return v ? *v : kNone;
}
IconBankView PanelIconBank(int32_t bank) { return Through(gPanelCallCounts.layout, gPanelLayoutCalls.iconBank, IconBankView{}, bank); }
void PanelMinimapDraw() { Run(gPanelCallCounts.layout, gPanelLayoutCalls.minimapDraw); }
void PanelResourceCountersDraw() { Run(gPanelCallCounts.layout, gPanelLayoutCalls.resourceCountersDraw); }

uint32_t PanelPrimaryUnit() { return Through(gPanelCallCounts.selection, gPanelSelectionCalls.primaryUnit, 0u); }
int32_t PanelSelectedCount() { return Through(gPanelCallCounts.selection, gPanelSelectionCalls.selectedCount, 0); }
void PanelSetSelectedCount(int32_t count) { Run(gPanelCallCounts.selection, gPanelSelectionCalls.setSelectedCount, count); }
void PanelDropPrimary() { Run(gPanelCallCounts.selection, gPanelSelectionCalls.dropPrimary); }
int32_t PanelTargetingMode() { return Through(gPanelCallCounts.selection, gPanelSelectionCalls.targetingMode, 0); }
void PanelClearTargeting() { Run(gPanelCallCounts.selection, gPanelSelectionCalls.clearTargeting); }
uint32_t PanelHoverObject() { return Through(gPanelCallCounts.selection, gPanelSelectionCalls.hoverObject, 0u); }
uint32_t PanelHoverButtonId() { return Through(gPanelCallCounts.selection, gPanelSelectionCalls.hoverButtonId, 0u); }
uint32_t PanelHoverButtonFlags() { return Through(gPanelCallCounts.selection, gPanelSelectionCalls.hoverButtonFlags, 0u); }
bool PanelDragBox(int32_t& mapX, int32_t& mapY, int32_t& pointerX, int32_t& pointerY) {
  return Through(gPanelCallCounts.selection, gPanelSelectionCalls.dragBox, false, mapX, mapY, pointerX, pointerY);
}
void PanelPlacementPreviewDraw() { Run(gPanelCallCounts.selection, gPanelSelectionCalls.placementPreviewDraw); }

bool ReplayPlaying() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.playing, false); }
bool ReplayPaused() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.paused, false); }
int32_t ReplaySpeed() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.speed, 0); }
bool ReplaySoundTrackOpen() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.soundTrackOpen, false); }
bool ReplayViewTrackLoaded() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.viewTrackLoaded, false); }
uint32_t ReplayLength() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.length, 0u); }
int32_t ReplaySoundOn() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.soundOn, 0); }
int32_t ReplayFollowView() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.followView, 0); }
const char* ReplayTimeText() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.timeText, ""); }
const char* ReplaySpeedText() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.speedText, ""); }
const char* AvatarItemCaption(int32_t p, int32_t s) {
  const char* c = Through(gPanelCallCounts.replay, gPanelReplayCalls.avatarCaption, "", p, s);
  return c ? c : "";
}
