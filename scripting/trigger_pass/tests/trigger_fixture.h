// A small world for trigger tests: a 64 x 64 passable map, players 0-7 of
// which 4-7 are empty slots, units placed by hand, and helpers that fill
// teams, locations and triggers of the block.
#pragma once

#include <cstring>
#include <initializer_list>

#include "scripting/trigger_pass/trigger_actions.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "scripting/triggers/trigger_block.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/testing/empty_world.h"
#include "world/units/unit_bits.h"

namespace trigger_test {

inline constexpr int32_t kWalker = 1;
inline constexpr int32_t kHut = 100;

inline void TriggerWorld() {
  EmptyWorld(64, 64);
  for (uint32_t& cell : gMapTerrain) cell = TERRAIN_GROUND_PASSABLE;
  for (int p = 0; p < 8; ++p) gPlayerSlots.types[p] = p < 4 ? 0 : 20;
  gUnitTypes[kWalker].version = 100;
  gUnitTypes[kWalker].hp = 40;
  gUnitTypes[kWalker].mp = 10;
  gUnitTypes[kWalker].selectRect[0] = -8;  // left, top, right, bottom offsets
  gUnitTypes[kWalker].selectRect[1] = -8;
  gUnitTypes[kWalker].selectRect[2] = 8;
  gUnitTypes[kWalker].selectRect[3] = 8;
  ItemTableReset();
  gItemCount = 10;
  TriggerBlockReset();
  TriggerClearRuntime();
  TriggerServicesReset();
}

// A living unit placed by hand (no creation rules).
inline uint32_t PlaceUnit(int32_t owner, int32_t x, int32_t y, int32_t type = kWalker) {
  const uint32_t u = UnitAlloc();
  UnitRecord& r = UnitAt(u);
  r.type = static_cast<uint32_t>(type);
  r.owner = static_cast<uint32_t>(owner);
  r.x = x;
  r.y = y;
  r.cellX = x & ~31;
  r.cellY = y & ~31;
  r.life = LIFE_IN_PLAY;
  r.maxHp = r.hp = 40;
  r.maxMp = r.mp = 10;
  r.state = 1;
  r.pending = {};
  r.queueCount = 0;
  return u;
}
inline void Kill(uint32_t unit) { UnitAt(unit).life |= LIFE_DEAD; }

inline TriggerTeam& Team(int t, std::initializer_list<uint32_t> units) {
  TriggerTeam& team = gTriggerBlock.teams[t];
  team = {};
  team.inUse = 1;
  int slot = 0;
  for (uint32_t u : units) team.members[slot++] = static_cast<int32_t>(u / UNIT_RECORD_SIZE);
  team.memberCount = static_cast<int32_t>(units.size());
  return team;
}

inline TriggerLocation& Location(int l, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TriggerLocation& loc = gTriggerBlock.locations[l];
  loc = {};
  loc.inUse = 1;
  loc.left = left;
  loc.top = top;
  loc.right = right;
  loc.bottom = bottom;
  return loc;
}

inline void SetParams(TriggerAction& a, std::initializer_list<int32_t> p) {
  int i = 0;
  for (int32_t v : p) std::memcpy(a.params + 4 * i++, &v, 4);
}
inline void SetText(TriggerAction& a, int offset, const char* text) {
  std::memcpy(a.params + offset, text, std::strlen(text) + 1);
}

inline TriggerRecord& Trigger(int i, int32_t condition, std::initializer_list<int32_t> cp, int32_t action,
                              std::initializer_list<int32_t> ap = {}) {
  TriggerRecord& r = gTriggerBlock.triggers[i];
  r = {};
  r.inUse = 1;
  r.enabled = 1;
  r.condition.code = condition;
  int k = 0;
  for (int32_t v : cp) r.condition.p[k++] = v;
  r.action.code = action;
  SetParams(r.action, ap);
  return r;
}

// Runs one action as trigger 0 would.
inline void RunAction(int32_t code, std::initializer_list<int32_t> p) {
  TriggerAction a{};
  a.code = code;
  SetParams(a, p);
  gTriggerCurrent = 0;
  TriggerRunAction(a);
  gTriggerCurrent = -1;
}

inline void NextTick() { ++gMapHeaderBlock.tick; }

// A renderer that counts its frames and moves a 640 x 480 view; each frame
// draws the triggers' texts, after the frame pass when `framePass` is set.
struct FakeRenderer {
  static inline int frames = 0;
  static inline bool framePass = false;
  static inline int32_t viewX = 0, viewY = 0;
  static void Install(bool withFramePass) {
    frames = 0;
    framePass = withFramePass;
    viewX = viewY = 0;
    gTriggerServices.viewRect = [](int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
      *x = viewX, *y = viewY, *w = 640, *h = 480;
    };
    gTriggerServices.viewCentreOn = [](int32_t x, int32_t y) { viewX = x - 320, viewY = y - 240; };
    gTriggerServices.renderFrame = [] {
      ++frames;
      if (framePass) TriggerPass(1);
      TriggerFrameDraw();
    };
  }
};

}  // namespace trigger_test
