// BM_BuildPanelButtons: the list rebuilt for a selection of twelve workers
// and a transport among 2,047 live units (the pool full), the workers able
// to build from all three categories. The reference is one pass over the
// live list that reads each unit's selection word.
//
// BM_DrawPanelButtons: the list of a fourteen-unit selection drawn into an
// 800 x 600 back surface: 16 command icons of 38 x 38 and 14 portraits,
// each through its colour table. The reference copies the same 30 pictures'
// pixels with memcpy. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/common/best_times.h"
#include "game/interface/panel_state.h"
#include "game/render/game_blitters.h"
#include "game/ui/panel/panel_buttons.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/panel_draw.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "world/overrides/overrides.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/weapon_tables.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// The selection as the panel code sees it: the hooks set in Install read and write this struct, so
// a benchmark must fill it as well as the units' own selection words.
struct Selection {
  uint32_t primary = 0;
  int32_t count = 0;
} gSelection;
PanelLayoutView gLayout;
std::vector<uint8_t> gPixels[PANEL_BANK_COUNT];
// Every bank hands out this one table as its normal, grey and tints table. Its 8,192 entries cover
// any byte used as a pixel index.
std::vector<uint16_t> gTable(32 * 256);

void Install() {
  PanelCallsReset();
  gLayout.screenWidth = kWidth;
  gLayout.screenHeight = kHeight;
  // A 4 by 4 grid on a 40-pixel pitch: slot 5 lands at (640, 480). The last slot starts at (720,
  // 560), so a 38-pixel icon ends at (758, 598), inside the 800 x 600 surface.
  for (int i = 0; i < 16; ++i) gLayout.commandSlots[i] = {600 + 40 * (i % 4), 440 + 40 * (i / 4)};
  for (int i = 0; i < 6; ++i) gLayout.largeSlots[i] = {600 + 52 * (i % 3), 440 + 52 * (i / 3)};
  for (int i = 0; i < 14; ++i) gLayout.portraits[i] = {200 + 40 * (i % 7), 480 + 40 * (i / 7)};
  for (int b = 0; b < PANEL_BANK_COUNT; ++b) {
    const int size = b == BANK_LARGE_UNIT ? 50 : 38;
    gPixels[b].assign(static_cast<size_t>(170) * size * size, 0);
    // The cast keeps the low byte. As 7 is odd, any 256 neighbouring pixels take all 256 values,
    // so drawing looks up the whole range of colours; in bank 0, pixel 37 gives 259, stored as 3.
    for (size_t i = 0; i < gPixels[b].size(); ++i) gPixels[b][i] = static_cast<uint8_t>(i * 7 + b);
  }
  for (size_t i = 0; i < gTable.size(); ++i) gTable[i] = static_cast<uint16_t>(i * 41);
  // The hooks capture nothing and work on the file-level data above, which therefore has to
  // outlive every panel call. This one returns the address of gLayout, not a copy.
  gPanelLayoutCalls.layout = [] { return static_cast<const PanelLayoutView*>(&gLayout); };
  gPanelLayoutCalls.iconBank = [](int32_t b) {
    IconBankView v;
    v.pixels = gPixels[b].data();
    v.count = 170;
    v.size = b == BANK_LARGE_UNIT ? 50 : 38;
    v.normal = v.grey = gTable.data();
    v.tints = gTable.data();
    return v;
  };
  gPanelSelectionCalls.primaryUnit = [] { return gSelection.primary; };
  gPanelSelectionCalls.selectedCount = [] { return gSelection.count; };
  gPanelSelectionCalls.setSelectedCount = [](int32_t n) { gSelection.count = n; };
}

void World() {
  EmptyWorld(256, 256);
  WeaponTablesReset();
  SetFogOption(1);
  for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
  // Sets bytes, not elements, which leaves every entry nonzero whatever its width.
  std::memset(gUnitAvailabilityTable, 1, sizeof gUnitAvailabilityTable);
  gPlayerSlots.userPlayer = 0;
  for (int k = 0; k < 46; ++k) gMagicTable[k].upgradeNo = -1;
  // Type 2 can build types 100 to 108, and i % 3 spreads them evenly over the classes: 100, 103
  // and 106 get class 0.
  gUnitTypes[2].buildableCount = 9;
  for (int i = 0; i < 9; ++i) {
    gUnitTypes[2].buildableTypes[i] = 100 + i;
    gUnitTypes[100 + i].buildingClass = i % 3;
  }
  gUnitTypes[8].transportSlots = 4;
}

