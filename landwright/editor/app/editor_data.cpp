#include "landwright/editor/app/editor_data.h"

#include <algorithm>
#include <cstring>

#include "game/media/map_media.h"
#include "game/render/editor_render.h"
#include "game/session/scenario_block.h"
#include "game/ui/interface_sprites.h"
#include "game/ui/side_interface.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/ai_state/ai_state.h"
#include "scripting/triggers/trigger_block.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/game_fonts.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_group.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/map_objects/map_object_pool.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/terrain_edit/brush_cells.h"
#include "world/terrain_edit/brush_tables.h"
#include "world/terrain_edit/map_decorations.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_table.h"

namespace {

constexpr uint32_t kOwnerMarkerPalette = 192;
constexpr uint32_t kOwnerMarkerCount = 64;

}  // namespace

EditorData::~EditorData() {
  if (!loaded_) return;
  MediaAudioClose();
  SpriteStoreTruncate(0);
  GameFontsFree();
  OverridesFree();
}

void EditorData::ResetMapData() {
  gScenarioBlock = ScenarioBlock{};
  gScenarioBlock.playerCount = 2;
  gScenarioBlock.winConditions = 1;
  gScenarioBlock.defeatConditions = 1;

  gPlayerSlots = PlayerSetupBlock{};
  for (int32_t i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
    gPlayerSlots.tribes[i] = i % 4;
    gPlayerSlots.types[i] = 0;
    gPlayerSlots.resourceA[i] = gPlayerSlots.resourceB[i] = gPlayerSlots.resourceC[i] = 1000;
    gPlayerSlots.allianceMask[i] = gPlayerSlots.visionMask[i] = 1u << i;
  }
  // Twenty start positions: eight named, the other twelve in the bytes after.
  for (StartLocation& at : gPlayerSlots.startLocations) at = {-1, -1};
  std::memset(gPlayerSlots.kept788, 0xFF, sizeof gPlayerSlots.kept788);

  std::memset(gUnitAvailabilityTable, 1, sizeof gUnitAvailabilityTable);

  TriggerClearRuntime();
  TriggerBlockReset();
  // The computer players' block is saved with the map: the map open before
  // must leave nothing of its players' state in a new one.
  AiStateClear();
  OverridesReset();
  RestoreMasterTables();
  MapMediaReset();
  gLandwrightCalls.avatarBlockClear();

  MapHeaderBlock& h = gMapHeaderBlock;
  h = MapHeaderBlock{};
  std::memcpy(h.magic, "VORN", 4);
  h.version = MAP_HEADER_VERSION;
  h.minimapWidth = h.minimapHeight = 116;
  h.localRandom.seed = 1;
  h.localRandom.bound = 5;
  h.scoreDisplayX = h.scoreDisplayY = 10;
  for (int32_t p = 0; p < PLAYER_COUNT; ++p) h.supplyCap[p] = 180;
  // The three pools fresh: record 0 unused, the rest chained on the free lists.
  EffectPoolFresh();
  UnitPoolFresh();
  MapObjectPoolFresh();

  // The terrain, brush-code and seen-object layers are emptied whole: the
  // steps below rewrite only the new map's cells, and the previous map's
  // pieces, variants and the cells past the new size would otherwise be
  // saved with it.
  for (uint32_t* layer : {gMapObjects, gMapTerrain, gMapBrushes, gMapSeenObjects}) std::memset(layer, 0, MAP_LAYER_BYTES);
  MapClearHeightsAndBrush();
  // Both lattices start empty, so nothing of the map open before (points
  // outside the new grid, the hill points' last variants) reaches the new
  // map's file.
  std::memset(gBrushTable, 0, sizeof gBrushTable);
  std::memset(gHillLattice, 0, sizeof gHillLattice);
  const int32_t w = gMapProperties.width, hgt = gMapProperties.height;
  brush_.ResetBrushMap(BrushMap::GridSizeFor(w, hgt).x, BrushMap::GridSizeFor(w, hgt).y);
  hill_.ResetHillMap(HillBrushMap::GridSizeFor(w, hgt).x, HillBrushMap::GridSizeFor(w, hgt).y);
  std::memset(gFogGrid1, 0, MAP_LAYER_BYTES);
  std::memset(gFogGrid2, 0, MAP_LAYER_BYTES);
  std::memset(gFogGrid3, 0, MAP_LAYER_BYTES);
}

void EditorData::SetupEditorDisplay(uint16_t* pixels, int32_t width, int32_t height) {
  DisplayUseMemory(pixels, width, height, width, true);
  EditorScreenSetup();
}

bool EditorData::LoadEditorResources(const std::filesystem::path& folder, std::string& error) {
  error.clear();
  if (loaded_) return true;
  // The editor draws 5-5-5 whatever the screen uses, and its colour tables
  // are made for that from the first: the frame loads them before its view
  // sets the display up, and the team colours are copied from table 0 as
  // they stand.
  gDisplayState.is555 = 1;
  DisplaySetShadowMask();
  workingDirectory_ = folder;
  if (!audioOpen_) audioOpen_ = MediaAudioOpen();
  if (!GameFontsLoad()) {
    error = "Font load error !";
    return false;
  }
  const int32_t font = PaletteLoadArchiveEntry(content::kSystemArchive, content::kFontPaletteMember);
  if (font < 0) {
    error = "Font palette load error !";
    return false;
  }
  gTextState.textColours = gPaletteStore.colourTables[font];
  const PaletteFile& palette = gPaletteStore.palettes[font];
  std::transform(std::begin(palette.entries), std::end(palette.entries), gTextState.textPalette.begin(),
                 [](const PaletteEntry& e) { return TextPaletteEntry{e.red, e.green, e.blue, e.flag}; });
  PaletteStoreTruncate(font);
  if (PaletteLoadArchiveEntry(content::kSystemArchive, content::kMainPaletteMember) < 0) return false;
  const struct {
    bool (*load)();
    const char* error;
  } tables[] = {{LoadUnitTypes, "Character loading error !"},
                {LoadUpgradeTable, "Upgrade loading error !"},
                {LoadWeaponTable, "Weapon loading error !"},
                {LoadMagicTable, "Magic loading error !"},
                {LoadItemTable, "Item loading error !"}};
  for (const auto& t : tables) {
    if (!t.load()) {
      error = t.error;
      return false;
    }
  }
  OverridesAlloc(OverrideCounts{4, 170, 64, 61, 46});
  MapMediaReset();
  SystemSpriteGroupsLoad();
  // The map's berry bushes draw from the first bush group, as in the game.
  gResourceSpriteFirst = gSystemSpriteBases.bushes;
  // The owner markers: their palette, then 64 sprites drawn through it.
  const int32_t markers = SpriteGroupLoad(content::kInterfaceArchive, kOwnerMarkerPalette, kOwnerMarkerCount + 1);
  if (markers < 0) return false;
  gInterfaceSprites.ownerMarkers = markers;
  // The side's interface pictures (the brush bar's unit and item icons) keep
  // 5-6-5 colour tables; the side is the local tribe (0 in the editor). A
  // missing picture leaves the buttons blank and the editor working. They go
  // on top of the stores as this load left them: nothing of an earlier
  // load's side is dropped under the palettes just loaded.
  gDisplayState.is555 = 0;
  SideInterfaceReset();
  SideInterfaceLoad();
  gDisplayState.is555 = 1;
  LoadTileset(content::kTilesetArchive, gMapProperties.tileSet);
  loaded_ = true;
  return true;
}

void EditorData::DrawEditorMap() { RenderEditorWorld(); }
