// The base relay of team games (game type 8): each half of the map's players
// plays one base that one member holds at a time (slot kind 0; the others
// kind 3); every interval x 30 seconds of game clock the base, with its
// units, resources, upgrades and bonus tables, passes to the next member,
// and a member who leaves hands it on first. The relay's words live in the
// header block, so that a saved game goes on alike.
#pragma once

#include <cstdint>

inline constexpr uint8_t RELAY_MEMBER = 3;  // slot kind of a member without the base

// Every simulation step: the clock's turn, then each team's members see
// their base's resources.
void TeamRelayStep();
// Player p leaves the game.
void TeamMemberLeft(uint32_t p);
// Hands a team's base from one member to another.
void TeamRelayTransfer(uint32_t from, uint32_t to);
// The map's player count n and the halves [0, n/2) and [n/2, n): the half
// of player p (0 or 1; 2 outside the halves).
uint32_t RelayHalfOf(uint32_t p);
// The player whose buildings keep player p's side: with the relay on, a
// member without the base watches its half's holder; otherwise p itself.
uint32_t RelayObservedPlayer(uint32_t p);
