#include "content/builder/room_window_layouts.h"

#include <initializer_list>

#include "multiplayer/skin/layout_table.h"

namespace content {

namespace {

std::string Layout(const char* comment, std::initializer_list<LayoutRect> rects) {
  LayoutTextWriter w;
  w.Comment(comment);
  for (const LayoutRect& r : rects) w.Record(r);
  return w.Text();
}

}  // namespace

std::map<uint32_t, std::string> RoomWindowLayouts() {
  return {
      {356, Layout("Create Game: window, name, password, map list, bar, folder, game type, screen size, "
                   "spin panel, level start, level end, spare, map infos, Create, Cancel",
                   {{0, 0, 800, 600},     {120, 60, 190, 22},   {120, 92, 110, 22},   {30, 160, 340, 330},
                    {370, 160, 16, 330},  {30, 128, 356, 24},   {420, 60, 200, 22},   {640, 60, 130, 22},
                    {538, 202, 198, 70},  {560, 232, 70, 22},   {650, 232, 70, 22},   {0, 0, 0, 0},
                    {420, 290, 350, 200}, {560, 520, 96, 32},   {670, 520, 96, 32}})},
      {367, Layout("Game room: window, chat list, chat bar, chat edit, game infos, Start, Cancel, start resource, "
                   "screen size, speed bar, value box, heading, slot row, tribe box, avatar slots 0-7, avatar info",
                   {{0, 0, 800, 600},    {20, 420, 560, 128},  {580, 420, 16, 128},  {20, 556, 576, 22},
                    {420, 94, 360, 110}, {610, 540, 80, 40},   {700, 540, 80, 40},   {420, 214, 170, 22},
                    {610, 214, 170, 22}, {420, 250, 170, 16},  {610, 250, 170, 22},  {60, 94, 332, 38},
                    {86, 134, 162, 23},  {252, 134, 102, 23},  {420, 300, 40, 40},   {465, 300, 40, 40},
                    {510, 300, 40, 40},  {555, 300, 40, 40},   {600, 300, 40, 40},   {645, 300, 40, 40},
                    {690, 300, 40, 40},  {735, 300, 40, 40},   {420, 350, 360, 60}})},
  };
}

}  // namespace content
