/*
 * A constant table gives each container member its name, block size, storage method and directory
 * growth step. Row position is the member index named by the MAP_MEMBER_ constants, so moving or
 * inserting a row renumbers those after it. Most fixed sizes come from the block types and pool
 * constants, so a layout change there changes the size expected here.
 */
#include "game/session/map_members.h"

#include "game/session/scenario_block.h"
#include "w95_lib/archive/archive_format.h"
#include "world/effects/effect_pool_file.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"
#include "world/records/override_records.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {
constexpr uint8_t kZ = ARCHIVE_ZLIB;
constexpr uint8_t kS = ARCHIVE_STORED;
constexpr uint32_t kG = MAP_MEMBER_GROWTH;
constexpr uint32_t kLayer = MAP_LAYER_BYTES;
}  // namespace

// The explicit bound means a dropped row would still compile, leaving a null name at the end. Size
// 0 leaves the length to the owner, as for US_FORCE, while FORCES is fixed at FORCE_COUNT records.
const MapMember kMapMembers[MAP_MEMBER_COUNT] = {
    {"VK7", sizeof(MapHeaderBlock), kZ, kG},
    {"P_MAP", sizeof(MapPropertiesBlock), kZ, kG},
    {"P_SCENA", sizeof(ScenarioBlock), kZ, kG},
    {"P_PLAYE", sizeof(PlayerSetupBlock), kZ, kG},
    {"P_UB", PLAYER_COUNT * UNIT_TYPE_COUNT, kZ, kG},
    {"TRIGGERS", TRIGGER_BLOCK_SIZE, kZ, kG},
    {"OBB", static_cast<uint32_t>(EFFECT_POOL_BYTES), kZ, kG},
    {"OBC", sizeof gUnitPool, kZ, kG},
    {"OBI", MAP_OBJECT_POOL_BYTES, kZ, kG},
    {"AVATAR", AVATAR_BLOCK_SIZE, kZ, 20},
    {"MAP1", kLayer, kZ, kG},
    {"MAP2", kLayer, kZ, kG},
    {"MAP3", kLayer, kZ, kG},
    {"BGI", kLayer, kZ, kG},
    {"FOGBGI", kLayer, kZ, kG},
    {"BRUSH", MAP_PLACEHOLDER_SIZE, kS, kG},
    {"HILL", MAP_PLACEHOLDER_SIZE, kS, kG},
    {"FOGMAP3", kLayer, kZ, kG},
    {"VSBGI", kLayer, kZ, kG},
    {"AI", AI_STATE_SIZE, kZ, 1},
    {"US_FORCE", 0, kZ, kG},
    {"US_UB", 0, kZ, kG},
    {"US_UPG", 0, kZ, kG},
    {"US_WEAPON", 0, kZ, kG},
    {"US_MAGIC", 0, kZ, kG},
    {"RES2", MAP_PLACEHOLDER_SIZE, kS, kG},
    {"FORCES", FORCE_COUNT * sizeof(ForceRecord), kZ, kG},
    {"BRIFBIK_SRT", 0, kS, 20},
    {"BRIFBIK_END", 0, kS, 20},
    {"DLG_MP3_INFO", 0, kS, kG},
};
