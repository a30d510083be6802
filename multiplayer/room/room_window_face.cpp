/*
 * Paints the room window's picture onto a device context and maps points of that picture back to
 * buttons and group headings. RoomWindowFaceLoad has to fill the layout first: painting, hit
 * testing and the spot lookup return early while it holds fewer than kLayoutItems records. Buttons
 * and avatar slots take their places from that layout, whereas headings and download indicators
 * take theirs from gRoomWindowGeometry and the room's own state. RoomWindowHit and
 * RoomWindowSpotPoint read the same rectangles in opposite directions, so moving a button or
 * heading has to agree in the painting and in both of them.
 */
#include "multiplayer/room/room_window_face.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "multiplayer/room/room_slot_rules.h"
#include "multiplayer/room/room_window_text.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/dc_text.h"

using namespace plat;

namespace {

// Indexes into the layout's records, except kLayoutItems, the least number of records a usable
// layout has. The avatar slots run upward from record 14, so at most nine of them (14 to 22) fit
// below 23.
constexpr int32_t kInfos = 4, kStart = 5, kCancel = 6, kAvatarFirst = 14, kLayoutItems = 23;
constexpr int32_t kCaptionInset = 14, kTextHeight = 12, kIndicatorOffset = 30, kIndicatorWidth = 20;
constexpr COLORREF kInfoColour = 0xFAFAFA;
constexpr int32_t kType8PanelX = 600, kType8PanelY = 277;  // game type 8's panel

void Text(HDC dc, int32_t x, int32_t y, COLORREF colour, const std::string& text) {
  SetTextColor(dc, colour);
  TextOutA(dc, x, y, text.c_str(), static_cast<int32_t>(text.size()));
}

// A download indicator: the percent right-aligned and centred on black.
void DownloadDraw(HDC dc, const std::string& figure, int32_t x, int32_t y, int32_t height) {
  const Rect r{x, y, x + kIndicatorWidth, y + height};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SIZE size{};
  GetTextExtentPoint32A(dc, figure.c_str(), static_cast<int32_t>(figure.size()), &size);
  // The figure ends at the box's right edge whatever its width. A text 13 pixels high in a
  // 23-pixel row starts (23 - 13) / 2 = 5 pixels down.
  Text(dc, r.right - size.cx, y + (height - size.cy) / 2, kInfoColour, figure);
}

}  // namespace

bool RoomFaceLayoutLoad(uint32_t member, int32_t items, const char* what, std::vector<LayoutRect>& out) {
  LayoutTable layout;
  // Extra records are accepted and copied as well. On failure `out` keeps what it held, because it
  // is cleared after this test.
  if (!layout.LoadFromArchive(kUiArchive, member) || layout.Count() < items) {
    std::fprintf(stderr, "fenhold: %s member %u: no %s layout of %d items\n", kUiArchive, member, what, items);
    return false;
  }
  out.clear();
  for (int32_t i = 0; i < layout.Count(); ++i) out.push_back(*layout.GetRect(i));
  return true;
}

bool RoomWindowFaceLoad(RoomWindowFace& face) {
  // A missing layout ends the load before any picture is read.
  if (!RoomFaceLayoutLoad(ROOM_WINDOW_LAYOUT, kLayoutItems, "room", face.layout)) return false;
  // Each picture stands beside the member it is read from. A picture added to the face needs an
  // entry here and in the list of RoomWindowFaceFree.
  const std::pair<DibPicture*, uint16_t> pictures[] = {
      {&face.background, 129}, {&face.heading, 130}, {&face.slotOn, 131},  {&face.slotOff, 132},
      {&face.tribeOn, 133},    {&face.tribeOff, 134}, {&face.start, 135},  {&face.startJoiner, 137},
      {&face.cancel, 138},     {&face.avatarOn, 274}, {&face.avatarOff, 275}, {&face.type8, 151}};
  for (const auto& [picture, member] : pictures) SkinLoadPicture(*picture, member);
  return true;
}

void RoomWindowFaceFree(RoomWindowFace& face) {
  for (DibPicture* p : {&face.background, &face.heading, &face.slotOn, &face.slotOff, &face.tribeOn, &face.tribeOff,
                        &face.start, &face.startJoiner, &face.cancel, &face.avatarOn, &face.avatarOff, &face.type8})
    DibPictureFree(*p);
  // With the layout empty, a later paint or hit test stops at its size check and does not reach
  // the freed pictures.
  face.layout.clear();
}

