/*
 * Joins the two lattices, the editor's hooks and a plain pixel buffer, so that maps load and
 * change through the same process-wide blocks the windowed editor uses. Construct first, since
 * that links the lattices and installs the hooks, then load the resources, open a map and run the
 * script on it.
 */
#include "landwright/editor/app/headless_editor.h"

#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "landwright/editor/app/editor_hooks.h"
#include "landwright/editor/app/map_file.h"
#include "landwright/editor/app/map_placing.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/mapdata/brush_variants.h"
#include "landwright/editor/mapdata/lattice_load.h"
#include "world/state/map_properties_block.h"

HeadlessEditor::HeadlessEditor() {
  brush.LinkHill(&hill);
  hill.LinkBrush(&brush);
  LandwrightHooksInstall();
  gMapProperties = MapPropertiesBlock{};
  gMapProperties.width = gMapProperties.height = 128;
  data.SetupEditorDisplay(pixels.data(), kWidth, kHeight);
}

HeadlessEditor::~HeadlessEditor() {
  MapContainerHooksReset();
  MapMemberOwnersReset();
}

bool HeadlessEditor::LoadResources(const std::filesystem::path& folder, std::string& error) {
  return data.LoadEditorResources(folder, error);
}

bool HeadlessEditor::Open(const std::string& map) {
  if (!LoadMapFile(map, 0)) return false;
  // The size is read from the properties block, so this has to follow a successful load.
  BrushLatticesAfterLoad(brush, hill, gMapProperties.width, gMapProperties.height, MapFileBrushRead(),
                         MapFileHillRead());
  return true;
}

void HeadlessEditor::RunScript(uint32_t seed) {
  BrushVariantSeed(seed);
  for (int x = 6; x < 24; ++x) brush.PaintBrush(x, 30, x % 2 ? 6 : 2, 5);
  hill.PaintHillLevel(12, 12, 1, 5, false);
  PressDoodad(20, 8, 0, 1);
  PressBerry(24, 24, 1, 900);
  PressStartLocation(1, 40, 40, 500);
  const int32_t unit = GetCurrentPieceId(2, 0, 0, 0);
  // The units stand at x 400 to 640 in steps of 48, and i % 2 gives them to players 0 and 1 in
  // turn.
  for (int i = 0; i < 6; ++i) PressUnit(unit, i % 2, 400 + 48 * i, 500);
  PressDoodad(20, 8, DOODAD_ERASER, 0);
}
