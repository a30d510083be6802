/*
 * Draws a unit or building type onto a picture, steps its animation and turns mouse picks on the
 * picture into record fields. PreviewTick and the step functions move the counter in PreviewState;
 * DrawUnitPreview paints the step it stands at and returns the texts. The Pick functions store
 * positions measured from the picture's centre, which the drawing adds back. Sprites are found by
 * the slots LoadPreviewMarkers returns. For buildings, aniSequence rows 3 to 5 and 7 to 9 hold the
 * kind, x and y of fires and explosions, and row 6 the tile attributes.
 */
#include "tools/rostermill/core/unit_preview.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/records/packed.h"
#include "tools/common/text_format.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/sprites/colour_convert.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

// Indexed by direction, clockwise from straight up with y growing downwards: 2 points right and
// the odd directions are the diagonals. SpreadStrides depends on this order.
constexpr int32_t kUnitVector[UNIT_DIRECTION_COUNT][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                           {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
// DrawBlasts finds a sprite at first + kind * slots + frame, so these sizes must match what
// LoadMarkerKinds loads for each kind.
constexpr int32_t kFireKinds = 9, kFireSlots = 63;
constexpr int32_t kExplosionKinds = 5, kExplosionSlots = 19;
constexpr int32_t kCircles = 64;

uint16_t Rgb(unsigned r, unsigned g, unsigned b) { return ColourFromRgb(r, g, b, true); }

// Lengths and indexes read from a record file stay inside their tables.
int32_t Steps(const UnitTypeRecord& r, int32_t action) { return std::clamp(r.aniLength[action], 0, 64); }
int32_t ValidAction(int32_t a) { return std::clamp(a, 0, UNIT_ACTION_COUNT - 1); }
// The step of a loop of `steps` that the counter stands at; 0 for no steps.
int32_t StepIndex(int32_t counter, int32_t steps) { return steps ? ((counter % steps) + steps) % steps : 0; }

// A one-pixel-wide run from (x1, y1) to (x2, y2), both included, worked in
// 64 bits and cut to the picture first; an empty run draws nothing.
void Edge(const BlitSurface& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t colour) {
  // Clamping to -1 and to the width leaves an end outside the picture just outside it. Clamping to
  // 0 and width - 1 would pull an edge that is wholly off the picture onto its border.
  const auto col = [&t](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, t.width)); };
  const auto row = [&t](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, t.height)); };
  // Tested on the unclamped values: a reversed run lying beyond the right side would have both
  // ends clamped to the width and no longer look empty.
  if (x2 < x1 || y2 < y1) return;
  FillRect(t, col(x1), row(y1), col(x2), row(y2), colour);
}

// A frame outline from (x1, y1) to (x2, y2), the far edges excluded, with
// corners swapped where the size is negative. Each edge stops one pixel
// short of its end, as a line does, so the far corner stays open.
void Frame(const BlitSurface& t, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  // For x1 = 10 and x2 = 20 the top and bottom edges cover 10 to 18, and the right edge stands at
  // 19 but ends a row above the bottom one, which leaves the corner open. A frame one pixel wide
  // gets no horizontal edges, since Edge drops the reversed run.
  Edge(t, x1, y1, x2 - 2, y1, colour);
  Edge(t, x1, y2 - 1, x2 - 2, y2 - 1, colour);
  Edge(t, x1, y1, x1, y2 - 2, colour);
  Edge(t, x2 - 1, y1, x2 - 1, y2 - 2, colour);
}

// The rectangle a paint covers, grown by each draw (a pixel of margin on
// every side), clipped to the picture when it is remembered.
struct PaintedArea {
  // The reversed limits mark an empty area: the first Add replaces all four, and with no Add x2
  // stays below x1, which DrawUnitPreview turns into an empty rectangle.
  int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
  void Add(int64_t ax1, int64_t ay1, int64_t ax2, int64_t ay2) {
    if (ax2 < ax1) std::swap(ax1, ax2);
    if (ay2 < ay1) std::swap(ay1, ay2);
    auto clampI = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    // Near sides are included and far sides excluded. Add(10, 10, 12, 12) gives 9 to 14, which is
    // pixels 9 to 13: the drawn ones and one of margin on each side. Halving the int range in the
    // clamp keeps the results well away from the values that mean empty.
    x1 = std::min(x1, clampI(ax1 - 1));
    y1 = std::min(y1, clampI(ay1 - 1));
    x2 = std::max(x2, clampI(ax2 + 2));
    y2 = std::max(y2, clampI(ay2 + 2));
  }
};

