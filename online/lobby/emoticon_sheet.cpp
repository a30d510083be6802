/*
 * Finds emoticon codes in a text and takes cells out of one sheet picture, either painted or as
 * pixels. Hover snaps a point to a cell corner and keeps it in selectedX and selectedY.
 * SelectedIndex turns that corner into a cell index, which DrawSelected and MakeSelectedBitmap
 * pass on to DrawCell and MakeCellBitmap. Load has to fill the picture first: with a width of zero
 * there are no columns, and these two produce nothing.
 */
#include "online/lobby/emoticon_sheet.h"

#include "w95_lib/members/content_members.h"

EmoticonSheet gEmoticonSheet;

namespace {

bool IsCodeAt(std::string_view text, size_t i) {
  if (i + 2 >= text.size() || text[i] != '(' || text[i + 2] != ')') return false;
  const auto letter = static_cast<unsigned char>(text[i + 1]);
  // The range goes past 'z' up to 0x7F, so "({)" counts as a code too.
  return letter >= 'a' && letter <= 0x7F;
}

}  // namespace

bool EmoticonSheet::Load() {
  DibPictureLoadArchiveEntry(picture, content::kUiArchive, kEmoticonSheetMember);
  return true;
}

void EmoticonSheet::Free() { DibPictureFree(picture); }

bool EmoticonSheet::Hover(int32_t x, int32_t y) {
  // The point (61, 30) snaps to the corner (56, 28).
  x -= x % kEmoticonCellWidth;
  y -= y % kEmoticonCellHeight;
  if (x == selectedX && y == selectedY) return false;
  selectedX = x;
  selectedY = y;
  // A point off the picture is still stored, and SelectedIndex then answers -1.
  return SelectionValid();
}

int32_t EmoticonSheet::IndexAt(int32_t x, int32_t y) const {
  // On a picture 280 wide the corner (56, 28) gives 2 * 280 / 28 + 2 = 22.
  return (y / kEmoticonCellHeight) * DibPictureWidth(picture) / kEmoticonCellWidth + x / kEmoticonCellWidth;
}

bool EmoticonSheet::SelectionValid() const {
  return selectedX >= 0 && selectedY >= 0 && selectedX < DibPictureWidth(picture) &&
         selectedY < DibPictureHeight(picture);
}

int32_t EmoticonSheet::SelectedIndex() const { return SelectionValid() ? IndexAt(selectedX, selectedY) : -1; }

int32_t EmoticonSheet::FindCode(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set. Without a hit, end is npos and substr keeps
  // the whole text.
  const size_t end = text.find_first_of(std::string_view("\n\r\0", 3));
  text = text.substr(0, end);
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsCodeAt(text, i)) return static_cast<int32_t>(i);
  }
  return -1;
}

void EmoticonSheet::DrawCell(plat::HDC dc, int32_t x, int32_t y, int32_t index) const {
  const int32_t columns = DibPictureWidth(picture) / kEmoticonCellWidth;
  if (columns <= 0 || index < 0) return;
  const int32_t top = (index / columns) * kEmoticonCellHeight;
  // Rows of a bottom-up picture count from its lower edge: at height 42 the first row of cells
  // starts at 42 - 0 - 14 = 28.
  const int32_t sourceY = picture.topDown ? top : DibPictureHeight(picture) - top - kEmoticonCellHeight;
  DibPictureDrawStretched(picture, dc, {x, y, kEmoticonCellWidth, kEmoticonCellHeight},
                          {(index % columns) * kEmoticonCellWidth, sourceY, kEmoticonCellWidth, kEmoticonCellHeight});
}

void EmoticonSheet::DrawSelected(plat::HDC dc) const {
  if (SelectionValid()) DrawCell(dc, 1, 1, SelectedIndex());
}

std::optional<std::vector<uint32_t>> EmoticonSheet::MakeCellBitmap(int32_t index) const {
  const int32_t width = DibPictureWidth(picture), height = DibPictureHeight(picture);
  const int32_t columns = width / kEmoticonCellWidth;
  // The pixel count has to match the picture's size, or the row iterators below could run past
  // rgb.
  if (columns <= 0 || index < 0 || picture.rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return std::nullopt;
  }
  const int32_t left = (index % columns) * kEmoticonCellWidth, top = (index / columns) * kEmoticonCellHeight;
  if (top + kEmoticonCellHeight > height) return std::nullopt;
  std::vector<uint32_t> cell;
  cell.reserve(kEmoticonCellWidth * kEmoticonCellHeight);
  for (int32_t y = 0; y < kEmoticonCellHeight; ++y) {
    const auto row = picture.rgb.begin() + static_cast<ptrdiff_t>((top + y) * width + left);
    cell.insert(cell.end(), row, row + kEmoticonCellWidth);
  }
  return cell;
}

std::optional<std::vector<uint32_t>> EmoticonSheet::MakeSelectedBitmap() const {
  const int32_t index = SelectedIndex();
  if (index < 0) return std::nullopt;
  return MakeCellBitmap(index);
}
