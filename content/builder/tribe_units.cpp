// The playable types of the four tribes in the unit archive (member = type):
// per tribe its builder, main building, supply building and third building,
// the types the computer players' tribe tables name, and two fighters, one
// for close combat and one that shoots; and the detectors, transports and
// counter answers of tribe_specials.h.
//
// The records are written once, for the first tribe, in records/; another
// tribe's record is the same with every type number it names (the types
// required, built and trained) replaced by its own tribe's type of the same
// role. Pictures are drawn here in the tribe's colour, with the parts the
// game paints in the owner's colours (palette entries 245-254) as a band or
// banner; the walk table, frame and sound counts, direction starts and
// animations follow from what is drawn.
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/record_sources.h"
#include "content/builder/tribe_specials.h"
#include "world/records/unit_bundle.h"

namespace content {

namespace {

constexpr int kUnitTribes = 4;

enum Role { kBuilder, kMain, kSupply, kThird, kFighter, kShooter, kRoleCount, kScout = kRoleCount };

struct RoleSource {
  const char* file;
  int32_t types[kUnitTribes];  // by tribe
};
constexpr RoleSource kRoles[kRoleCount] = {
    {"unit_000.txt", {0, 16, 32, 48}},      {"unit_096.txt", {96, 112, 128, 144}},
    {"unit_098.txt", {98, 114, 130, 146}},  {"unit_101.txt", {101, 117, 133, 149}},
    {"unit_003.txt", {3, 18, 33, 50}},      {"unit_002.txt", {2, 17, 40, 51}},
};

// Records a tribe's type sets over the record it shares: the remote worker
// of the second tribe harvests from beside its resource cell, so it reaches
// farther than the other builders.
struct TribeDifference {
  int32_t type;
  const char* file;
};
constexpr TribeDifference kTribeDifferences[] = {{16, "unit_016.txt"}};

// Hues of the record palette (RecordHue) by tribe; the owner's colours take
// shade 34 of hue 5, inside the team entries.
constexpr int kTribeHue[kUnitTribes] = {5, 2, 1, 4};
constexpr int kBodyShadeMax = 28;  // shades of hue 5 above this are team entries
constexpr uint8_t kTeam = 16 + 5 * 40 + 34;
constexpr uint8_t kUnitOutline = 2;
constexpr uint8_t kUnitGrey = 9;
constexpr uint8_t kLight = 14;
constexpr uint8_t kBerry = 16 + 30;   // hue 0 (red)
constexpr uint8_t kUnitWater = 16 + 150;  // hue 3 (blue)

// The actions each kind of unit has pictures for: the builder all 14, the
// fighters guard, move, attack and death.
constexpr int kFighterActions = UNIT_DEATH_ACTION + 1;

// Steps of a walk table by facing 1-8 (north first, clockwise).
constexpr int32_t kFacing[UNIT_DIRECTION_COUNT][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                       {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The tribe-`tribe` type of the role that tribe-0 type `type` has.
int32_t TribeType(int32_t type, int tribe) {
  for (const RoleSource& role : kRoles) {
    if (role.types[0] == type) return role.types[tribe];
  }
  throw std::runtime_error("records: type " + std::to_string(type) + " has no role in every tribe");
}

UnitTypeRecord TribeRecord(const BuildPaths& paths, Role role, int tribe) {
  UnitTypeRecord r = UnitSource(paths, kRoles[role].file);
  // The lists are packed fields: each element is read and written by value.
  for (uint32_t i = 0; i < r.requiredCount && i < 16; ++i) r.requiredTypes[i] = TribeType(r.requiredTypes[i], tribe);
  for (uint32_t i = 0; i < r.buildableCount && i < 16; ++i)
    r.buildableTypes[i] = TribeType(r.buildableTypes[i], tribe);
  for (uint32_t i = 0; i < r.producibleCount && i < 16; ++i)
    r.producibleTypes[i] = TribeType(r.producibleTypes[i], tribe);
  // A tribe's own differences from the first tribe's record.
  for (const TribeDifference& d : kTribeDifferences)
    if (d.type == kRoles[role].types[tribe] && tribe != 0) r = UnitSourceOver(paths, d.file, r);
  TribeSpecialsOver(r, kRoles[role].types[tribe], tribe);
  return r;
}

// ----- units -----------------------------------------------------------------

// A figure of `role` facing `d` (0 north, clockwise) in frame `frame` (0, 1)
// of `action`: a body in the tribe's hue with a band in the owner's colours
// and what it holds pointing where it faces.
Canvas FigureCanvas(Role role, int tribe, int action, int d, int frame) {
  Canvas c(32, 32);
  const int hue = kTribeHue[tribe];
  const double angle = d * M_PI / 4;
  const double fx = std::sin(angle), fy = -std::cos(angle);
  if (action == UNIT_DEATH_ACTION) {
    // Falling over, then lying flat.
    const int r = 9 - frame * 2;
    c.FillCircle(16 + Round(fx * frame * 3), 18 + frame * 3, r, RecordHue(hue, 10 - frame * 4));
    c.FillRect(16 - r / 2, 18 + frame * 3, r, 2, kTeam);
    return c;
  }
  const int bob = frame;
  const int cx = 16, cy = 16 + bob;
  c.FillCircle(cx + 1, cy + 3, 9, 1);  // shadow
  c.FillCircle(cx, cy, 9, kUnitOutline);
  c.FillCircle(cx, cy, 8, RecordHue(hue, std::min(kBodyShadeMax, 14 + action)));
  c.FillRect(cx - 7, cy - 1, 15, 3, kTeam);
  // Feet apart while walking.
  if (action == 1 || action == 5 || action == 6 || action == 10 || action == 11) {
    const int side = frame == 0 ? 1 : -1;
    c.FillCircle(cx + Round(-fy * 5 * side), cy + Round(fx * 5 * side), 2, kUnitOutline);
  }
  // What it holds, further out while striking or working.
  const bool striking = frame == 1 && (action == 2 || action == 4 || action == 7 || action == 8 || action == 9 ||
                                       action == 12 || action == 13);
  const double reach = striking ? 14 : 11;
  const int hx = cx + Round(fx * reach), hy = cy + Round(fy * reach);
  switch (role) {
    case kBuilder:
      for (int k = 4; k <= static_cast<int>(reach); ++k) c.Set(cx + Round(fx * k), cy + Round(fy * k), kUnitGrey);
      c.FillRect(hx - 2, hy - 2, 5, 5, kUnitGrey);
      break;
    case kFighter:
      for (int k = 2; k <= static_cast<int>(reach) + 2; ++k) c.Set(cx + Round(fx * k), cy + Round(fy * k), kLight);
      break;
    case kScout:  // a lantern held out ahead
      c.FillCircle(hx, hy, 3, kLight);
      c.Set(hx, hy, kBerry);
      break;
    default: {  // the shooter's sling, and the stone while throwing
      for (int a = -3; a <= 3; ++a) {
        const double t = angle + a * 0.25;
        c.Set(cx + Round(std::sin(t) * 10), cy - Round(std::cos(t) * 10), kLight);
      }
      if (striking) c.FillCircle(hx, hy, 2, kUnitGrey);
      break;
    }
  }
  // Carried food or water.
  if (action == 6 || action == 8) c.FillCircle(cx - Round(fx * 6), cy - Round(fy * 6), 3, kBerry);
  if (action == 11 || action == 13) c.FillCircle(cx - Round(fx * 6), cy - Round(fy * 6), 3, kUnitWater);
  return c;
}

std::string FigureFrame(Role role, int tribe, int action, int d, int frame) {
  return CentredSprite(FigureCanvas(role, tribe, action, d, frame));
}

// Short sounds by kind, pitched by tribe and role.
std::string UnitSound(Role role, int tribe, int kind) {
  const int pitch = 60 + tribe * 3 + role * 2 + kind;
  switch (kind) {
    case 2: return ToneWave(pitch + 12, 0.06, Wave::kNoise);  // attack
    case 4: return ToneWave(pitch - 12, 0.1, Wave::kSaw);     // death
    default: return ToneWave(pitch, 0.05, Wave::kTriangle);
  }
}

UnitBundleParts Figure(const UnitTypeRecord& record, Role role, int tribe) {
  UnitBundleParts p;
  p.record = record;
  p.palette = PaletteFileEncode(RecordPalette());
  const int actions = role == kBuilder ? UNIT_ACTION_COUNT : kFighterActions;
  for (int a = 0; a < actions; ++a) {
    for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
      p.record.directionStart[a][d] = d * kUnitFramesPerDirection;
      for (int f = 0; f < kUnitFramesPerDirection; ++f) p.frames[a].push_back(FigureFrame(role, tribe, a, d, f));
    }
    p.record.aniLength[a] = kUnitFramesPerDirection;
    for (int f = 0; f < kUnitFramesPerDirection; ++f) p.record.aniSequence[a][f] = f;
  }
  // Three pixels a step along an axis, two each way on a diagonal.
  for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
    const int step = d % 2 == 0 ? 3 : 2;
    for (int f = 0; f < 64; ++f) {
      p.record.moveStride[d][f][0] = kFacing[d][0] * step;
      p.record.moveStride[d][f][1] = kFacing[d][1] * step;
    }
  }
  const int kinds[] = {0, 1, 2, 4, 7};  // selection, move, attack, death, ready
  if (role == kBuilder) {
    for (int s = 0; s < UNIT_SOUND_KIND_COUNT; ++s) p.sounds[s].push_back(UnitSound(role, tribe, s));
  } else {
    for (int s : kinds) p.sounds[s].push_back(UnitSound(role, tribe, s));
  }
  p.record.spriteFileCount = actions * UNIT_DIRECTION_COUNT * kUnitFramesPerDirection;
  for (const auto& sounds : p.sounds) p.record.soundFileCount += static_cast<int32_t>(sounds.size());
  return p;
}

// ----- buildings -------------------------------------------------------------

// Construction stage `stage` (0-2; 2 is the finished building) of a building
// the size of its footprint, with a banner in the owner's colours.
Canvas BuildingCanvas(Role role, int tribe, int width, int height, int stage) {
  Canvas c(width, height);
  const int hue = kTribeHue[tribe];
  const int wall = height / 3;
  const int top = height - (height - wall) * (stage + 1) / 3;
  // Shadow, then the walls rising with the stage, then the roof once done.
  c.FillRect(6, height - 6, width - 8, 6, 1);
  c.FillRect(4, top, width - 8, height - 6 - top, RecordHue(hue, 12 + role));
  c.FrameRect(4, top, width - 8, height - 6 - top, kUnitOutline);
  if (stage < 2) {
    for (int x = 8; x < width - 8; x += 12) c.FillRect(x, top - 6, 2, height - top, kUnitGrey);  // scaffolding
    return c;
  }
  for (int y = 0; y < wall; ++y) {
    const int half = (width / 2 - 2) * (y + 1) / wall;
    c.FillRect(width / 2 - half, y + 2, 2 * half, 1, RecordHue(hue, 22 + (y * 6) / wall));
  }
  c.FillRect(width / 2 - 6, height - 20, 12, 14, kUnitOutline);   // door
  c.FillRect(width / 2 + 8, 2, 2, wall, kUnitGrey);                // banner pole
  c.FillRect(width / 2 + 10, 2, 12, 8, kTeam);                 // banner
  if (role == kSupply) c.FillCircle(width / 4, height - 18, 4, kBerry);
  if (role == kThird) c.FillCircle(width * 3 / 4, wall + 8, 5, kUnitWater);
  return c;
}

// A building's pictures hang from its position, the top-left corner of its
// footprint, so that they cover the footprint the game places it on.
std::string FootprintSprite(const Canvas& c) { return CanvasSprite(c, 0, 0); }

std::string BuildingStage(Role role, int tribe, int width, int height, int stage) {
  return FootprintSprite(BuildingCanvas(role, tribe, width, height, stage));
}

// Smoke rising from the roof while the building trains or researches, drawn
// over the finished picture.
std::string SmokeFrame(int width, int height, int frame) {
  Canvas c(width, height);
  for (int k = 0; k < 3; ++k) c.FillCircle(width / 4 + k * 3, height / 5 - frame * 4 - k * 5, 3 + k + frame, 12 - k);
  return FootprintSprite(c);
}

// The banner's tip fluttering over the finished picture while the building
// stands idle (frame 0 or 1).
std::string BannerFrame(int width, int height, int frame) {
  Canvas c(width, height);
  c.FillRect(width / 2 + 22, 3 + frame * 2, 3, 5, kTeam);
  return FootprintSprite(c);
}

UnitBundleParts Building(const BuildPaths& paths, Role role, int tribe) {
  UnitBundleParts p;
  p.record = TribeRecord(paths, role, tribe);
  p.palette = PaletteFileEncode(RecordPalette());
  const int width = p.record.gridWidth * 32, height = p.record.gridHeight * 32;
  for (int stage = 0; stage < 3; ++stage) p.frames[0].push_back(BuildingStage(role, tribe, width, height, stage));
  p.record.aniLength[0] = 3;
  for (int f = 0; f < 3; ++f) p.record.aniSequence[0][f] = f;
  // Idle: the finished picture with the banner fluttering over it. The loop
  // is eight steps long, the pace at which an idle building looks about
  // for targets without a loop of its own.
  constexpr int kLooping = 1, kLoopSteps = 8;
  for (int f = 0; f < 2; ++f) p.frames[kLooping].push_back(BannerFrame(width, height, f));
  p.record.aniLength[kLooping] = kLoopSteps;
  for (int step = 0; step < kLoopSteps; ++step) p.record.aniSequence[kLooping][step] = step * 2 / kLoopSteps;
  if (p.record.producibleCount > 0) {
    constexpr int kProduction = 11;
    for (int f = 0; f < 2; ++f) p.frames[kProduction].push_back(SmokeFrame(width, height, f));
    p.record.aniLength[kProduction] = 2;
    p.record.aniSequence[kProduction][1] = 1;
  }
  p.sounds[0] = {ToneWave(48 + tribe * 3 + role, 0.12, Wave::kSquare)};
  p.record.spriteFileCount = static_cast<int32_t>(p.frames[0].size() + p.frames[1].size() + p.frames[11].size());
  p.record.soundFileCount = 1;
  return p;
}

}  // namespace

std::map<int, std::string> TribeUnitBundles(const BuildPaths& paths) {
  std::map<int, std::string> members;
  for (int tribe = 0; tribe < kUnitTribes; ++tribe) {
    for (int role = 0; role < kRoleCount; ++role) {
      const Role r = static_cast<Role>(role);
      const bool building = r == kMain || r == kSupply || r == kThird;
      members[kRoles[role].types[tribe]] =
          UnitBundleBytes(building ? Building(paths, r, tribe) : Figure(TribeRecord(paths, r, tribe), r, tribe));
    }
  }
  // The detectors, transports and counter answers the computer players train.
  for (const TribeSpecialType& s : TribeSpecialTypes()) {
    const bool scout = s.kind == SpecialKind::kScout || s.kind == SpecialKind::kCarrier;
    members[s.type] = UnitBundleBytes(Figure(TribeSpecialRecord(paths, s), scout ? kScout : kFighter, s.tribe));
  }
  return members;
}

std::map<int32_t, Canvas> TribeUnitPictures(const BuildPaths& paths) {
  std::map<int32_t, Canvas> pictures;
  constexpr int kFacingSouth = 4;
  for (int tribe = 0; tribe < kUnitTribes; ++tribe) {
    for (int role = 0; role < kRoleCount; ++role) {
      const Role r = static_cast<Role>(role);
      const int32_t type = kRoles[role].types[tribe];
      if (r == kMain || r == kSupply || r == kThird) {
        const UnitTypeRecord record = TribeRecord(paths, r, tribe);
        pictures.emplace(type, BuildingCanvas(r, tribe, record.gridWidth * 32, record.gridHeight * 32, 2));
      } else {
        pictures.emplace(type, FigureCanvas(r, tribe, 0, kFacingSouth, 0));
      }
    }
  }
  for (const TribeSpecialType& s : TribeSpecialTypes()) {
    const bool scout = s.kind == SpecialKind::kScout || s.kind == SpecialKind::kCarrier;
    pictures.emplace(s.type, FigureCanvas(scout ? kScout : kFighter, s.tribe, 0, kFacingSouth, 0));
  }
  return pictures;
}

}  // namespace content