void Blit(const BlitSurface& t, int32_t routine, int32_t slot, int32_t x, int32_t y, bool mirrored = false,
          PaintedArea* area = nullptr) {
  SpriteView view;
  // A negative slot, or one without a sprite view, draws nothing and does not grow the area.
  if (slot < 0 || !SpriteViewOf(slot, false, view)) return;
  if (area != nullptr) {
    // Wide enough for the frame placed by its offset or mirrored about x.
    const int64_t rx = std::abs(int64_t{view.header.rx}), ry = std::abs(int64_t{view.header.ry});
    const int64_t w = view.header.width, h = view.header.height;
    area->Add(x - rx - w, y - ry - h, x + rx + w, y + ry + h);
  }
  // The mirrored draw takes no routine, so the blend passed in has no effect on it.
  if (mirrored) BlitSpriteRleMirrored(t, view, x, y);
  else BlitSprite(t, CurrentBlitFormat(), routine, view, x, y);
}

// Fires or explosions of a building: entries below `count` whose kind is a
// loaded kind, at their positions around the centre.
void DrawBlasts(const BlitSurface& t, const UnitTypeRecord& r, int32_t count, int32_t kindRow, int32_t first,
                int32_t kinds, int32_t perKind, int32_t frame, int32_t blend, int32_t cx, int32_t cy) {
  if (first < 0) return;
  count = std::clamp(count, 0, 64);
  for (int32_t n = 0; n < count; ++n) {
    // Three rows in sequence describe one blast at index n: its kind in kindRow, then x and y in
    // the next two. The kind is checked because it becomes part of a slot number: fire kind 2 at
    // frame 5 is first + 2 * 63 + 5, or first + 131.
    const int32_t kind = r.aniSequence[kindRow][n];
    if (kind < 0 || kind >= kinds) continue;
    Blit(t, blend, first + kind * perKind + frame, cx + r.aniSequence[kindRow + 1][n],
         cy + r.aniSequence[kindRow + 2][n]);
  }
}

void BlastLabels(PreviewLabels& labels, const UnitTypeRecord& r, int32_t count, int32_t kindRow, int32_t cx,
                 int32_t cy) {
  count = std::clamp(count, 0, 64);
  for (int32_t n = 0; n < count; ++n) {
    const int32_t kind = r.aniSequence[kindRow][n];
    // A kind too high for DrawBlasts still gets its label here; only negative kinds are passed
    // over. The text counts entries from 1, so "3 - 7" is entry 2 with kind 7.
    if (kind < 0) continue;
    labels.texts.push_back({cx + r.aniSequence[kindRow + 1][n] - 15, cy + r.aniSequence[kindRow + 2][n] - 5,
                            Printf("%d - %d", n + 1, kind), 0xFFFFFF, false});
  }
}

void DrawGrid(const BlitSurface& t) {
  const uint16_t white = Rgb(255, 255, 255);
  for (int32_t x = 32; x < t.width; x += 32) DrawLine(t, x, 0, x, t.height - 1, white);
  for (int32_t y = 32; y < t.height; y += 32) DrawLine(t, 0, y, t.width - 1, y, white);
  const uint16_t red = Rgb(250, 0, 0);
  // Rounds the middle down to a grid line, so the red lines fall on white ones and have to be
  // drawn after them. A width of 320 gives 160, and 352 also gives 160 although its middle is 176.
  DrawLine(t, (t.width / 64) * 32, 0, (t.width / 64) * 32, t.height - 1, red);
  DrawLine(t, 0, (t.height / 64) * 32, t.width - 1, (t.height / 64) * 32, red);
}

// Texts and numbers appended into one string, with no temporaries and no
// format call: the labels are made every tick.
void AppendPart(std::string& out, std::string_view text) { out += text; }
void AppendPart(std::string& out, int32_t n) {
  // The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
  // writes no terminator, which is why the end pointer sets the length.
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}
// The fold appends the parts from left to right. Both AppendPart overloads must stay declared
// above this template, because literals and plain ints bring no namespace in which later ones
// would be found.
template <typename... Parts>
std::string Joined(const Parts&... parts) {
  std::string out;
  (AppendPart(out, parts), ...);
  return out;
}
std::string XY(int32_t x, int32_t y) { return Joined("x=", x, ", y=", y); }

