// Emoticons: three-character codes "(" letter ")" in chat that stand for the
// 28 x 14 cells of one sheet picture (cell index = letter - 'a', cells
// counted row by row from the top), the selection the picker keeps from one
// use to the next, and the picker window itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"
#include "w95_lib/gdi/dib_picture.h"

inline constexpr int32_t kEmoticonCellWidth = 28;
inline constexpr int32_t kEmoticonCellHeight = 14;
inline constexpr uint16_t kEmoticonSheetMember = 328;
inline constexpr uint32_t kEmoticonPicked = plat::WM_USER + 279;   // 1303
inline constexpr int kEmoticonFrameId = 10301;

class EmoticonSheet {
 public:
  virtual ~EmoticonSheet() = default;
  // Reads the sheet picture of the UI archive (a missing picture leaves the
  // sheet empty; the lobby still opens).
  bool Load();
  void Free();
  // Snaps the point to a cell's corner; false when that is the selection
  // already, else it becomes the selection and the answer is its validity.
  bool Hover(int32_t x, int32_t y);
  int32_t IndexAt(int32_t x, int32_t y) const;
  int32_t SelectedIndex() const;
  bool SelectionValid() const;
  // The offset of the first code before the text's first line feed,
  // carriage return or NUL; -1 when there is none.
  static int32_t FindCode(std::string_view text);
  void DrawCell(plat::HDC dc, int32_t x, int32_t y, int32_t index) const;
  void DrawSelected(plat::HDC dc) const;
  // The pixels (0x00RRGGBB, top row first) of a cell; none when the cell
  // lies outside the picture.
  std::optional<std::vector<uint32_t>> MakeCellBitmap(int32_t index) const;
  std::optional<std::vector<uint32_t>> MakeSelectedBitmap() const;

  DibPicture picture;
  int32_t selectedX = 0, selectedY = 0;
};
extern EmoticonSheet gEmoticonSheet;

// Opens the picker over `parent` (the lobby window) with its lower right
// corner at the screen point; false when it cannot be made.
bool EmoticonPickerCreate(plat::HWND parent, uintptr_t instance, int32_t screenX, int32_t screenY);
plat::HWND EmoticonPicker();
