// The brush bar's piece pictures without a window: the screen's pixel form
// found from a green pixel read back, icon colours (5-6-5) turned into it,
// strips of 38 x 38 icons side by side, the buttons a strip gives and the
// tool tips cut to the notification's 80-character buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PieceEntry;

inline constexpr int32_t PIECE_ICON_SIZE = 38;
inline constexpr int32_t PIECE_TIP_CHARS = 79;
inline constexpr int32_t PIECE_BUTTONS_PER_ROW = 3;

// True for a 16-bit screen that read pure green back as anything but 0x07E0.
bool ScreenIs555(int32_t bitsPerPixel, uint16_t greenReadBack);

// A 5-6-5 colour as a pixel of the screen: 8-8-8 on 24 and 32 bits, 5-5-5 or
// itself on 16.
uint32_t ScreenColour(uint16_t colour565, int32_t bitsPerPixel, bool is555);

// One 38 x 38 icon: palette indexes row by row, and its 256 5-6-5 colours.
struct PieceIcon {
  const uint8_t* pixels = nullptr;
  const uint16_t* colours = nullptr;
};

// The icon of a unit type and of an item icon number in the side's interface
// pictures (the unit and item icon banks, coloured by their palettes); no
// icon while those are not loaded or the number lies past its bank.
PieceIcon SideUnitIcon(int32_t unitType);
PieceIcon SideItemIcon(int32_t iconNumber);

// The strip of a piece row: n x 38 pixels wide (n the entries before the
// end mark) and 38 high, each icon `icon(id)` in turn (a missing icon stays
// 0), as screen pixels.
struct PieceStrip {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
PieceStrip RenderPieceStrip(const PieceEntry* row, const std::function<PieceIcon(int32_t id)>& icon,
                            int32_t bitsPerPixel, bool is555);

// The number of square buttons of a strip: its width over its height.
int32_t StripButtonCount(int32_t width, int32_t height);

// The tool bar's width: fixed by the first strip of three or more buttons
// shown in the run (three buttons a row); 0 until then.
class ToolBarWidth {
 public:
  // Records the width for a strip of `buttons` squares of `size` pixels.
  int32_t Take(int32_t buttons, int32_t thirdButtonRight);
  int32_t Width() const { return width_; }

 private:
  int32_t width_ = 0;
};

// A tip as the notification holds it: at most 79 bytes.
std::string PieceTip(const char* tip);