// Marker kinds of an archive: kind c is a palette at member c x `stride`
// and `frames` sprites after it. The first failure is listed and ends the
// group.
void LoadMarkerKinds(const char* archive, int32_t kinds, int32_t frames, int32_t stride, const char* noPalette,
                     const char* noFrame, std::vector<std::string>& boxes) {
  for (int32_t c = 0; c < kinds; ++c) {
    // With a stride of 64, kind 2 has its palette at member 128 and its 63 frames at members 129
    // to 191.
    const int32_t palette = PaletteLoadArchiveEntry(archive, static_cast<uint32_t>(c * stride));
    if (palette < 0) {
      boxes.push_back(noPalette);
      return;
    }
    for (int32_t f = 1; f <= frames; ++f) {
      const int32_t slot = SpriteLoadArchiveEntry(archive, static_cast<uint32_t>(c * stride + f));
      if (slot < 0) {
        boxes.push_back(noFrame);
        return;
      }
      SpriteSetColourTable(slot, palette);
    }
  }
}

// A side of at most 8 keeps the grid within 64 tiles, the number of entries used in a row of
// aniSequence.
int32_t GridSide(int32_t v) { return std::clamp(v, 0, 8); }

}  // namespace

PreviewMarkers LoadPreviewMarkers(std::vector<std::string>& boxes) {
  PreviewMarkers m;
  const char* cursor = "RosterData\\0Cursor.qvc";
  const char* burning = "RosterData\\0Burning.qvc";
  const char* explosion = "RosterData\\0Explosion.qvc";
  const int32_t circlePalette = PaletteLoadArchiveEntry(cursor, 0);
  if (circlePalette < 0) boxes.push_back("선택 동그라미 Sprite PNT 데이타 없음.(RosterData\\0Cursor.qvc)");
  // Read before the loads, because the draws reach a sprite by its distance from the group's first
  // slot. The groups must therefore be loaded in one go, with no other sprite loaded in between.
  m.firstCircle = gSpriteStore.count;
  for (int32_t i = 1; i <= kCircles; ++i) {
    const int32_t slot = SpriteLoadArchiveEntry(cursor, static_cast<uint32_t>(i));
    if (slot < 0) {
      boxes.push_back("선택 동그라미 Sprite 데이타 없음.(RosterData\\0Cursor.qvc)");
      break;
    }
    SpriteSetColourTable(slot, circlePalette);
  }
  // A group that stops early leaves its kinds partly loaded; the draws check
  // every slot against the store.
  m.firstFire = gSpriteStore.count;
  LoadMarkerKinds(burning, kFireKinds, kFireSlots, 64, "화염 Sprite PNT 데이타 없음.(RosterData\\0Burning.qvc)",
                  "화염  Sprite 데이타 없음.(RosterData\\0Burning.qvc)", boxes);
  m.firstExplosion = gSpriteStore.count;
  LoadMarkerKinds(explosion, kExplosionKinds, kExplosionSlots, 20,
                  "폭파 Sprite PNT 데이타 없음.(RosterData\\0Explosion.qvc)",
                  "폭파  Sprite 데이타 없음.(RosterData\\0Explosion.qvc)", boxes);
  m.firstUnitSlot = gSpriteStore.count;
  return m;
}

// Cuts the whole store, markers included, so slots kept in a PreviewMarkers no longer hold until
// LoadPreviewMarkers has run again.
void ReleasePreviewSprites() { SpriteStoreTruncate(0); }

