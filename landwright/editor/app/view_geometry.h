// The map view's arithmetic: its back buffer's width, where a scroll may go,
// and the name labels gathered while the map is drawn.
#pragma once

#include <cstdint>
#include <cstring>

// The back buffer is the client width rounded up to a multiple of 4.
inline int32_t BackBufferWidth(int32_t clientWidth) { return (clientWidth + 3) & ~3; }

// The scroll position on one axis: 0 .. map cells x 32 - buffer extent, and
// never below 0 where the map is narrower than the buffer.
int32_t ClampScroll(int32_t position, int32_t mapCells, int32_t bufferExtent);

// Blackens what a picture of the view at (viewX, viewY) shows beyond the map
// of mapWidth x mapHeight cells (16-bit pixels, `pitch` a row). The terrain
// drawing then writes every pixel of the map's part, so nothing of the last
// picture stays; where it draws nothing (`terrainDrawn` false: no whole tile
// set), the whole picture is blackened.
void ClearBeyondMap(uint16_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                    int32_t mapWidth, int32_t mapHeight, bool terrainDrawn);

// The scroll after a scroll-bar request on one axis.
enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, Thumb, Other };
int32_t ScrollTarget(ScrollRequest request, int32_t current, int32_t thumb, int32_t page);

// A label keeps its own copy of the text: the drawing hands over names from
// its own short-lived buffers, and labels are shown only after it returns.
inline constexpr int32_t MAP_LABEL_TEXT_BYTES = 32;
struct MapLabel {
  char text[MAP_LABEL_TEXT_BYTES];  // CP949, cut to 31 bytes
  int32_t x, y;                     // client pixels, x the centre
};

// Up to 100 labels a picture; later ones are dropped.
class MapLabelList {
 public:
  static constexpr int32_t kCapacity = 100;
  void Clear() { count_ = 0; }
  void Add(const char* text, int32_t x, int32_t y) {
    if (count_ >= kCapacity) return;
    MapLabel& label = labels_[count_++];
    std::strncpy(label.text, text, sizeof label.text - 1);
    label.text[sizeof label.text - 1] = '\0';
    label.x = x;
    label.y = y;
  }
  int32_t Count() const { return count_; }
  const MapLabel& operator[](int32_t i) const { return labels_[i]; }

 private:
  MapLabel labels_[kCapacity]{};
  int32_t count_ = 0;
};

// Where a press at (x, y) of the minimap's picture control (its own client
// coordinates, `extent` pixels square) scrolls the view of `viewWidth` x
// `viewHeight` pixels: the map pixel under the point less half the view,
// at least 0, and one pixel short of the far limit when at or past it
// (never below 0).
// False for a point outside the control.
bool MinimapScrollTarget(int32_t x, int32_t y, int32_t extent, int32_t viewWidth, int32_t viewHeight, int32_t& mx,
                         int32_t& my);

// The minimap bar's picture, steps 1-4: the terrain into `pixels` (128 x 128
// 5-5-5 pixels, `pitch` pixels a row), the units, the copy and the view's
// rectangle at (viewX, viewY) for a view of viewWidth x viewHeight.
void MinimapBarDraw(uint16_t* pixels, int32_t pitch, int32_t viewX, int32_t viewY, int32_t viewWidth,
                    int32_t viewHeight);
