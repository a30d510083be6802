// The Create Game window's face, painted from the window's state: the
// backdrop, the map list with its icons, the current folder, the game type,
// the "Map infos" panel, the Create and Cancel buttons and, in avatar games,
// the level spin lists' panel. The pictures and the layout are read once
// when the window opens.
#pragma once

#include <vector>

#include "multiplayer/room/create_game_window.h"
#include "multiplayer/skin/layout_table.h"
#include "platform/win/gdi/gdi_types.h"
#include "w95_lib/gdi/dib_picture.h"

struct CreateGameFace {
  DibPicture background, folderBox, folder, parent, map, folderIcon, spinPanel, create, cancel;
  std::vector<LayoutRect> layout;
};

// Reads the pictures and the layout; false (and a message naming the
// member) without a whole layout.
bool CreateGameFaceLoad(CreateGameFace& face);
void CreateGameFaceFree(CreateGameFace& face);
void CreateGamePaint(plat::HDC dc, const CreateGameWindow& window, const CreateGameFace& face);

// What a click at (x, y) of the window lands on: a line of the map list
// (`index`, which may lie past the last item) or a button. The game type box
// is a control of its own.
struct CreateGameSpot {
  enum Kind { kNone, kListLine, kCreate, kCancel } kind = kNone;
  int32_t index = 0;
};
CreateGameSpot CreateGameHit(const CreateGameFace& face, int32_t x, int32_t y);
// The middle of `spot` (a list line by its index), where a click lands on
// it; (-1, -1) without a whole layout.
plat::Point CreateGameSpotPoint(const CreateGameFace& face, CreateGameSpot spot);
