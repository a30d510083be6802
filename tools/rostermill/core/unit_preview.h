// The unit form's sprite preview: draws the current type's action in one of
// eight directions into a W x H buffer of 5-5-5 pixels through the engine's
// sprite store and blitters, with the selection circle, health bar,
// rectangles and missile start points over it; steps the animation on a
// timer; picks positions by mouse into the record; for buildings also draws
// fires, explosions, the tile grid and the exit point. Texts are returned for
// the window to draw over the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/rostermill/core/unit_asset_scan.h"
#include "w95_lib/blit/blit_surface.h"

// The marker sprites every preview shares, loaded once from the RosterData
// archives: 64 selection circles, 9 fire kinds of 63 frames, 5 explosion
// kinds of 19 frames.
struct PreviewMarkers {
  int32_t firstCircle = -1;
  int32_t firstFire = -1;
  int32_t firstExplosion = -1;
  int32_t firstUnitSlot = 0;  // the store's count after the markers
};
// Loads the three groups, listing a message-box text for each failure; a
// failed group stops where it failed and the others still load.
PreviewMarkers LoadPreviewMarkers(std::vector<std::string>& boxes);
// Empties the sprite store when the form goes away.
void ReleasePreviewSprites();

inline constexpr int32_t kPreviewTimerMs = 62;
inline constexpr int32_t kFireFrames = 48;       // of the 63 a fire kind holds
inline constexpr int32_t kExplosionFrames = 16;  // of 19

enum class PickMode { kNone, kSelect, kCollision, kCircle, kHpBar, kExit, kFire, kExplosion, kTiles };

struct PreviewState {
  int32_t action = 0;
  int32_t direction = 0;
  int32_t step = 0;
  bool paused = false;
  int32_t pauseCountdown = 0;
  int32_t fireFrame = 0;
  int32_t explosionFrame = 0;
  bool showFire = false;
  bool showExplosion = false;
  bool circleBox = false, selectBox = false, collisionBox = false, hpBarBox = false;
  bool gridBox = false, fireBox = false, explosionBox = false;
  int32_t circleSize = 0;   // from edit 1181, lowered to 63 when drawn
  int32_t hpBarWidth = 24;  // from edit 1187, a multiple of 4 once typed
  PickMode pick = PickMode::kNone;
  bool buttonDown = false;
  int32_t fireNumber = 0;       // 0-7
  int32_t explosionNumber = 0;  // 0-7
  int32_t fireCount = 0;        // the fire count combo
  int32_t explosionCount = 0;
  std::vector<int32_t> tiles;   // the tile attributes being edited
  int32_t tilesWidth = 0;       // grid width the tiles were made for
  std::mt19937 random{1};
  int32_t currentPosition = -1;  // frame-list position drawn last
  // What the last unit paint covered, so the next paint of the same picture
  // clears only that: the picture (pixels, size) and the covered rectangle,
  // x1, y1 inside, x2, y2 past it. No picture: the next paint clears all.
  struct Painted {
    const uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0, pitch = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  } painted;
};

// A text the window draws over the preview at picture coordinates.
struct PreviewText {
  int32_t x, y;
  std::string text;  // UTF-8
  uint32_t rgb;      // 0xRRGGBB
  bool opaque;       // on black, else transparent
};

struct PreviewLabels {
  std::string stride;     // field 1164
  std::string frame;      // label 1173
  std::string animation;  // label 1178
  std::string strideSum;  // label 1254
  std::vector<PreviewText> texts;
};

// Paints the preview of `record` (a building when its kind is 2) into
// `target`, a W x H buffer of 5-5-5 pixels, and returns the form's labels.
// A unit painted again into the same buffer, left as the last paint left
// it, has only what that paint covered cleared.
PreviewLabels DrawUnitPreview(const UnitTypeRecord& record, const UnitAssetCatalogue& catalogue,
                              const PreviewMarkers& markers, PreviewState& state, const BlitSurface& target);

// One tick of the animation timer; returns the path of a sound to play.
std::optional<std::string> PreviewTick(const UnitTypeRecord& record, const UnitAssetCatalogue& catalogue,
                                       PreviewState& state);
// The sound of step k of the action: attack, death, gathering and repair
// sound their slot when k is the slot's step; a random file of the slot
// from "<dataFolder>\SOUND".
std::optional<std::string> PlayActionSound(const UnitTypeRecord& record, const UnitAssetCatalogue& catalogue,
                                           PreviewState& state, int32_t k);
// Timers 10 and 11: the next fire and explosion frame.
void PreviewFireTick(PreviewState& state);
void PreviewExplosionTick(PreviewState& state);

// Stepping buttons and direction: each changes the step counter or direction.
void PreviewStepFirst(PreviewState& state);
void PreviewStepBack(PreviewState& state);
void PreviewStepForward(const UnitTypeRecord& record, PreviewState& state);
void PreviewStepLast(const UnitTypeRecord& record, PreviewState& state);
// The action chosen in the list: ends a pause, moves to the first frame.
void PreviewChooseAction(PreviewState& state, int32_t action);

// Stride tools of the move action.
void NudgeStride(UnitTypeRecord& record, const PreviewState& state, int32_t dx, int32_t dy);
void SpreadStrides(UnitTypeRecord& record);

// A screen point relative to the control's centre, when it lies strictly
// inside the control's rectangle (left, top, width, height).
struct ControlRect {
  int32_t left, top, width, height;
};
std::optional<std::pair<int32_t, int32_t>> PreviewPoint(const ControlRect& control, int32_t x, int32_t y);

// Picking by mouse, with points relative to the control's centre (nullopt
// when outside the control). Each writes the record at once.
void PickArm(PreviewState& state, PickMode mode);
void PickButtonDown(UnitTypeRecord& record, PreviewState& state, std::optional<std::pair<int32_t, int32_t>> point,
                    bool ctrl);
void PickMove(UnitTypeRecord& record, PreviewState& state, std::optional<std::pair<int32_t, int32_t>> point);
// `cell` is the grid cell of the release for tile picking.
void PickButtonUp(UnitTypeRecord& record, PreviewState& state, std::optional<std::pair<int32_t, int32_t>> point,
                  std::optional<std::pair<int32_t, int32_t>> cell = std::nullopt);
// The tile-attribute toggle: starts with the record's attributes, stops by
// writing them back.
void TileAttributesStart(const UnitTypeRecord& record, PreviewState& state);
void TileAttributesStop(UnitTypeRecord& record, PreviewState& state);
