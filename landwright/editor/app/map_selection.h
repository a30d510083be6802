// The map view's selection of units, its copy into trigger teams, the Delete
// key, and the trigger locations as edited on the map. Points are map pixels.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr uint32_t UNIT_EDITOR_SELECTED = 1u << 7;
inline constexpr int32_t TEAM_SLOTS = 64;
inline constexpr int32_t LOCATION_CURSOR_MARGIN = 5;

struct MapRect {
  int32_t left, top, right, bottom;
  bool operator==(const MapRect&) const = default;
};

// The rectangle with left <= right and top <= bottom.
MapRect Normalised(const MapRect& r);

// Selects every live unit whose selection box meets the rectangle (edges
// count), after clearing the selection unless `add`.
void SelectUnitsIn(const MapRect& rect, bool add);
int32_t SelectedUnitCount();
// Fills the team at `teamPosition` among the teams in use with the selected
// live units in list order, at most its 64 slots (the first 64 are kept).
// False when no team is in use.
bool SetTeamFromSelection(int32_t teamPosition);
// Teams as the brush bar edits them, by slot. A new team takes `name` (cut
// to 31 bytes on a character boundary) and the selected live units in list
// order, at most 64; false when all 64 teams are in use.
bool CreateTeamFromSelection(int32_t slot, std::string_view name);
void RenameTeam(int32_t slot, std::string_view name);
void DeleteTeam(int32_t slot);
// Selects exactly the team's units; true with their mean position in
// (x, y) when the team has members.
bool SelectTeamUnits(int32_t slot, int32_t& x, int32_t& y);
// Removes the unit and empties the team slots that named it, lowering each
// such team's count: a team never names a removed unit.
void RemoveUnitAndTeamSlots(uint32_t unit);
// Removes every selected live unit as above.
void DeleteSelectedUnits();

// Locations.
MapRect GetLocationRect(int32_t slot);  // normalised
void SetLocationCorner1(int32_t slot, int32_t x, int32_t y);
void SetLocationCorner2(int32_t slot, int32_t x, int32_t y);
// The first location in use whose normalised rectangle holds the point
// (edges included), or whose stored rectangle holds it strictly; -1 none.
int32_t LocationAt(int32_t x, int32_t y);
int32_t LocationStrictlyAt(int32_t x, int32_t y);
// A new one-cell location at the cell corner (gx, gy), named "<prefix> <n>"
// (n = slot + 1, cut to 31 bytes on a character boundary). Its slot, or -1
// when all 64 are in use.
int32_t CreateLocation(int32_t gx, int32_t gy, std::string_view prefix);
// Stores `name` cut to 31 bytes on a character boundary.
void RenameLocation(int32_t slot, std::string_view name);
// Moves the location by (dx, dy), keeping its size.
void MoveLocation(int32_t slot, int32_t dx, int32_t dy);
// Marks the location not in use; false when it was not in use.
bool DeleteLocation(int32_t slot);

// What the pointer over the location layer means: the cursor shown and, when
// it rests on a location, the edit mode a press takes (0 resize, 1 move).
enum class LocationCursor { Arrow, SizeNWSE, SizeNESW, SizeNS, SizeWE, SizeAll };
struct LocationHover {
  LocationCursor cursor;
  int32_t mode;  // 0 resize, 1 move, 2 create on the next press
};
LocationHover HoverLocation(int32_t x, int32_t y);
