/*
 * Fills the tables of pieces for the brush bar and looks up the id behind a chosen position.
 * BuildPieceTables writes the fixed rows, then the item pages, and last replaces the picture marks
 * in unit and neutral rows with numbers and adds names. It reads the item table and the name
 * tables, so these must be loaded first. GetCurrentPieceId depends on the PIECE_END that closes a
 * filled row.
 */
#include "landwright/editor/app/piece_tables.h"

#include <algorithm>
#include <initializer_list>

#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"

PieceEntry gTerrainDoodadPieces[2][PIECE_ROW_SIZE];
PieceEntry gUnitPieces[4][5][PIECE_ROW_SIZE];
PieceEntry gNpcPieces[4][PIECE_ROW_SIZE];
PieceEntry gItemPages[ITEM_PAGE_COUNT][PIECE_ROW_SIZE];

namespace {

constexpr const char* kNoTip = "";

// Takes at most 39 ids, as the end mark needs one of the 40 places; nothing checks this. Entries
// behind the mark keep their old content.
void FillRow(PieceEntry* row, std::initializer_list<int32_t> ids) {
  int32_t n = 0;
  for (int32_t id : ids) row[n++] = {id, kNoTip};
  row[n] = {PIECE_END, kNoTip};
}

void FillPictures(PieceEntry* row, int32_t count) {
  for (int32_t i = 0; i < count; ++i) row[i] = {PIECE_PICTURE, kNoTip};
  row[count] = {PIECE_END, kNoTip};
}

// Bit 0 of the flags hides an item from the editor.
bool ItemVisible(int32_t item) { return (gItemTable[item].flags & 1u) == 0; }

int32_t VisibleItemCount() {
  int32_t m = 0;
  for (int32_t i = 1; i < std::min(gItemCount, ITEM_TABLE_CAPACITY); ++i) m += ItemVisible(i) ? 1 : 0;
  return m;
}

void BuildItemPages() {
  // A page that gets no items keeps this filling and has no end mark.
  for (auto& page : gItemPages)
    for (PieceEntry& e : page) e = {PIECE_PICTURE, kNoTip};
  const int32_t m = VisibleItemCount();
  int32_t placed = 0;
  // Kept outside the page loop so that each page goes on where the last one stopped.
  int32_t item = 1;
  for (int32_t p = 0; p < ITEM_PAGE_COUNT && placed < m; ++p) {
    PieceEntry* row = gItemPages[p];
    row[0] = {0, kNoTip};
    int32_t n = 1;
    // `n` starts at 1 behind the eraser, so a page takes 26 items and its end mark lands at 27 at
    // the latest. With 60 visible items the pages hold 26, 26 and 8.
    for (; item < std::min(gItemCount, ITEM_TABLE_CAPACITY) && n <= ITEMS_PER_PAGE; ++item) {
      if (!ItemVisible(item)) continue;
      row[n++] = {item, gItemNames.GetItem(static_cast<uint32_t>(item))};
      ++placed;
    }
    row[n] = {PIECE_END, kNoTip};
  }
}

// Tips of unit rows and special ids: every entry named from the unit names;
// special pieces numbered from `firstSpecial`, per `counter`.
void NameRow(PieceEntry* row, int32_t firstSpecial, int32_t& counter) {
  for (int32_t i = 0; i < PIECE_ROW_SIZE && row[i].id != PIECE_END; ++i) {
    // The number has to be assigned before the next line, which looks the name up by it.
    if (row[i].id == PIECE_PICTURE) row[i].id = firstSpecial + counter++;
    if (row[i].id >= 0) row[i].tip = gUnitTypeNames.GetItem(static_cast<uint32_t>(row[i].id));
  }
}

}  // namespace

void BuildPieceTables() {
  FillPictures(gTerrainDoodadPieces[0], 14);
  FillPictures(gTerrainDoodadPieces[1], 15);
  // Empties all five rows of each tribe; those not filled below consist of the end mark alone.
  for (auto& tribe : gUnitPieces)
    for (auto& row : tribe) FillRow(row, {});
  // The order is that of the positions GetCurrentPieceId is asked for, not of the type numbers.
  FillRow(gUnitPieces[0][0], {0, 1, 2, 3, 6, 9, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 91, 92, 93, 94, 95});
  FillRow(gUnitPieces[0][1], {96, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 111});
  FillRow(gUnitPieces[1][0], {16, 17, 18, 19, 20, 21, 23, 22, 24, 25, 26, 27, 28, 29});
  FillRow(gUnitPieces[1][1], {112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 127});
  FillRow(gUnitPieces[2][0], {32, 33, 34, 35, 36, 40, 42, 44, 37, 38, 39, 41, 43, 45, 46});
  FillRow(gUnitPieces[2][1], {128, 130, 131, 132, 133, 134, 135, 136, 137, 138, 143});
  FillRow(gUnitPieces[3][0], {48, 49, 50, 54, 55, 58, 59, 60, 56, 51, 52, 53, 57, 61, 62, 63, 87, 90});
  FillRow(gUnitPieces[3][1], {144, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 159});
  // These two become 500 and 501 in NameRow, START_LOCATION_PIECE and the id after it.
  for (auto& tribe : gUnitPieces) FillPictures(tribe[2], 2);
  FillRow(gNpcPieces[0], {64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81});
  FillRow(gNpcPieces[1], {160, 161, 162, 163});
  FillRow(gNpcPieces[2], {83, 84, 85, 164});
  FillPictures(gNpcPieces[3], 5);
  BuildItemPages();
  for (auto& tribe : gUnitPieces) {
    int32_t counter = 0;
    for (int32_t c = 0; c < 3; ++c) NameRow(tribe[c], START_LOCATION_PIECE, counter);
  }
  for (auto& row : gNpcPieces) {
    // Starts again for each row; only the last row has picture marks, and its five become 451 to
    // 455.
    int32_t counter = 0;
    NameRow(row, 451, counter);
  }
}

int32_t ItemPageCount() {
  const int32_t m = VisibleItemCount();
  // Rounds up: 52 items need 2 pages, 53 need 3.
  return m / ITEMS_PER_PAGE + (m % ITEMS_PER_PAGE != 0 ? 1 : 0);
}

int32_t GetCurrentPieceId(int32_t workType, int32_t firstChoice, int32_t secondChoice, int32_t piece) {
  if (piece < 0 || piece >= PIECE_ROW_SIZE || firstChoice < 0) return 0;
  const PieceEntry* row = nullptr;
  if (workType >= 2 && workType <= 9) {
    // `secondChoice` is checked only here, as the other work types have a single row per first
    // choice.
    if (firstChoice >= 4 || secondChoice < 0 || secondChoice >= 5) return 0;
    row = gUnitPieces[firstChoice][secondChoice];
  } else if (workType == 10) {
    if (firstChoice >= 4) return 0;
    row = gNpcPieces[firstChoice];
  } else if (workType == 11) {
    if (firstChoice >= ITEM_PAGE_COUNT) return 0;
    row = gItemPages[firstChoice];
  } else {
    return 0;
  }
  // Stops at the end mark so that leftovers behind it are not returned: in a row of four pieces,
  // position 7 meets the mark at 4 and gives PIECE_END.
  for (int32_t i = 0; i < piece; ++i)
    if (row[i].id == PIECE_END) return PIECE_END;
  return row[piece].id;
}