// Clears the picture, moves the centre along the walk, draws sprites and then outlines, and
// finally remembers the painted rectangle for the next clear. Texts are not drawn but returned
// with their positions. The state is changed too: the circle size is clamped, and the current
// position and painted rectangle are set.
PreviewLabels DrawUnitPreview(const UnitTypeRecord& r, const UnitAssetCatalogue& catalogue,
                              const PreviewMarkers& markers, PreviewState& s, const BlitSurface& t) {
  PreviewLabels labels;
  const bool building = r.unitKind == 2;
  const int32_t w = t.width, h = t.height;
  const uint16_t fill = building ? 224 : 0;
  PreviewState::Painted& last = s.painted;
  // Clearing only the last painted rectangle works when the same pixels are passed again with the
  // same size and pitch, and nothing else has painted on them in between. Anything drawn below for
  // a non-building must therefore be added to the area, or it would stay behind on the next paint.
  if (!building && last.pixels == t.pixels && last.width == w && last.height == h && last.pitch == t.pitch) {
    for (int32_t y = last.y1; y < last.y2; ++y) std::fill(t.pixels + y * t.pitch + last.x1, t.pixels + y * t.pitch + last.x2, fill);
  } else if (t.pitch == w) {
    std::fill_n(t.pixels, static_cast<size_t>(w) * h, fill);
  } else {
    for (int32_t y = 0; y < h; ++y) std::fill_n(t.pixels + y * t.pitch, w, fill);
  }
  // Remembered as it is left: a building paint or an early return covers
  // what no rectangle says, so the next paint clears all.
  last = {};
  PaintedArea area;
  const int32_t action = ValidAction(s.action);
  const int32_t dir = std::clamp(s.direction, 0, UNIT_DIRECTION_COUNT - 1);
  int32_t cx = w / 2, cy = h / 2;
  if (r.frameCount[action] == 0) {
    labels.texts.push_back({cx - 50, cy, "해당 동작 Sprite 없음", 0xFAFAFA, true});
    return labels;
  }

  const int32_t moveSteps = Steps(r, 1);
  if (action == 1 && moveSteps != 0) {
    int32_t sx = 0, sy = 0;
    // The counter never passes two rounds of the move loop.
    for (int32_t c = 0; c <= std::min(s.step, 2 * moveSteps); ++c) {
      sx = r.moveStride[dir][c % moveSteps][0];
      sy = r.moveStride[dir][c % moveSteps][1];
      cx += sx;
      cy += sy;
    }
    labels.stride = XY(sx, sy);
  } else {
    labels.stride = "없음.";
  }

  // Sprites first, then every outline and mark over them, so none is hidden.
  if (s.circleBox) {
    s.circleSize = std::clamp(s.circleSize, 0, kCircles - 1);
    if (markers.firstCircle >= 0) {
      Blit(t, BLIT_PLAIN, markers.firstCircle + s.circleSize, cx + r.circleX, cy + r.circleY, false, &area);
    }
  }
  const int32_t steps = Steps(r, action);
  const int32_t k = StepIndex(s.step, steps);
  const int32_t f = r.aniSequence[action][k];
  // Directions 5, 6 and 7 can borrow the frames of 3, 2 and 1 and be drawn flipped: 8 - 5 = 3, 8 -
  // 6 = 2, 8 - 7 = 1.
  const bool mirrored = r.mirrorDirections != 0 && dir >= 5;
  const CatalogueRun run = catalogue.FrameRun(action, mirrored ? 8 - dir : dir);
  s.currentPosition = -1;
  // A frame number beyond its direction's run draws nothing rather than a
  // frame of another direction.
  if (f >= 0 && f < run.Length()) {
    // A position counts through the catalogue's frames and is not a sprite slot; FrameSlot
    // translates it. It stays -1 when no frame is drawn.
    s.currentPosition = run.first + f;
    Blit(t, BLIT_PLAIN, catalogue.FrameSlot(s.currentPosition), cx, cy, mirrored, &area);
  }
  if (building) {
    // The show switches draw as many blasts as the record's length for the row, while the pick
    // modes and boxes below use the counts held in the state. No area is passed, as a building
    // paint clears the whole picture next time.
    if (s.showFire) DrawBlasts(t, r, r.aniLength[3], 3, markers.firstFire, kFireKinds, kFireSlots, s.fireFrame, r.fireBlend, cx, cy);
    if (s.showExplosion) {
      DrawBlasts(t, r, r.aniLength[7], 7, markers.firstExplosion, kExplosionKinds, kExplosionSlots, s.explosionFrame,
                 r.explosionBlend, cx, cy);
    }
    if (s.pick == PickMode::kFire || s.fireBox) {
      DrawBlasts(t, r, s.fireCount, 3, markers.firstFire, kFireKinds, kFireSlots, s.fireFrame, r.fireBlend, cx, cy);
    }
    if (s.pick == PickMode::kExplosion || s.explosionBox) {
      DrawBlasts(t, r, s.explosionCount, 7, markers.firstExplosion, kExplosionKinds, kExplosionSlots,
                 s.explosionFrame, r.explosionBlend, cx, cy);
    }
  }

  labels.frame = Joined("동작 SPR : ", f + 1, "/", r.directionStart[action][1]);
  labels.animation = Joined("동작 ANI : ", building ? k : k + 1, "/", r.aniLength[action], ", ", s.pauseCountdown);
  // The total over one round of the move loop in this direction, worked out whatever action is
  // showing.
  int32_t sumX = 0, sumY = 0;
  for (int32_t j = 0; j < moveSteps; ++j) {
    sumX += r.moveStride[dir][j][0];
    sumY += r.moveStride[dir][j][1];
  }
  labels.strideSum = XY(sumX, sumY);

  if (s.hpBarBox) {
    area.Add(int64_t{cx} + r.hpBarX, int64_t{cy} + r.hpBarY, int64_t{cx} + r.hpBarX + std::max(s.hpBarWidth, 0) + 1,
             int64_t{cy} + r.hpBarY + 6);
    // One outline per 4 pixels of width, all from the same corner: they
    // share the top, bottom and left edges, so those are drawn once at the
    // widest, and each outline adds its right edge (only those inside the
    // picture are walked, so a width from a file costs nothing more).
    if (s.hpBarWidth >= 4) {
      // A bar width of 30 is rounded down to 28, so right edges stand at x + 4, x + 8 and so on up
      // to x + 28.
      const int64_t x = int64_t{cx} + r.hpBarX, y = int64_t{cy} + r.hpBarY, widest = s.hpBarWidth / 4 * 4;
      const uint16_t green = Rgb(0, 255, 0);
      Edge(t, x, y, x + widest - 1, y, green);
      Edge(t, x, y + 5, x + widest - 1, y + 5, green);
      Edge(t, x, y, x, y + 4, green);
      // Skips to the first multiple of 4 that lands at column 0 or later: with x = -10 it is 12,
      // giving column 2, since 8 would give column -2. A positive x starts at 4.
      const int64_t first = std::max<int64_t>(4, (-x + 3) / 4 * 4), last = std::min<int64_t>(widest, w - 1 - x);
      for (int64_t bw = first; bw <= last; bw += 4) Edge(t, x + bw, y, x + bw, y + 4, green);
    }
  }
  // Measured from the picture's middle and not from cx and cy, so the rectangles stay put while
  // the walking sprite, its circle and its bar move.
  auto rect = [&](int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour) {
    area.Add(int64_t{w / 2} + x, int64_t{h / 2} + y, int64_t{w / 2} + x + width, int64_t{h / 2} + y + height);
    Frame(t, int64_t{w / 2} + x, int64_t{h / 2} + y, int64_t{w / 2} + x + width, int64_t{h / 2} + y + height, colour);
  };
  if (s.selectBox) rect(r.selectRect[0], r.selectRect[1], r.selectRect[2], r.selectRect[3], Rgb(0, 0, 255));
  if (s.selectBox || building) {
    for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      const uint16_t c = d == dir ? Rgb(250, 0, 0) : Rgb(250, 250, 0);
      const int32_t x = w / 2 + r.weaponStart[d][0], y = h / 2 + r.weaponStart[d][1];
      area.Add(x, y, int64_t{x} + 1, int64_t{y} + 1);
      // FillRect includes both corners, so each weapon point is a mark of 2 by 2 pixels, red for
      // the current direction and yellow for the others.
      FillRect(t, x, y, x + 1, y + 1, c);
    }
  }
  if (s.collisionBox) {
    rect(r.collisionRect[0], r.collisionRect[1], r.collisionRect[2], r.collisionRect[3], Rgb(255, 0, 0));
  }
  if (!building) {
    // The next clear writes through the pixel pointer without checks, so the rectangle must be cut
    // to the picture here.
    last = {t.pixels,
            w,
            h,
            static_cast<int32_t>(t.pitch),
            std::clamp(area.x1, 0, w),
            std::clamp(area.y1, 0, h),
            std::clamp(area.x2, 0, w),
            std::clamp(area.y2, 0, h)};
    // With nothing painted, the clamped limits come out reversed. Zeros make the next clear an
    // empty loop.
    if (last.x2 <= last.x1 || last.y2 <= last.y1) last.x1 = last.y1 = last.x2 = last.y2 = 0;
    return labels;
  }

  labels.texts.push_back({w / 2 + r.exitX, h / 2 + r.exitY, "U", 0xFFFFFF, false});
  if (s.gridBox || s.pick == PickMode::kExit) DrawGrid(t);
  if (s.gridBox && !s.tiles.empty() && s.tilesWidth > 0) {
    // Tiles run row by row. With 4 tiles in a row, tile 6 is column 2 of row 1 and its number goes
    // to (74, 42). The test above keeps the division from meeting a width of 0.
    for (size_t i = 0; i < s.tiles.size(); ++i) {
      labels.texts.push_back({static_cast<int32_t>(i % s.tilesWidth) * 32 + 10,
                              static_cast<int32_t>(i / s.tilesWidth) * 32 + 10, std::to_string(s.tiles[i]), 0xFFFFFF,
                              false});
    }
  }
  // The larger of the two counts is used, so blasts from either source get labels.
  if (s.pick == PickMode::kFire || s.fireBox || s.showFire) BlastLabels(labels, r, std::max(r.aniLength[3], s.fireCount), 3, w / 2, h / 2);
  if (s.pick == PickMode::kExplosion || s.explosionBox || s.showExplosion) {
    BlastLabels(labels, r, std::max(r.aniLength[7], s.explosionCount), 7, w / 2, h / 2);
  }
  return labels;
}

