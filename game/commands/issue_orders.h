// The issuers: what the map clicks, the panel buttons, the hotkeys and the
// pages call to give the local player's orders. An issuer checks what it
// can see locally, sends one command record per unit concerned, gives the
// player feedback (the order-point marker, the acknowledgement sound, or a
// refusal: the notice sound with an announcement) and reports whether the
// order was given. The records decide again when they execute.
#pragma once

#include <cstdint>

// Message lines of the refusals.
inline constexpr int32_t LINE_CANNOT_COMPLY = 102;
inline constexpr int32_t LINE_CANNOT_BUILD_THERE = 98;
inline constexpr int32_t LINE_NOTHING_TO_RETURN = 103;
inline constexpr int32_t LINE_ABILITY_REFUSED = 104;

// Bit r of the unit's order mask: it may take order request r.
bool UnitCanTakeRequest(uint32_t unit, uint32_t request);

// Order mode 0-42 at map pixel (x, y); the screen form adds the view origin.
bool IssueOrderAtPoint(uint32_t mode, int32_t x, int32_t y);
bool IssueOrderAtScreenPoint(uint32_t mode, int32_t x, int32_t y);
// Ability kind 0-31 at map pixel (x, y); the screen form adds the view origin.
bool IssueAbilityAtPoint(uint32_t kind, int32_t x, int32_t y);
bool IssueAbilityAtScreenPoint(uint32_t kind, int32_t x, int32_t y);

// Production, research and items at the primary unit.
bool IssueProduce(uint32_t type);
bool IssueProduceAvatar(uint32_t slot);
bool IssueCancelProduction(uint32_t value, int32_t index);
bool IssueResearch(uint32_t upgrade);
bool IssueCancelResearch(uint32_t upgrade, int32_t index);
bool IssueBuyItem(uint32_t item);
bool IssueCancelItem(uint32_t item, int32_t index);
bool IssueUseItem(uint32_t item);
// The item of slot 1-6 (1 weapon, 2 armour, 3-6 the bag) used by the unit
// onto a target unit or a point; the map-click form takes a screen point
// and the slot targeting mode 14 waits with.
bool IssueItemSlotAtPoint(uint32_t slot, uint32_t unit, uint32_t target, int32_t x, int32_t y);
bool IssueItemSlotAtMapClick(uint32_t unit, int32_t x, int32_t y);
// Request 36 onto the target of a unit in state 69.
bool IssueOrderAtUnitTarget(uint32_t unit, int32_t x, int32_t y);
// Every selected unit to the variant the unit is not in.
bool IssueVariantSwitch(uint32_t unit);
// The name of every selected unit; at most 15 bytes are kept.
bool IssueRename(const char* name);
bool IssueCheat(uint32_t sub);

// The game's own commands.
void IssueCatchUpMode();
void IssueLeave(uint32_t reason, uint32_t result);
void IssueAlliance(uint32_t flag, uint32_t allianceMask, uint32_t visionMask);
void IssuePause(uint32_t on);
void IssueDropNotice(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4);
