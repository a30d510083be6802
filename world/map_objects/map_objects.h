// What happens to items lying on the map: dropping them on the nearest free
// cell, their expiry and reservations once every 32 ticks, food piles, the
// items a dying unit leaves, the item a unit may fetch and the item a
// building finishes.
#pragma once

#include <cstdint>

#include "world/map_objects/map_object_pool.h"

// The food piles are items 1-4, by amount: up to 100, 500, 1000, and above.
inline constexpr int32_t FOOD_PILE_FIRST = 1;
inline constexpr int32_t FOOD_PILE_LAST = 4;
inline constexpr bool IsFoodPile(int32_t item) { return item >= FOOD_PILE_FIRST && item <= FOOD_PILE_LAST; }
int32_t FoodPileItem(int32_t amount);

// Squares of sides 1, 3, .. 29 around the requested cell are searched for a
// free cell, each row by row from its top-left; when none is free the object
// lies on the requested cell (kept on the map).
inline constexpr int32_t DROP_SEARCH_SQUARES = 15;
// How far (pixels, on each axis) an idle unit looks for an item to fetch.
inline constexpr int32_t PICKUP_REACH = 192;

// A new object holding the item on the cell found near (x, y): amount 1, its
// item's lifetime, unreserved, the cell marked. 0 when the pool is full.
uint32_t MapObjectDrop(int32_t item, int32_t x, int32_t y);
// The same, searching only cells of that height level.
uint32_t MapObjectDropLevel(int32_t item, int32_t x, int32_t y, int32_t height);

// The item mark of the cell holding the point (points off the grid: nothing).
void CellSetItemMark(int32_t x, int32_t y);
void CellClearItemMark(int32_t x, int32_t y);
// Clears the mark of an object's cell and frees it; the mark stays while
// another active object lies on that cell.
void MapObjectTake(uint32_t object);
// Marks the object reserved by the unit.
void MapObjectReserve(uint32_t object, uint32_t unit);

// Once a tick; acts on multiples of 32: ends reservations whose unit died or
// left the pick-up states, and counts lifetimes down, freeing what expires.
void MapObjectsUpdate();

// Drops the item at the unit's target point. Items 1-4 drop the unit's
// carried food as a pile: less 50 when it carries more than 50, sized by the
// amount, which leaves the unit. 0 for item 0, no food, or a full pool.
uint32_t UnitDropItemAt(uint32_t unit, int32_t item);
// Empties a unit that leaves play onto the map: a neutral one's food as a
// pile (a dinosaur's berry cost, with the avatar item drop first), then the
// weapon, armour and bag items at its position.
void UnitDropAllItems(uint32_t unit);
// The first unreserved object the unit may take whose cell lies within 192
// pixels of the unit's cell on both axes: a food pile, or any item while a
// bag slot is free. False when there is none.
bool FindItemToPickUp(uint32_t unit, uint32_t& object, int32_t& x, int32_t& y);
// One tick of the building's item production (the item is its target):
// true once the item lies at the building's exit. A full pool is not done:
// the building tries again on its next tick.
bool BuildingMakeItemTick(uint32_t building);

// Plugs the map objects into the item rules (picking up, dropping); the
// items module cannot call them itself.
void MapObjectsInstallItemHooks();
