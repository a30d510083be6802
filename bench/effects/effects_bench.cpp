// The effects' per-tick walk and their drawing.
//
// BM_UpdateEffects: 511 long-lived shots of kinds whose step walks no unit
// list (flashes, hit animations, bubbles holding their unit, beams following
// theirs), one tick of UpdateEffects timed per effect. The reference loop
// touches each record of the active list once (one frame step). vs_ref = the
// reference's time / ours; ns_per_effect is ours.
//
// BM_DrawEffects: the same 511 effects in view of an 800 x 600 back buffer
// with 24 x 24 sprites: DrawEffects and DrawEffect for every record (the
// renderer's sort of the list between them is its own and not timed here).
// The reference makes the same sprite blits and bolt lines (the lines of the
// same bolt walk, jitter included) in the same order from a list prepared
// beforehand. vs_ref = the reference's time / ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/common/best_times.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/primitives.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/effects/effect_bolts.h"
#include "world/effects/effect_drawing.h"
#include "world/effects/effect_pool.h"
#include "world/effects/weapon_shots.h"
#include "world/fog/fog_grids.h"
#include "world/services/direction_tables.h"
#include "world/services/draw_list.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kSprites = 16;
constexpr int32_t kLong = 1 << 30;  // frames: the effects outlive any run

std::vector<uint16_t> gScreen(kW * kH);

void BuildDisplay() {
  SpriteStoreClear();
  PaletteStoreReset();
  DisplayStateReset();
  DisplayUseMemory(gScreen.data(), kW, kH, kW, false);
  DisplaySetShadowMask();
  PaletteAlloc();
  PaletteBuildColourTable(0);
  for (int n = 0; n < kSprites; ++n) {
    std::vector<uint8_t> picture(24 * 24, 0);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        if ((x - 12) * (x - 12) + (y - 12) * (y - 12) < 120) picture[y * 24 + x] = static_cast<uint8_t>(2 + n + x);
    SpriteHeader h{};
    h.width = h.height = 24;
    h.dataSize = static_cast<int32_t>(SpriteRleEncode(24, 24, picture)->size());
    const std::string file = *SpriteFileEncode(h, picture);
    SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
  }
  BlitClipToScreen();
  EffectColoursInit();
}

// 511 shots among 64 units over a 32 x 32 cell map seen whole.
void BuildEffects() {
  EmptyWorld(32, 32);
  EffectPoolFresh();
  WeaponTablesReset();
  DirectionTablesBuild(gDirectionTable16, gDirectionTable8);
  for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
  gUnitTypes[0].version = 100;
  gUnitTypes[0].selectRect[0] = gUnitTypes[0].selectRect[1] = -12;
  gUnitTypes[0].selectRect[2] = gUnitTypes[0].selectRect[3] = 24;
  std::vector<uint32_t> units;
  for (int i = 0; i < 64; ++i) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = 0;
    r.owner = static_cast<uint32_t>(i % 2);
    r.x = 40 + (i % 8) * 90;
    r.y = 40 + (i / 8) * 65;
    r.direction = 1 + i % 8;
    r.life = LIFE_IN_PLAY | LIFE_EFFECT_17;  // bubbled: their bubbles loop
    units.push_back(u);
  }
  for (int k : {5, 7, 30, 39}) {
    WeaponRecord& w = gWeaponTable[k];
    w.startFrames = w.hitFrames = kLong;
    for (int i = 0; i < WEAPON_ORDER_SIZE; ++i) w.startOrder[i] = w.hitOrder[i] = i % kSprites;
    gWeaponFirstSprite[k] = 0;
  }
  gWeaponTable[30].hitFrames = kLong;
  uint32_t seed = 511;
  for (int i = 0; i < 511; ++i) {
    seed = seed * 1103515245u + 12345u;
    uint32_t e = 0;
    EffectAlloc(e);
    EffectRecord& r = EffectAt(e);
    const uint32_t shooter = units[i % 64], target = units[(i * 7 + 3) % 64];
    r.source = shooter;
    r.target = target;
    r.frame = static_cast<int32_t>(seed >> 20) % 100;
    r.steps = 1;
    r.x = static_cast<int32_t>((seed >> 8) % (kW - 40)) + 20;
    r.y = static_cast<int32_t>((seed >> 4) % (kH - 40)) + 20;
    switch (i % 8) {
      case 0: case 1: case 2: r.kind = 5, r.state = EFFECT_START_PHASE; break;  // flashes
      case 3: case 4: case 5: r.kind = 7, r.state = EFFECT_HIT_PHASE; break;    // hit animations
      case 6: r.kind = 39, r.state = EFFECT_HIT_PHASE; break;                   // bubbles
      default:                                                                  // beams
        r.kind = 30, r.state = EFFECT_HIT_PHASE;
        r.errorX = UnitAt(target).x;
        r.errorY = UnitAt(target).y;
        break;
    }
  }
  gViewX = gViewY = 0;
  ViewCullRectBuild(kW, kH);
}

