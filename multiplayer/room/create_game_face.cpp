/*
 * Loads, draws and hit-tests the map selection window from a table of layout rectangles and a set
 * of pictures. CreateGameFaceLoad must succeed before the rest has any effect: painting, hit
 * testing and spot lookup each return early while the layout holds fewer than 15 rectangles.
 * CreateGamePaint reads the window's state without changing it and draws back to front.
 * CreateGameHit and CreateGameSpotPoint work from the same rectangles and row height as the
 * painting, so a change to either must suit all three.
 */
#include "multiplayer/room/create_game_face.h"

#include <cstring>
#include <string>

#include "multiplayer/room/room_window_face.h"
#include "multiplayer/room/room_window_text.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"

using namespace plat;

namespace {

constexpr uint32_t kLayout = 356;
// Indices into the layout table; kLayoutItems is one past the highest, 14, so a single size check
// covers every index used here.
constexpr int32_t kList = 3, kFolder = 5, kInfos = 12, kCreate = 13, kCancel = 14, kLayoutItems = 15;
constexpr int32_t kItemHeight = 20, kTextHeight = 12, kSpinX = 538, kSpinY = 202;
constexpr uint32_t kTextNoMap = 60;
// COLORREF keeps red in its low byte: 0x0A0AFA is red 250, green 10, blue 10, and 0xFF0000 is pure
// blue.
constexpr COLORREF kWhite = 0xFFFFFF, kTitle = 0xD2D2D2, kRed = 0x0A0AFA, kSelected = 0xFF0000;

void Text(HDC dc, int32_t x, int32_t y, COLORREF colour, const std::string& text) {
  SetTextColor(dc, colour);
  TextOutA(dc, x, y, text.c_str(), static_cast<int32_t>(text.size()));
}

template <size_t N>
std::string Field(const char (&field)[N]) {
  // strnlen stops at N, so a field filled to its last byte without a terminator is still read
  // within bounds.
  return std::string(field, strnlen(field, N));
}

void ListDraw(HDC dc, const CreateGameWindow& w, const CreateGameFace& face, const LayoutRect& list) {
  const auto& items = w.Items();
  // Only rows that fit whole are drawn: a list 110 high shows 110 / 20 = 5 rows, and later items
  // stay unseen.
  for (size_t i = 0; i < items.size() && static_cast<int32_t>(i + 1) * kItemHeight <= list.height; ++i) {
    const int32_t top = list.y + static_cast<int32_t>(i) * kItemHeight;
    if (static_cast<int32_t>(i) == w.Selected()) {
      HBRUSH brush = CreateSolidBrush(kSelected);
      const Rect r{list.x, top, list.x + list.width, top + kItemHeight};
      FillRect(dc, &r, brush);
      DeleteObject(brush);
    }
    const MapListItem& item = items[i];
    // The ".." entry is a folder too, so its name has to be tested to give it the parent icon.
    const DibPicture& icon = !item.folder ? face.map : item.name == ".." ? face.parent : face.folder;
    DibPictureDraw(icon, dc, list.x + 4, top + 2);
    Text(dc, list.x + 4 + (item.folder ? 18 : 22), top + (kItemHeight - kTextHeight) / 2, kWhite, item.text);
  }
}

void InfosDraw(HDC dc, const CreateGameWindow& w, const LayoutRect& r) {
  if (!w.MapValid()) {
    const std::string none = MenuText(kTextNoMap);
    SIZE size{};
    GetTextExtentPoint32A(dc, none.c_str(), static_cast<int32_t>(none.size()), &size);
    // Centres the message by its measured size, since the text comes from the menu table and its
    // width varies.
    Text(dc, r.x + (r.width - size.cx) / 2, r.y + (r.height - size.cy) / 2, kRed, none);
    return;
  }
  const MapFileInfo& file = w.MapFile();
  Text(dc, r.x + 5, r.y + 8, kTitle, Field(file.head.title));
  Text(dc, r.x + 5, r.y + 8 + kTextHeight + 7, kWhite, Field(file.head.description));
  Text(dc, r.x + 5, r.y + r.height - kTextHeight - 8, kWhite, CreateGameMapLine(file));
}

}  // namespace