// Returns the path of the file to play, or nothing; no sound is played here. Only actions 2, 3, 4
// and 9 have a slot, and k must equal the slot's soundStep, so most ticks return nothing.
std::optional<std::string> PlayActionSound(const UnitTypeRecord& r, const UnitAssetCatalogue& catalogue,
                                           PreviewState& s, int32_t k) {
  int32_t slot;
  switch (s.action) {
    case 2: slot = 2; break;
    case 3: slot = 4; break;
    case 4: slot = 5; break;
    case 9: slot = 6; break;
    default: return std::nullopt;
  }
  const CatalogueRun run = catalogue.SoundRun(slot);
  if (k != r.soundStep[slot] || r.soundCount[slot] == 0 || run.Length() == 0) return std::nullopt;
  // The count the record holds may come from a file: the choice stays inside
  // the files catalogued for the slot.
  const int32_t count = std::min(r.soundCount[slot], run.Length());
  // A run starting at 12 with 3 files and a random value of 7 picks 12 + 7 % 3 = 13. Raising the
  // count to at least 1 covers a negative count in the record, which would otherwise become a huge
  // divisor.
  const int32_t position = run.first + static_cast<int32_t>(s.random() % static_cast<uint32_t>(std::max(count, 1)));
  const auto& sounds = catalogue.Sounds();
  if (position < 0 || position >= static_cast<int32_t>(sounds.size())) return std::nullopt;
  return std::string(plat::FieldText(r.dataFolder)) + "\\SOUND\\" + sounds[position].name;
}