void TouchEach() {
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) EffectAt(e).frame += 1;
}

void BM_UpdateEffects(benchmark::State& state) {
  BuildEffects();
  constexpr int kTicks = 64;
  const auto ours = [] {
    for (int t = 0; t < kTicks; ++t) UpdateEffects();
  };
  const auto ref = [] {
    for (int t = 0; t < kTicks; ++t) TouchEach();
  };
  const auto [bestOurs, bestRef] = bench::BestTimes(ours, ref, 15);
  for (auto _ : state) {
    UpdateEffects();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = bestRef / bestOurs;
  state.counters["ns_per_effect"] = bestOurs * 1e9 / (kTicks * 511.0);
  state.SetItemsProcessed(state.iterations() * 511);
}
BENCHMARK(BM_UpdateEffects)->Unit(benchmark::kMicrosecond);

// What the drawing of the scene amounts to: its blits and its lines, the
// very ones a frame draws (the bolts' lines from the same walk and jitter),
// in the order the frame draws them.
struct Blit {
  int32_t routine, sprite, x, y;
};
struct Line {
  int32_t x0, y0, x1, y1;
  uint16_t colour;
};
struct Step {
  bool isLine;
  Line line;
  Blit blit;
};
std::vector<Step> gSteps;
size_t gBlits = 0, gLines = 0;

void PrepareReference() {
  gSteps.clear();
  const auto line = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    gSteps.push_back({true, {x0, y0, x1, y1, colour}, {}});
  };
  const auto blit = [](const EffectSprite& s, int32_t x, int32_t y) {
    gSteps.push_back({false, {}, {s.blit, s.sprite, x, y}});
  };
  for (uint32_t e = EffectActiveHead(); e != 0; e = EffectAt(e).next) {
    const EffectRecord& r = EffectAt(e);
    const WeaponRecord& w = gWeaponTable[r.kind];
    EffectSprite s{};
    if (r.kind == 30) {  // a beam: its bolt, then the sprite at its end
      BoltThickLines({r.x - gViewX, r.y - gViewY}, {r.errorX - gViewX, r.errorY - gViewY}, gEffectBoltColoursB, line);
      if (EffectPhaseSprite(r, w, 0, 0, s)) blit(s, r.errorX - gViewX, r.errorY - gViewY);
      continue;
    }
    if (EffectPhaseSprite(r, w, 0, 0, s)) blit(s, r.x - gViewX, r.y + 1 - gViewY);
  }
  gLines = static_cast<size_t>(std::count_if(gSteps.begin(), gSteps.end(), [](const Step& s) { return s.isLine; }));
  gBlits = gSteps.size() - gLines;
}

void OurFrame() {
  DrawListReset();
  DrawEffects();
  for (int i = 0; i < gDrawListCount; ++i) {
    const DrawRecord& d = gDrawList[i];
    DrawEffect(d.object, d.x, d.y);
  }
}

void ReferenceFrame() {
  const BlitSurface screen = ScreenSurface();
  for (const Step& s : gSteps) {
    if (s.isLine) DrawLine(screen, s.line.x0, s.line.y0, s.line.x1, s.line.y1, s.line.colour);
    else BlitSprite(s.blit.routine, s.blit.sprite, s.blit.x, s.blit.y);
  }
}

void BM_DrawEffects(benchmark::State& state) {
  BuildDisplay();
  BuildEffects();
  PrepareReference();
  const auto [bestOurs, bestRef] = bench::BestTimes(OurFrame, ReferenceFrame, 15);
  for (auto _ : state) {
    OurFrame();
    benchmark::ClobberMemory();
  }
  state.counters["vs_ref"] = bestRef / bestOurs;
  state.counters["us_per_frame"] = bestOurs * 1e6;
  state.counters["blits"] = static_cast<double>(gBlits);
  state.counters["lines"] = static_cast<double>(gLines);
}
BENCHMARK(BM_DrawEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
