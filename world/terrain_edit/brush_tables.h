// The map editor's two brush tables, kept whole in its map files as members
// "BRUSH" (1,115,136 bytes) and "HILL_BRUSH" (34,848 bytes). Their contents
// are the editor's; here they are blocks of bytes that are written and read
// back. The game never reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

inline constexpr uint32_t BRUSH_TABLE_BYTES = 1115136;
inline constexpr uint32_t HILL_BRUSH_TABLE_BYTES = 34848;
inline constexpr char BRUSH_MEMBER_NAME[] = "BRUSH";
inline constexpr char HILL_BRUSH_MEMBER_NAME[] = "HILL_BRUSH";
inline constexpr uint32_t BRUSH_MEMBER_GROWTH = 20;
inline constexpr uint8_t BRUSH_MEMBER_METHOD = 2;  // zlib

extern uint8_t gBrushTable[BRUSH_TABLE_BYTES];
extern uint8_t gHillBrushTable[HILL_BRUSH_TABLE_BYTES];

// Adds the table to the archive as its member (growth 20, zlib).
bool WriteBrushTable(std::string_view archivePath);
bool WriteHillBrushTable(std::string_view archivePath);
// Reads the member into the table. Only a member of exactly the table's size
// is taken; false, with the table unchanged, for any other size or a failed
// read.
bool ReadBrushTable(std::string_view archivePath, uint32_t member);
bool ReadHillBrushTable(std::string_view archivePath, uint32_t member);
// The same check on bytes in memory (a member already read).
bool BrushTableAccept(std::span<const uint8_t> bytes);
bool HillBrushTableAccept(std::span<const uint8_t> bytes);
