// The editor's own bitmaps, drawn by code: the terrain strips of the six
// terrain sets (210, 212, 211, 230, 241, 264: 14 pictures of 38 x 38 each,
// the terrains shown as the loaded tile set's textures of what they paint),
// their doodad strips (199, 218, 217, 231, 242, 265: 15 each), the two start
// location pieces (200: 32 x 32 each), the five special neutral pieces (201),
// the hand toggle's picture (209) and the splash (215, 400 x 300). A number
// without a bitmap gives a null image.
#pragma once

#include <QImage>

#include <cstdint>

QImage EditorBitmap(int32_t id);

// Tool bar 128: the 16 x 15 pictures of New, Open, Save, Save As and About
// side by side.
QImage ToolBarBitmap();
inline constexpr int32_t kToolBarButtonWidth = 16, kToolBarButtonHeight = 15;

// The terrain and doodad strips' bitmap numbers of terrain set 0-5; 0 for a
// set outside them.
int32_t TerrainStripBitmap(uint32_t tileSet);
int32_t DoodadStripBitmap(uint32_t tileSet);

inline constexpr int32_t kStartPiecesBitmap = 200;
inline constexpr int32_t kNeutralSpecialBitmap = 201;
inline constexpr int32_t kHandBitmap = 209;
inline constexpr int32_t kSplashBitmap = 215;
