// Arbitrary unit records, map objects and fog under drag boxes, clicks with
// any modifiers, hovers, panel clicks and removals, as a crafted map or
// saved game could present them: types and owners out of range, positions
// anywhere, links that leave the pools or loop. Every walk must stay inside
// the pools (the sanitizers watch the reads) and the primary unit must
// always name a record or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/input/selection/input_calls.h"
#include "game/input/selection/map_mouse.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/panel_clicks.h"
#include "game/input/selection/selection.h"
#include "game/interface/selection_state.h"
#include "world/fog/fog_grids.h"
#include "world/map_objects/map_object_pool.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint32_t U8() { return at < size ? data[at++] : 0; }
  uint32_t U16() { return U8() | U8() << 8; }
  uint32_t U32() { return U16() | U16() << 16; }
  bool More() const { return at < size; }
};

Reader* gIn = nullptr;
int32_t gPointerX, gPointerY;
bool gShift, gCtrl;
PanelButtonView gButtons[4];

void InstallInput() {
  gSelectionInputCalls.pointer = [](int32_t* x, int32_t* y) { *x = gPointerX, *y = gPointerY; };
  gSelectionInputCalls.eventPoint = [](int32_t* x, int32_t* y) { *x = gPointerX, *y = gPointerY; };
  gSelectionInputCalls.shiftDown = [] { return gShift; };
  gSelectionInputCalls.ctrlDown = [] { return gCtrl; };
  gSelectionPanelCalls.buttonCount = [] { return 4; };
  gSelectionPanelCalls.button = [](int32_t i, PanelButtonView& out) {
    if (i < 0 || i >= 4) return false;
    out = gButtons[i];
    return true;
  };
}

void Check() {
  if (gPrimaryUnit != 0 && !UnitOffsetValid(gPrimaryUnit)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  gIn = &in;
  EmptyWorld(static_cast<int32_t>(in.U8()), static_cast<int32_t>(in.U8()));
  SetFogOption(in.U8() & 1);
  SelectionStateReset();
  SelectionInputCallsReset();
  SelectionPanelCallsReset();
  InstallInput();
  for (int t = 0; t < 4; ++t) {
    for (int k = 0; k < 4; ++k) gUnitTypes[t * 40].selectRect[k] = static_cast<int8_t>(in.U8());
  }
  // Units: each takes the head of the live list (or moves on to the dying
  // list), then its fields are spoiled.
  const uint32_t units = in.U8() % 40;
  for (uint32_t i = 0; i < units; ++i) {
    const uint32_t unit = UnitAlloc();
    if (unit == 0) break;
    UnitRecord& u = UnitAt(unit);
    const uint32_t what = in.U8();
    u.type = what & 1 ? in.U32() : (in.U8() % 4) * 40;
    u.owner = in.U8() % 12;
    u.x = static_cast<int32_t>(what & 2 ? in.U32() : in.U16());
    u.y = static_cast<int32_t>(what & 2 ? in.U32() : in.U16());
    u.cellX = what & 4 ? static_cast<int32_t>(in.U32()) : u.x & ~31;
    u.cellY = what & 4 ? static_cast<int32_t>(in.U32()) : u.y & ~31;
    u.life = in.U16();
    u.selection = in.U8();
    u.maxHp = static_cast<int32_t>(in.U32());
    if (what & 16) UnitToDying(unit);
    if (what & 8) u.next = in.U32();  // spoiled after the last list move
  }
  const uint32_t objects = in.U8() % 8;
  for (uint32_t i = 0; i < objects; ++i) {
    const uint32_t object = MapObjectAlloc();
    if (object == 0) break;
    MapObjectAt(object).x = static_cast<int32_t>(in.U16());
    MapObjectAt(object).y = static_cast<int32_t>(in.U16());
    MapObjectAt(object).item = static_cast<int32_t>(in.U8());
    if (in.U8() & 1) MapObjectAt(object).next = in.U32();
  }
  for (int i = 0; i < 64; ++i) gFogGrid1[in.U16() % MAP_LAYER_WORDS] = in.U32();
  gPrimaryUnit = in.U8() & 1 ? in.U32() : 0;
  if (!UnitOffsetValid(gPrimaryUnit)) gPrimaryUnit = 0;
  gViewX = static_cast<int16_t>(in.U16());
  gViewY = static_cast<int16_t>(in.U16());
  for (PanelButtonView& b : gButtons) b = {in.U16() % 800, in.U32(), in.U8(), 0, 0, 800, 600, 0};
  while (in.More()) {
    const uint32_t op = in.U8();
    gShift = op & 0x10;
    gCtrl = op & 0x20;
    gPointerX = static_cast<int16_t>(in.U16());
    gPointerY = static_cast<int16_t>(in.U16());
    switch (op & 7) {
      case 0:
      case 1:
        gDragBox.first = {gViewX, gViewY, gPointerX, gPointerY};
        gDragBox.second = {gViewX, gViewY, gPointerX + static_cast<int32_t>(in.U8() % 64),
                           gPointerY + static_cast<int32_t>(in.U8() % 64)};
        BoxSelect();
        break;
      case 2: MapMouseInput(); break;
      case 3: SelectionRemove(in.U32()); break;
      case 4: PortraitSelect(in.U32()); break;
      case 5: PanelButtonExecute({in.U16() % 800, in.U32(), in.U8(), 0, 0, 0, 0, 0}); break;
      case 6: PanelButtonExecuteRight({in.U16() % 800, in.U32(), in.U8(), 0, 0, 0, 0, 0}); break;
      default:
        SelectSameTypeOnScreen(PickRectOf(gViewX + gPointerX, gViewY + gPointerY, gViewX, gViewY));
        (void)CorpseAtEventPoint();
        (void)MapObjectUnderPointer();
        break;
    }
    Check();
  }
  return 0;
}