bool CreateGameFaceLoad(CreateGameFace& face) {
  // Without a whole layout no picture is loaded, and the face stays unusable.
  if (!RoomFaceLayoutLoad(kLayout, kLayoutItems, "Create Game", face.layout)) return false;
  const std::pair<DibPicture*, uint16_t> pictures[] = {
      {&face.background, 100}, {&face.folderBox, 101}, {&face.folder, 111},
      {&face.parent, 112},     {&face.map, 113},       {&face.folderIcon, 114}, {&face.spinPanel, 115},
      {&face.create, 107},     {&face.cancel, 109}};
  for (const auto& [picture, member] : pictures) SkinLoadPicture(*picture, member);
  return true;
}

void CreateGameFaceFree(CreateGameFace& face) {
  // Names the same nine pictures as CreateGameFaceLoad; a picture added there needs an entry here
  // as well.
  for (DibPicture* p : {&face.background, &face.folderBox, &face.folder, &face.parent, &face.map,
                        &face.folderIcon, &face.spinPanel, &face.create, &face.cancel})
    DibPictureFree(*p);
  // An empty layout sends later paint and hit calls into their early returns, away from the freed
  // pictures.
  face.layout.clear();
}

void CreateGamePaint(HDC dc, const CreateGameWindow& w, const CreateGameFace& face) {
  if (face.layout.size() < static_cast<size_t>(kLayoutItems)) return;
  const auto at = [&face](int32_t i) { return face.layout[static_cast<size_t>(i)]; };
  DibPictureDraw(face.background, dc, 0, 0);
  // Transparent mode keeps TextOutA from filling a box behind the letters, over the backdrop or
  // the selection bar.
  SetBkMode(dc, TRANSPARENT);
  ListDraw(dc, w, face, at(kList));
  const LayoutRect folder = at(kFolder);
  DibPictureDraw(face.folderBox, dc, folder.x, folder.y);
  DibPictureDraw(face.folderIcon, dc, folder.x + 4, folder.y + (folder.height - 16) / 2);
  Text(dc, folder.x + 24, folder.y + (folder.height - kTextHeight) / 2, kWhite,
       w.Folder());
  InfosDraw(dc, w, at(kInfos));
  DibPictureDraw(face.create, dc, at(kCreate).x, at(kCreate).y);
  DibPictureDraw(face.cancel, dc, at(kCancel).x, at(kCancel).y);
  if (w.LevelSpinsShown()) DibPictureDraw(face.spinPanel, dc, kSpinX, kSpinY);
}

CreateGameSpot CreateGameHit(const CreateGameFace& face, int32_t x, int32_t y) {
  if (face.layout.size() < static_cast<size_t>(kLayoutItems)) return {};
  const auto on = [&](int32_t i) {
    const LayoutRect& r = face.layout[static_cast<size_t>(i)];
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  };
  if (on(kCreate)) return {CreateGameSpot::kCreate, 0};
  if (on(kCancel)) return {CreateGameSpot::kCancel, 0};
  if (on(kList)) return {CreateGameSpot::kListLine, (y - face.layout[kList].y) / kItemHeight};
  return {};
}

plat::Point CreateGameSpotPoint(const CreateGameFace& face, CreateGameSpot spot) {
  if (face.layout.size() < static_cast<size_t>(kLayoutItems)) return {-1, -1};
  const auto middle = [&](int32_t i) {
    const LayoutRect& r = face.layout[static_cast<size_t>(i)];
    return plat::Point{r.x + r.width / 2, r.y + r.height / 2};
  };
  switch (spot.kind) {
    case CreateGameSpot::kCreate:
      return middle(kCreate);
    case CreateGameSpot::kCancel:
      return middle(kCancel);
    case CreateGameSpot::kListLine:
      // Inverse of the division in CreateGameHit: index 2 gives 2 * 20 + 10 = 50 below the top,
      // and 50 / 20 is 2 again.
      return {face.layout[kList].x + 10, face.layout[kList].y + spot.index * kItemHeight + kItemHeight / 2};
    case CreateGameSpot::kNone:
      break;
  }
  return {-1, -1};
}
