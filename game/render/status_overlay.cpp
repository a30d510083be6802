/*
 * Builds the statistics rows as a flat list of sprite and text pieces, then draws that list in
 * order. The header block's bits choose the columns, and a column that is switched off takes no
 * width, so later ones move left. Font, colour and pen position live in the shared text state,
 * which makes the order of the pieces matter. The clock is drawn after the rows and does not
 * depend on them.
 */
#include "game/render/status_overlay.h"

#include <cstring>

#include "game/ui/interface_sprites.h"
#include "game/ui/side_interface.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "world/services/game_clock.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/update/player_counts.h"

StatusOverlayCalls gStatusOverlayCalls;

namespace {
constexpr int32_t kNoPlayer = 20, kObserver = 2, kComputer = 1;
constexpr int32_t kClockX = 400, kClockY = 12;

// Without a callback the score reads 0 and the miss is counted once for each row that asks.
int32_t ScoreTotal(uint32_t p) {
  if (gStatusOverlayCalls.scoreTotal) return gStatusOverlayCalls.scoreTotal(p);
  ++gStatusOverlayCalls.scoreTotalMisses;
  return 0;
}

StatusPiece Sprite(int32_t sprite, int32_t x, int32_t y) {
  StatusPiece piece;
  piece.sprite = sprite;
  piece.x = x;
  piece.y = y;
  return piece;
}

StatusPiece Text(std::string text, int32_t x, int32_t y, int32_t colour, int32_t font = 1) {
  StatusPiece piece;
  piece.text = std::move(text);
  piece.x = x;
  piece.y = y;
  piece.colour = colour;
  piece.font = font;
  return piece;
}

std::string Decimal(int32_t value) { return std::to_string(value); }
}  // namespace

void StatusSprite(int32_t sprite, int32_t x, int32_t y) { BlitSpriteRle(sprite, x, y); }

void StatusText(const char* text, int32_t x, int32_t y) {
  gTextState.textX = x;
  gTextState.textY = y;
  FontDrawNarrowString(text);
}

std::vector<StatusPiece> StatusOverlayPieces() {
  std::vector<StatusPiece> pieces;
  pieces.reserve(static_cast<size_t>(PLAYER_COUNT) * 8);  // at most eight pieces a row
  const MapHeaderBlock& h = gMapHeaderBlock;
  const uint32_t bits = h.statusDisplay;
  int32_t y = h.scoreDisplayY;
  for (uint32_t p = 0; p < static_cast<uint32_t>(PLAYER_COUNT); ++p) {
    const int32_t type = gPlayerSlots.types[p];
    // Skipped slots leave y alone, so the remaining rows close up without gaps.
    if (type == kNoPlayer || type == kObserver) continue;
    if (type == kComputer && (bits & kStatusNoComputers)) continue;
    int32_t x = h.scoreDisplayX;
    if (bits & kStatusResourceA) {
      pieces.push_back(Sprite(gInterfaceSprites.resourceA, x, y));
      pieces.push_back(Text(Decimal(static_cast<int32_t>(gPlayerSlots.resourceA[p])), x + 18, y + 2, 1));
      x += 70;
    }
    if (bits & kStatusSupply) {
      // With 30 used, 24 provided and a cap of 200 the row reads 30/24, the 30 in colour 9. With
      // 210 provided it reads 30/200, the limit in colour 17.
      const int32_t used = gSupplyUsed[p], provided = gSupplyProvided[p], most = h.supplyCap[p];
      const bool capped = provided > most;
      pieces.push_back(Sprite(gInterfaceSprites.resourceB, x, y));
      pieces.push_back(Text(Decimal(used), x + 18, y + 2, used > provided ? 9 : 1));
      StatusPiece limit = Text("/" + Decimal(capped ? most : provided), 0, 0, capped ? 17 : 1);
      // The width of the used figure varies, so the limit starts at the pen and its 0, 0 position
      // is ignored. It must come directly after that figure in the list.
      limit.follows = true;
      pieces.push_back(limit);
      x += 70;
    }
    if (bits & kStatusKills) {
      // Added as unsigned, so a huge sum wraps instead of overflowing a signed integer.
      const uint32_t kills = static_cast<uint32_t>(h.unitsKilled[p]) + static_cast<uint32_t>(h.buildingsKilled[p]);
      pieces.push_back(Text(Decimal(static_cast<int32_t>(kills)), x, y, 1));
      x += 50;
    }
    if (bits & kStatusScore) {
      pieces.push_back(Text(Decimal(ScoreTotal(p)), x, y, 1));
      x += 60;
    }
    if (bits & kStatusColourMark) {
      // A base of -1 plus the player number would name an unrelated sprite, so the mark is left
      // out. The column keeps its width and the names stay aligned.
      if (gSideInterface.extras >= 0) pieces.push_back(Sprite(gSideInterface.extras + static_cast<int32_t>(p), x, y));
      x += 18;
    }
    if (bits & kStatusName) {
      // The 20 bytes copied may hold no terminator, hence the extra byte.
      char name[21];
      std::memcpy(name, gPlayerSlots.names[p], 20);
      name[20] = '\0';
      pieces.push_back(Text(name, x, y, 1, 4));
    }
    y += 18;
  }
  return pieces;
}

void StatusOverlayDraw() {
  for (const StatusPiece& piece : StatusOverlayPieces()) {
    if (piece.sprite >= 0) {
      StatusSprite(piece.sprite, piece.x, piece.y);
      continue;
    }
    FontSelectNarrow(piece.font);
    gTextState.textColour = piece.colour;
    if (piece.follows)
      FontDrawNarrowString(piece.text.c_str());
    else
      StatusText(piece.text.c_str(), piece.x, piece.y);
  }
  if (gMapHeaderBlock.statusDisplay & kStatusClock) {
    gTextState.textX = kClockX;
    gTextState.textY = kClockY;
    gTextState.textColour = 1;
    GameClockText();
  }
}
