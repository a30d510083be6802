// The players' statistics overlay at the top of the screen: resource A,
// supply, kills, score, a colour mark and the name of each player in columns
// chosen by the header block's status display bits, and the game clock.
// The bits and the origin are local display settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "platform/records/table_entries.h"


inline constexpr uint32_t kStatusResourceA = 0x01;
inline constexpr uint32_t kStatusSupply = 0x02;
inline constexpr uint32_t kStatusColourMark = 0x04;
inline constexpr uint32_t kStatusName = 0x08;
inline constexpr uint32_t kStatusKills = 0x10;
inline constexpr uint32_t kStatusScore = 0x20;
inline constexpr uint32_t kStatusClock = 0x40;
inline constexpr uint32_t kStatusNoComputers = 0x80;

// The score total of a player, kept with the result screen; unset it reads
// 0 and counts the miss.
struct StatusOverlayCalls {
  int32_t (*scoreTotal)(uint32_t player) = nullptr;
  uint64_t scoreTotalMisses = 0;
};
TABLE_ENTRIES(StatusOverlayCalls, scoreTotal, scoreTotalMisses)
extern StatusOverlayCalls gStatusOverlayCalls;

// One piece of a row: a sprite, or a text at a point (or right after the
// previous text), in a narrow font and colour.
struct StatusPiece {
  int32_t sprite = -1;  // -1: a text
  std::string text;
  int32_t x = 0, y = 0;
  bool follows = false;  // drawn where the previous text ended
  int32_t colour = 1;
  int32_t font = 1;
  bool operator==(const StatusPiece&) const = default;
};
// The rows' pieces in drawing order for the current bits and players.
std::vector<StatusPiece> StatusOverlayPieces();

// Draws the rows and the clock with the current bits.
void StatusOverlayDraw();
// An interface sprite at a screen point.
void StatusSprite(int32_t sprite, int32_t x, int32_t y);
// The text at (x, y) with the narrow font; the pen stays after it.
void StatusText(const char* text, int32_t x, int32_t y);