// Advances the preview by one tick and returns the sound due at the new step. During a pause the
// tick only counts down; once the countdown is at 0, the next tick goes back to step 0 and then
// advances as usual.
std::optional<std::string> PreviewTick(const UnitTypeRecord& r, const UnitAssetCatalogue& catalogue,
                                       PreviewState& s) {
  if (s.paused) {
    if (s.pauseCountdown > 0) {
      --s.pauseCountdown;
      return std::nullopt;
    }
    s.paused = false;
    s.step = 0;
  }
  const int32_t action = ValidAction(s.action);
  if (r.frameCount[action] == 0) return std::nullopt;
  s.step = std::max(s.step, 0) + 1;
  const int32_t steps = Steps(r, action);
  // The move action runs two rounds before it starts over, because DrawUnitPreview places the unit
  // by the strides of both rounds.
  const int32_t loop = action == 1 ? steps * 2 : steps;
  if (s.step >= loop) {
    s.step = 0;
    if (action == 2) {
      s.paused = true;
      s.pauseCountdown = r.attackDelay;
    } else if (action == 3) {
      s.paused = true;
      s.pauseCountdown = r.deathDelay;
      // With a delay, action 3 holds its last step through the pause, whereas action 2 waits at
      // step 0. The max covers an action without steps.
      if (r.deathDelay != 0) s.step = std::max(loop - 1, 0);
    }
  }
  const int32_t k = StepIndex(s.step, steps);
  const CatalogueRun run = catalogue.FrameRun(action, s.direction);
  s.currentPosition = run.first + r.aniSequence[action][k];
  return PlayActionSound(r, catalogue, s, k);
}

// Comparing with >= also brings a frame number that is already too high back to 0.
void PreviewFireTick(PreviewState& s) { s.fireFrame = s.fireFrame >= kFireFrames - 1 ? 0 : s.fireFrame + 1; }
void PreviewExplosionTick(PreviewState& s) {
  s.explosionFrame = s.explosionFrame >= kExplosionFrames - 1 ? 0 : s.explosionFrame + 1;
}

void PreviewStepFirst(PreviewState& s) { s.step = 0; }
void PreviewStepBack(PreviewState& s) {
  if (s.step > 0) --s.step;
}
void PreviewStepForward(const UnitTypeRecord& r, PreviewState& s) {
  // Stepping by hand can go through two rounds for any action: with 5 steps the counter stops at
  // 9, which StepIndex reads as step 4. PreviewStepLast goes to the end of the first round.
  if (s.step + 1 < 2 * Steps(r, ValidAction(s.action))) ++s.step;
}
void PreviewStepLast(const UnitTypeRecord& r, PreviewState& s) { s.step = std::max(Steps(r, ValidAction(s.action)) - 1, 0); }

// The pause and the counter belong to the action being left, so both are reset; otherwise the new
// one could start in a pause or past its end.
void PreviewChooseAction(PreviewState& s, int32_t action) {
  s.action = ValidAction(action);
  s.paused = false;
  s.pauseCountdown = 0;
  s.step = 0;
}

