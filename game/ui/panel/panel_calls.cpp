/*
 * Routes the panel's questions about layout, selection and replay through three tables of function
 * pointers, so the panel code calls plain functions and whoever fills the tables supplies the
 * answers. Layout and selection calls are forwarded directly, while replay calls go through
 * Through, which counts them and copes with an entry that is not set.
 */
#include "game/ui/panel/panel_calls.h"

PanelLayoutCalls gPanelLayoutCalls;
PanelSelectionCalls gPanelSelectionCalls;
PanelReplayCalls gPanelReplayCalls;
PanelCallCounts gPanelCallCounts;

// Puts the tables back to their initial values and zeroes the counts, so entries installed earlier
// have to be installed again.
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
  // Counted before the test, so a call to an entry that is not set counts too. The type of unset
  // fixes the return type, which is why ReplayLength passes 0u.
  ++count;
  return fn ? fn(static_cast<A&&>(args)...) : unset;
}

}  // namespace

// A null layout is replaced by one static default view, so callers can keep a reference without a
// test of their own.
const PanelLayoutView& PanelLayout() {
  static const PanelLayoutView kNone;
  const PanelLayoutView* v = gPanelLayoutCalls.layout();
  return v ? *v : kNone;
}
IconBankView PanelIconBank(int32_t bank) { return gPanelLayoutCalls.iconBank(bank); }
void PanelMinimapDraw() { gPanelLayoutCalls.minimapDraw(); }
void PanelResourceCountersDraw() { gPanelLayoutCalls.resourceCountersDraw(); }

uint32_t PanelPrimaryUnit() { return gPanelSelectionCalls.primaryUnit(); }
int32_t PanelSelectedCount() { return gPanelSelectionCalls.selectedCount(); }
void PanelSetSelectedCount(int32_t count) { gPanelSelectionCalls.setSelectedCount(count); }
void PanelDropPrimary() { gPanelSelectionCalls.dropPrimary(); }
int32_t PanelTargetingMode() { return gPanelSelectionCalls.targetingMode(); }
void PanelClearTargeting() { gPanelSelectionCalls.clearTargeting(); }
uint32_t PanelHoverObject() { return gPanelSelectionCalls.hoverObject(); }
uint32_t PanelHoverButtonId() { return gPanelSelectionCalls.hoverButtonId(); }
uint32_t PanelHoverButtonFlags() { return gPanelSelectionCalls.hoverButtonFlags(); }
bool PanelDragBox(int32_t& mapX, int32_t& mapY, int32_t& pointerX, int32_t& pointerY) {
  return gPanelSelectionCalls.dragBox(mapX, mapY, pointerX, pointerY);
}
void PanelPlacementPreviewDraw() { gPanelSelectionCalls.placementPreviewDraw(); }

bool ReplayPlaying() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.playing, false); }
bool ReplayPaused() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.paused, false); }
int32_t ReplaySpeed() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.speed, 0); }
bool ReplaySoundTrackOpen() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.soundTrackOpen, false); }
bool ReplayViewTrackLoaded() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.viewTrackLoaded, false); }
// An unset length of 0 makes BarWidth return 0, so the replay bar stays empty.
uint32_t ReplayLength() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.length, 0u); }
int32_t ReplaySoundOn() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.soundOn, 0); }
int32_t ReplayFollowView() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.followView, 0); }
const char* ReplayTimeText() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.timeText, ""); }
const char* ReplaySpeedText() { return Through(gPanelCallCounts.replay, gPanelReplayCalls.speedText, ""); }
const char* PanelAvatarCaption(int32_t p, int32_t s) {
  // The fallback covers an entry that is not set; the test below covers one that is set but
  // answers null, so callers get a string in both cases.
  const char* c = Through(gPanelCallCounts.replay, gPanelReplayCalls.avatarCaption, "", p, s);
  return c ? c : "";
}
