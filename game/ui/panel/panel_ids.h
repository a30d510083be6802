// The panel's id space (736 ids) as the builder places it: what slot each id
// takes and the hotkey letters of the commands.
#pragma once

#include <cstdint>

// Where an id goes when it is added.
enum class PanelPlace : uint8_t {
  None,         // not added
  CommandSlot,  // the next command slot (the next large slot at size 50)
  LargeSlot,    // the next large slot
  Element,      // its own layout element (404-412)
  StatusPanel,  // 422
  Portrait,     // 424: the next portrait position
  Queue,        // 426-428: the queue position in its flags
  Equipment,    // 429-435
};
PanelPlace PanelPlaceOf(uint32_t id);

// The hotkey of command id 170-211 (0 none; 181 takes its result type's
// letter instead).
uint8_t PanelCommandHotkey(uint32_t id);

// Command ids by name.
enum : uint32_t {
  CMD_GATHER = 170,
  CMD_HIDDEN_MOVE = 174,
  CMD_ATTACK = 175,
  CMD_PATROL = 179,
  CMD_LOAD = 180,
  CMD_MERGE = 181,
  CMD_STOP_ATTACK = 183,
  CMD_187 = 187,
  CMD_TOGGLE = 188,  // 188-191
  CMD_BUILD_PAGE = 194,  // 194-196
  CMD_197 = 197,
  CMD_CANCEL = 198,
  CMD_BLANK = 200,
  CMD_RALLY = 201,
  CMD_HOLD = 203,
  CMD_FEED = 205,
  CMD_UNLOAD = 206,
  CMD_TOGGLE_OFF = 208,  // 208-211
};
inline constexpr uint32_t PANEL_MAGIC = 212;
inline constexpr uint32_t PANEL_UPGRADE = 244;
inline constexpr uint32_t PANEL_PASSENGER = 308;
inline constexpr uint32_t PANEL_STATUS = 422;
inline constexpr uint32_t PANEL_PORTRAIT = 424;
inline constexpr uint32_t PANEL_QUEUE_UNIT = 426;
inline constexpr uint32_t PANEL_QUEUE_UPGRADE = 427;
inline constexpr uint32_t PANEL_QUEUE_ITEM = 428;
inline constexpr uint32_t PANEL_CARRIED = 429;
inline constexpr uint32_t PANEL_ITEM = 586;
