// The text form of a layout entry: a comment line, then one record per
// rectangle (the window's own first).
#pragma once

#include <initializer_list>
#include <string>

#include "multiplayer/skin/layout_table.h"

namespace content {

inline std::string LayoutText(std::initializer_list<LayoutRect> rects, const char* comment) {
  LayoutTextWriter w;
  w.Comment(comment);
  for (const LayoutRect& r : rects) w.Record(r);
  return w.Text();
}

inline std::string LayoutText(const char* comment, std::initializer_list<LayoutRect> rects) {
  return LayoutText(rects, comment);
}

}  // namespace content
