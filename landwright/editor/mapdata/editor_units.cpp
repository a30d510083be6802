/*
 * Creates units with gWorldEditorBuild switched on, then restores its earlier value for later
 * creations.
 */
#include "landwright/editor/mapdata/editor_units.h"

#include "world/update/unit_create.h"

uint32_t UnitCreateFromBlock(int32_t type, int32_t owner, int32_t x, int32_t y) {
  const bool saved = gWorldEditorBuild;
  gWorldEditorBuild = true;
  const uint32_t unit = UnitCreate(type, owner, x, y);
  gWorldEditorBuild = saved;
  return unit;
}
