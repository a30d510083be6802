// What the issuers share: the local player's own selected units in list
// order, the feedback of a refusal and of a success, the record words, and
// the search for the target under a click.
#pragma once

#include <cstdint>
#include <span>

#include "game/commands/command_record.h"

// The live units carrying the selected bit and owned by the local player,
// in live-list order (the span stays valid until the next call).
std::span<const uint32_t> OwnSelectedUnits();

// The command word of the local player for `code`.
uint32_t IssueWord(uint32_t code);
// Sends code 2 {request, unit, target, x, y} through SendCommandQueued.
void SendUnitOrder(uint32_t request, uint32_t unit, uint32_t target, int32_t x, int32_t y);

// A refusal with a notice: the notice sound and message line `line` as the
// announcement (line 102 also resets the panel's mode). Returns false.
bool IssueRefuse(int32_t line);
// The acknowledgement of a given order, by the unit (none: nothing).
void IssueAck(uint32_t unit);

// A unit of the pool that is owned by the local player.
bool OwnUnit(uint32_t unit);
// The unit's type record bits at +0x1f4 (what may be done to it).
uint32_t TypeFlags(uint32_t unit);

// The point clamped to the map's pixels.
void ClampToMap(int32_t& x, int32_t& y);

// The target of a click for a target kind (steps shared by the order and
// ability issuers): Found with the unit (0 none) and the point clamped where
// the kind asks; Missing when a required unit is not there (the marker
// stopped); NoCorpse when a dying unit is required and none is there.
enum class ClickTarget { Found, Missing, NoCorpse };
ClickTarget FindClickTarget(uint32_t targetKind, int32_t& x, int32_t& y, uint32_t& target);

// Order mode 13: code 11 {13, unit, flag, x, y} to every selected unit whose
// variant bit differs from `flag` and that may take request 5. Never a
// success (no target marker, no notice).
bool VariantSwitchOrders(uint32_t flag, int32_t x, int32_t y);

// The group orders of modes 11 (merging into `type`) and 35 (energy
// sharing): true when at least one order went.
bool MergeOrders(uint32_t type, int32_t x, int32_t y, uint32_t& ackUnit);
bool EnergyShareOrders(int32_t x, int32_t y);

// Sends the formation list gathered (counted into `given`), or refuses with
// `line` when it is empty.
bool FormationSendOrRefuse(uint32_t& given, int32_t line);

// The local placement check, which leaves the world's reference height as
// it found it: the issuer runs on one machine only.
bool LocalPlacementCheck(int32_t type, int32_t x, int32_t y, uint32_t builder);