// The pool filled; `selected` units of `type` from the tail selected.
uint32_t Fill(int selected, uint32_t type, uint32_t abilities, uint32_t magics) {
  uint32_t first = 0;
  for (int i = 0; i < 2047; ++i) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    // Filler types stay below 90, clear of the buildable types 100 to 108. The first `selected`
    // units have type and owner overwritten below, with owner 0 matching userPlayer.
    r.type = static_cast<uint32_t>(i % 90);
    r.owner = static_cast<uint32_t>(i % 4);
    r.life = 1;
    r.hp = r.maxHp = 100;
    r.x = r.cellX = (i % 200) * 32;
    r.y = r.cellY = (i / 200) * 32;
    if (i < selected) {
      r.type = type;
      r.owner = 0;
      r.selection = 0x80;
      r.abilities = abilities;
      r.magics = magics;
      if (first == 0) first = u;
    }
  }
  // The first unit allocated, which the callers use as the primary unit.
  return first;
}

void BM_BuildPanelButtons(benchmark::State& state) {
  World();
  Install();
  // All thirteen start as type 2; one is turned into type 8 below, which leaves the twelve
  // workers.
  const uint32_t primary = Fill(13, 2, 0x40 | 0x20 | 1, 0);
  gSelection.primary = primary;
  gSelection.count = 13;
  // The last selected unit is the transport.
  uint32_t last = 0;
  // The walk doesn't stop at a match, so `last` ends as the selected unit furthest down the live
  // list.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).selection & 0x80) last = u;
  UnitAt(last).type = 8;
  UnitAt(last).abilities = 0x400 | 0x40;
  UnitAt(last).carry = 2;
  const auto build = [] {
    // Building may change the count through the setSelectedCount hook, so it is restored to make
    // each run start from the same selection.
    gSelection.count = 13;
    BuildPanelButtons();
    benchmark::DoNotOptimize(gPanelButtonCount);
  };
  const auto pass = [] {
    uint32_t seen = 0;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) seen += UnitAt(u).selection & 0x80;
    benchmark::DoNotOptimize(seen);
  };
  const auto [ours, ref] = bench::BestTimes(build, pass, 50);
  for (auto _ : state) build();
  state.counters["vs_ref"] = ref / ours;
  state.counters["buttons"] = gPanelButtonCount;
}
BENCHMARK(BM_BuildPanelButtons)->Unit(benchmark::kMicrosecond);

void BM_DrawPanelButtons(benchmark::State& state) {
  World();
  Install();
  std::vector<uint16_t> frame(static_cast<size_t>(kWidth) * kHeight);
  DisplayStateReset();
  // The display draws straight into `frame`, whose rows are kWidth pixels apart with no padding.
  DisplayUseMemory(frame.data(), kWidth, kHeight, kWidth, false);
  BlitClipToScreen();
  const uint32_t primary = Fill(14, 3, 0, 0xFFFF);
  gSelection.primary = primary;
  gSelection.count = 14;
  BuildPanelButtons();
  // Keep the 16 magic icons and the 14 portraits.
  int kept = 0;
  // Compacts the list in place: `kept` never passes `i`, so no entry is overwritten before it has
  // been read.
  for (int i = 0; i < gPanelButtonCount; ++i)
    if (gPanelButtons[i].id == 424 || (gPanelButtons[i].id >= 212 && gPanelButtons[i].id < 244)) gPanelButtons[kept++] = gPanelButtons[i];
  gPanelButtonCount = kept;
  if (kept != 30) state.SkipWithError("the selection did not give 16 icons and 14 portraits");
  std::vector<uint16_t> source(static_cast<size_t>(30) * 38 * 38, 7);
  const auto draw = [] { DrawPanelButtons(); };
  const auto copy = [&] {
    for (int p = 0; p < 30; ++p) {
      const PanelButton& b = gPanelButtons[p];
      // Row 3 of picture 2 starts at source pixel (2 * 38 + 3) * 38 = 3002. It goes to the
      // button's own place in the frame, so both sides write the same areas.
      for (int row = 0; row < 38; ++row)
        std::memcpy(&frame[static_cast<size_t>(b.y + row) * kWidth + b.x], &source[(static_cast<size_t>(p) * 38 + row) * 38], 38 * 2);
    }
    benchmark::ClobberMemory();
  };
  const auto [ours, ref] = bench::BestTimes(draw, copy, 200);
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = ref / ours;
  // Detaches the display from `frame` before the vector is freed on return.
  DisplayStateReset();
}
BENCHMARK(BM_DrawPanelButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
