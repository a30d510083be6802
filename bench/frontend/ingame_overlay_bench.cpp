// The players' statistics overlay with every column, the clock and eight
// players, drawn on the null display with the sample content's fonts and
// interface sprites.
//
// BM_StatusOverlayDraw times StatusOverlayDraw (the rows worked out from the
// players' state, then drawn). The reference draws the same texts and
// sprites, worked out beforehand, straight through the blitter and the
// font, timed in turns in the same run; vs_ref = reference time / our time,
// and the target is 0.8.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/common/best_times.h"
#include "bench/common/game_boot.h"
#include "game/render/status_overlay.h"
#include "w95_lib/blit/blit_table.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/side_interface.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "world/services/game_clock.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/update/player_counts.h"

namespace {

void EightPlayers() {
  MapHeaderBlockNewMap(gMapHeaderBlock);
  gMapHeaderBlock.statusDisplay = 0x7F;  // every column and the clock
  gMapHeaderBlock.scoreDisplayX = 8;
  gMapHeaderBlock.scoreDisplayY = 40;
  gSideInterface.extras = gInterfaceSprites.status;
  gStatusOverlayCalls.scoreTotal = [](uint32_t p) { return static_cast<int32_t>(123456 * (p + 1)); };
  for (int p = 0; p < PLAYER_COUNT; ++p) {
    gPlayerSlots.types[p] = p % 2;
    gPlayerSlots.resourceA[p] = 12000 + 37u * p;
    gSupplyUsed[p] = 40 + p;
    gSupplyProvided[p] = 38 + 2 * p;
    gMapHeaderBlock.supplyCap[p] = 44;
    gMapHeaderBlock.unitsKilled[p] = 120 + p;
    gMapHeaderBlock.buildingsKilled[p] = 7 * p;
    std::snprintf(gPlayerSlots.names[p], sizeof gPlayerSlots.names[p], "Warden of the ford %d", p);
  }
}

void BM_StatusOverlayDraw(benchmark::State& state) {
  if (const std::string why = bench::InGameBenchBoot(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  EightPlayers();
  const std::vector<StatusPiece> pieces = StatusOverlayPieces();
  const auto ours = [] {
    for (int frame = 0; frame < 50; ++frame) StatusOverlayDraw();
  };
  const auto reference = [&pieces] {
    for (int frame = 0; frame < 50; ++frame) {
      for (const StatusPiece& piece : pieces) {
        if (piece.sprite >= 0) {
          BlitSpriteRle(piece.sprite, piece.x, piece.y);
          continue;
        }
        FontSelectNarrow(piece.font);
        gTextState.textColour = piece.colour;
        if (!piece.follows) {
          gTextState.textX = piece.x;
          gTextState.textY = piece.y;
        }
        FontDrawNarrowString(piece.text.c_str());
      }
      gTextState.textX = 400;
      gTextState.textY = 12;
      gTextState.textColour = 1;
      GameClockText();
    }
  };
  bench::ManualBestTimes(state, ours, reference, 15);
}
BENCHMARK(BM_StatusOverlayDraw)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
