// The pieces the brush bar offers and the map view places: per work type a
// row of {id, tip} entries ending with id -1. Unit and building rows hold unit
// type numbers, the neutral rows neutral types, item pages item numbers (the
// first entry of a page, id 0, is the eraser). Id -2 marks a piece drawn from
// a picture of the program's own.
#pragma once

#include <cstdint>

struct PieceEntry {
  int32_t id;
  const char* tip;
};

inline constexpr int32_t PIECE_ROW_SIZE = 40;
inline constexpr int32_t PIECE_END = -1;
inline constexpr int32_t PIECE_PICTURE = -2;
inline constexpr int32_t ITEM_PAGE_COUNT = 10;
inline constexpr int32_t ITEMS_PER_PAGE = 26;
inline constexpr int32_t START_LOCATION_PIECE = 500;  // 501 erases a start location

extern PieceEntry gTerrainDoodadPieces[2][PIECE_ROW_SIZE];
extern PieceEntry gUnitPieces[4][5][PIECE_ROW_SIZE];
extern PieceEntry gNpcPieces[4][PIECE_ROW_SIZE];
extern PieceEntry gItemPages[ITEM_PAGE_COUNT][PIECE_ROW_SIZE];

// Fills every table: the fixed rows, the special pieces' ids (500 + n per
// tribe, 451 + n per neutral row), the item pages from the item table and
// the tips from the unit and item name tables.
void BuildPieceTables();

// Pages of the item work type: the items 1 .. count - 1 not hidden from the
// editor, 26 a page.
int32_t ItemPageCount();

// The id of piece `piece` for the brush state; 0 for work types without
// pieces of their own, PIECE_END past the end of the row.
int32_t GetCurrentPieceId(int32_t workType, int32_t firstChoice, int32_t secondChoice, int32_t piece);