void RoomWindowPaint(HDC dc, RoomWindow& room, const RoomWindowFace& face) {
  if (face.layout.size() < static_cast<size_t>(kLayoutItems)) return;
  const RoomModel& m = room.Model();
  const RoomWindowGeometry& g = gRoomWindowGeometry;
  // The backdrop goes first because everything else is drawn over it.
  DibPictureDraw(face.background, dc, 0, 0);
  if (m.map.gameType == 8) DibPictureDraw(face.type8, dc, kType8PanelX, kType8PanelY);
  // Transparent mode keeps TextOutA from filling the cells behind the letters, for the captions,
  // the indicators and the info lines alike.
  SetBkMode(dc, TRANSPARENT);
  for (uint32_t group = 0; group < ROOM_GROUP_COUNT; ++group) {
    if (!RoomGroupShown(m.info, group)) continue;
    const int32_t y = static_cast<int32_t>(m.info.groupY[group]);
    DibPictureDraw(face.heading, dc, g.heading.x, y);
    // The caption may fill its array without a terminator, so its length is bounded by the array's
    // size. With a heading 38 high at y 94, the text starts at 94 + (38 - 12) / 2 = 107.
    const char* caption = m.info.groupCaption[group];
    Text(dc, g.heading.x + kCaptionInset, y + (g.heading.height - kTextHeight) / 2, m.info.groupColour[group],
         std::string(caption, strnlen(caption, sizeof m.info.groupCaption[group])));
  }
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    const RoomSlotRow& row = room.Row(s);
    if (!row.exists) continue;
    // A finished download hides its indicator whatever the row last showed.
    if (row.downloadShown && m.progress[s] != 100) DownloadDraw(dc, RoomDownloadFigure(m.progress[s]), g.slotRow.x - kIndicatorOffset, row.y,
                                        g.slotRow.height);
  }
  const LayoutRect& infos = face.layout[kInfos];
  const std::vector<std::string> lines = RoomGameInfoLines(m.map, m.info);
  // A hovered avatar index of 0 or more stands for the avatar slots being shown. It packs the info
  // lines closer, as a box 60 high gives steps of 15 instead of 20, and lets the slots be drawn at
  // the end.
  const bool avatars = room.HoveredAvatar() >= 0;
  const int32_t lineHeight = infos.height / (avatars ? 4 : 3);
  for (size_t i = 0; i < lines.size(); ++i)
    Text(dc, infos.x + 5, infos.y + 3 + static_cast<int32_t>(i) * lineHeight, kInfoColour, lines[i]);
  const LayoutRect& start = face.layout[kStart];
  DibPictureDraw(m.Host() ? face.start : face.startJoiner, dc, start.x, start.y);
  DibPictureDraw(face.cancel, dc, face.layout[kCancel].x, face.layout[kCancel].y);
  if (!avatars) return;
  for (uint32_t i = 0; i < ROOM_AVATAR_ITEM_COUNT; ++i) {
    const LayoutRect& r = face.layout[kAvatarFirst + static_cast<int32_t>(i)];
    DibPictureDraw(room.AvatarSelected(i) ? face.avatarOn : face.avatarOff, dc, r.x, r.y);
  }
}

namespace {
// The right and bottom edges are outside: a heading at x 60 with width 332 takes 60 to 391. A
// rectangle of no width or height holds no point.
bool RoomSpotInside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}
}  // namespace

RoomWindowSpot RoomWindowHit(RoomWindow& room, const RoomWindowFace& face, int32_t x, int32_t y) {
  if (face.layout.size() < static_cast<size_t>(kLayoutItems)) return {};
  const auto on = [&](const LayoutRect& r) { return RoomSpotInside(x, y, r.x, r.y, r.width, r.height); };
  // The buttons are tested before the headings, so a button wins where the two overlap.
  if (on(face.layout[kStart])) return {RoomWindowSpot::kStart, 0};
  if (on(face.layout[kCancel])) return {RoomWindowSpot::kCancel, 0};
  const RoomWindowGeometry& g = gRoomWindowGeometry;
  const RoomInfo& info = room.Model().info;
  for (uint32_t group = 0; group < ROOM_GROUP_COUNT; ++group) {
    // A group that is not shown is passed over, whatever its groupY holds.
    if (RoomGroupShown(info, group) &&
        RoomSpotInside(x, y, g.heading.x, static_cast<int32_t>(info.groupY[group]), g.heading.width, g.heading.height))
      return {RoomWindowSpot::kHeading, group};
  }
  return {};
}

plat::Point RoomWindowSpotPoint(RoomWindow& room, const RoomWindowFace& face, RoomWindowSpot spot) {
  constexpr plat::Point kNowhere{-1, -1};
  if (face.layout.size() < static_cast<size_t>(kLayoutItems)) return kNowhere;
  // Halves are rounded down, which keeps the point inside any rectangle of positive size. A
  // heading at (60, 94) of 332 by 38 gives (226, 113).
  const auto middle = [](int32_t x, int32_t y, int32_t width, int32_t height) {
    return plat::Point{x + width / 2, y + height / 2};
  };
  const RoomWindowGeometry& g = gRoomWindowGeometry;
  switch (spot.kind) {
    case RoomWindowSpot::kStart:
    case RoomWindowSpot::kCancel: {
      const LayoutRect& r = face.layout[spot.kind == RoomWindowSpot::kStart ? kStart : kCancel];
      return middle(r.x, r.y, r.width, r.height);
    }
    case RoomWindowSpot::kHeading: {
      const RoomInfo& info = room.Model().info;
      // The index is checked first because RoomGroupShown and groupY are both given it.
      if (spot.index >= ROOM_GROUP_COUNT || !RoomGroupShown(info, spot.index)) return kNowhere;
      return middle(g.heading.x, static_cast<int32_t>(info.groupY[spot.index]), g.heading.width, g.heading.height);
    }
    case RoomWindowSpot::kNone:
      break;
  }
  return kNowhere;
}
