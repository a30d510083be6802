/*
 * Sorts the frame's draw records and passes each to the routine for its kind. Effects, units and
 * remembered buildings go through the gRenderFrameCalls pointers and are skipped while the pointer
 * is unset. Decorations and map objects are called directly.
 */
#include "game/render/draw_list_flush.h"

#include "game/render/game_blitters.h"
#include "game/render/map_object_draw.h"
#include "game/render/render_calls.h"
#include "w95_lib/blit/blit_table.h"

namespace {

void DrawEffectRecord(const DrawRecord& record) {
  if (gRenderFrameCalls.drawEffect) gRenderFrameCalls.drawEffect(record);
}

void DrawUnitKindRecord(const DrawRecord& record) {
  if (gRenderFrameCalls.drawUnitRecord) gRenderFrameCalls.drawUnitRecord(record);
}

void DrawRememberedRecord(const DrawRecord& record) {
  if (gRenderFrameCalls.drawRememberedBuilding) gRenderFrameCalls.drawRememberedBuilding(record);
}

}  // namespace

// Indexed by record.kind, so the position of an entry matters; a null entry makes the flush skip
// that kind.
const DrawKindRoutine gDrawKindTable[DRAW_KINDS] = {
    nullptr,              // 0
    DrawEffectRecord,     // 1
    DrawDecorationRecord, // 2
    DrawUnitKindRecord,   // 3
    DrawMapObjectRecord,  // 4
    DrawUnitKindRecord,   // 5
    DrawUnitKindRecord,   // 6
    DrawEffectRecord,     // 7
    DrawUnitKindRecord,   // 8
    DrawEffectRecord,     // 9
    DrawRememberedRecord, // 10
    nullptr, nullptr, nullptr, nullptr, nullptr,
};

void DrawListFlush() {
  DrawListSort();
  for (int32_t i = 0; i < gDrawListCount; ++i) {
    // Records are reached through gDrawOrder, so the sort has to come first.
    const DrawRecord& record = gDrawList[gDrawOrder[i]];
    if (record.kind >= DRAW_KINDS) continue;
    if (const DrawKindRoutine routine = gDrawKindTable[record.kind]) routine(record);
  }
}

void DrawDecorationRecord(const DrawRecord& record) {
  if (record.flags & 1)
    BlitRleOrBlue(record.sprite, record.x, record.y);
  else
    BlitSpriteRleShadow(record.sprite, record.x, record.y);
}