// Changes the stride of the current step in the current direction. As DrawUnitPreview adds strides
// up, later steps of that direction move along with it. Nothing happens outside action 1.
void NudgeStride(UnitTypeRecord& r, const PreviewState& s, int32_t dx, int32_t dy) {
  const int32_t steps = Steps(r, 1);
  if (s.action != 1 || steps == 0) return;
  const int32_t d = std::clamp(s.direction, 0, 7), i = StepIndex(s.step, steps);
  r.moveStride[d][i][0] += dx;
  r.moveStride[d][i][1] += dy;
}

// Derives the strides of the other seven directions from the x stride of direction 2, overwriting
// what they held. An x of 10 gives (0, -10) for direction 0 and (7, 7) for direction 3, as 10 /
// 1.414 is cut to 7. Cutting towards zero keeps opposite diagonals equal in size.
void SpreadStrides(UnitTypeRecord& r) {
  const double root2 = std::sqrt(2.0);
  for (int32_t i = 0; i < Steps(r, 1); ++i) {
    const int32_t s = r.moveStride[2][i][0];
    for (int32_t d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      if (d == 2) continue;
      for (int32_t axis = 0; axis < 2; ++axis) {
        const int32_t v = kUnitVector[d][axis] * s;
        r.moveStride[d][i][axis] = d % 2 == 0 ? v : static_cast<int32_t>(std::trunc(v / root2));
      }
    }
  }
}

std::optional<std::pair<int32_t, int32_t>> PreviewPoint(const ControlRect& c, int32_t x, int32_t y) {
  // Points on the control's outermost pixels on all four sides count as outside. Inside, the
  // result is measured from the middle: with left 100 and width 320, x = 300 gives 40.
  if (x <= c.left || y <= c.top || x >= c.left + c.width || y >= c.top + c.height) return std::nullopt;
  return std::pair{x - (c.left + c.width / 2), y - (c.top + c.height / 2)};
}

void PickArm(PreviewState& s, PickMode mode) {
  s.pick = mode;
  // A drag must begin with a new press, so one left over from an earlier mode cannot carry on in
  // this one. The box switched on below makes the item being placed visible.
  s.buttonDown = false;
  switch (mode) {
    case PickMode::kSelect: s.selectBox = true; break;
    case PickMode::kCollision: s.collisionBox = true; break;
    case PickMode::kCircle: s.circleBox = true; break;
    case PickMode::kHpBar: s.hpBarBox = true; break;
    default: break;
  }
}

namespace {

// The offset of the rectangle a picking mode places, 0 for the other modes.
size_t RectOffset(PickMode mode) {
  return mode == PickMode::kSelect      ? offsetof(UnitTypeRecord, selectRect)
         : mode == PickMode::kCollision ? offsetof(UnitTypeRecord, collisionRect)
                                        : 0;
}

void SetRect(UnitTypeRecord& r, size_t offset, const int32_t (&q)[4]) {
  std::memcpy(reinterpret_cast<char*>(&r) + offset, q, sizeof q);
}

void FarCorner(int32_t& origin, int32_t& size, int32_t pointer) {
  size = pointer;
  // A pointer before the origin becomes the new origin, so the size never turns negative: origin
  // 10 and pointer 4 give origin 4 and size 6.
  if (pointer < origin) {
    size = origin;
    origin = pointer;
  }
  size -= origin;
}

}  // namespace

void PickButtonDown(UnitTypeRecord& r, PreviewState& s, std::optional<std::pair<int32_t, int32_t>> p, bool ctrl) {
  // With ctrl held, a press places the weapon point of the current direction in any mode and
  // leaves the mode as it is.
  if (ctrl && p) {
    const int32_t d = std::clamp(s.direction, 0, 7);
    r.weaponStart[d][0] = p->first;
    r.weaponStart[d][1] = p->second;
    return;
  }
  switch (s.pick) {
    case PickMode::kSelect:
    case PickMode::kCollision:
      if (!p) return;
      s.buttonDown = true;
      // The rectangle starts at the pressed point with no size; PickMove then stretches it.
      SetRect(r, RectOffset(s.pick), {p->first, p->second, 0, 0});
      break;
    case PickMode::kCircle:
      if (!p) return;
      s.buttonDown = true;
      r.circleX = p->first;
      r.circleY = p->second;
      break;
    case PickMode::kHpBar:
      if (!p) return;
      s.buttonDown = true;
      r.hpBarX = p->first;
      r.hpBarY = p->second;
      break;
    case PickMode::kExit:
      if (p) {
        r.exitX = p->first;
        r.exitY = p->second;
      }
      // One press ends this mode, even a press outside the picture, which leaves the exit
      // unchanged.
      s.pick = PickMode::kNone;
      break;
    default:
      break;
  }
}

void PickMove(UnitTypeRecord& r, PreviewState& s, std::optional<std::pair<int32_t, int32_t>> p) {
  if (!s.buttonDown) return;
  // Leaving the picture during a drag ends the mode but does not undo it: the record keeps the
  // last values written.
  if (!p) {
    s.pick = PickMode::kNone;
    s.buttonDown = false;
    return;
  }
  if (const size_t offset = RectOffset(s.pick)) {
    int32_t q[4];
    std::memcpy(q, reinterpret_cast<const char*>(&r) + offset, sizeof q);
    FarCorner(q[0], q[2], p->first);
    FarCorner(q[1], q[3], p->second);
    SetRect(r, offset, q);
  } else if (s.pick == PickMode::kCircle) {
    r.circleX = p->first;
    r.circleY = p->second;
  } else if (s.pick == PickMode::kHpBar) {
    r.hpBarX = p->first;
    r.hpBarY = p->second;
  }
}

void PickButtonUp(UnitTypeRecord& r, PreviewState& s, std::optional<std::pair<int32_t, int32_t>> p,
                  std::optional<std::pair<int32_t, int32_t>> cell) {
  switch (s.pick) {
    case PickMode::kSelect:
    case PickMode::kCollision:
    case PickMode::kCircle:
    case PickMode::kHpBar:
      // A release counts only after a press made in this mode; without one the mode stays armed.
      if (s.buttonDown && p) {
        s.pick = PickMode::kNone;
        s.buttonDown = false;
      }
      break;
    case PickMode::kFire:
    case PickMode::kExplosion: {
      if (!p) {
        s.pick = PickMode::kNone;
        break;
      }
      // x goes into row 4 or 8 and y into the row after it, where DrawBlasts reads them. The mode
      // stays on so that more blasts can be placed, until a click outside the picture ends it.
      const int32_t row = s.pick == PickMode::kFire ? 4 : 8;
      const int32_t n = std::clamp(s.pick == PickMode::kFire ? s.fireNumber : s.explosionNumber, 0, 63);
      r.aniSequence[row][n] = p->first;
      r.aniSequence[row + 1][n] = p->second;
      break;
    }
    case PickMode::kTiles: {
      if (!p) {
        // A click outside the picture ends tile editing and writes the tiles into the record.
        TileAttributesStop(r, s);
        break;
      }
      const int32_t gw = GridSide(r.gridWidth), gh = GridSide(r.gridHeight);
      if (cell && cell->first >= 0 && cell->second >= 0 && cell->first < gw && cell->second < gh) {
        const size_t i = static_cast<size_t>(cell->second * gw + cell->first);
        // The record's grid may have changed size since the tiles were set up, so the index is
        // also checked against them. A click turns any nonzero tile to 0 and a 0 to 1.
        if (i < s.tiles.size()) s.tiles[i] = s.tiles[i] ? 0 : 1;
      }
      break;
    }
    default:
      break;
  }
}

void TileAttributesStart(const UnitTypeRecord& r, PreviewState& s) {
  s.pick = PickMode::kTiles;
  s.gridBox = true;
  const int32_t gw = GridSide(r.gridWidth), gh = GridSide(r.gridHeight);
  s.tiles.assign(static_cast<size_t>(gw * gh), 0);
  s.tilesWidth = gw;
  // A length of 0 means no tiles have been stored, and the grid starts as all zeros. Any other
  // length is only a sign that row 6 is filled: the number of tiles read comes from the grid's
  // sides.
  if (r.aniLength[6] != 0) {
    for (size_t i = 0; i < s.tiles.size(); ++i) s.tiles[i] = r.aniSequence[6][i];
  }
}

void TileAttributesStop(UnitTypeRecord& r, PreviewState& s) {
  s.pick = PickMode::kNone;
  s.gridBox = false;
  const int32_t gw = GridSide(r.gridWidth), gh = GridSide(r.gridHeight);
  r.aniLength[6] = gw * gh;
  // Bounded by the tiles held in the state as well as by the grid, since the sides are read afresh
  // here and may have grown since TileAttributesStart.
  for (int32_t i = 0; i < gw * gh && static_cast<size_t>(i) < s.tiles.size(); ++i) r.aniSequence[6][i] = s.tiles[i];
}
