/*
 * Turns a cell of the avatar dialog into the frame it shows and the number that choosing it
 * returns, both read from the icon list's lines.
 */
#include "landwright/scenario/pages/avatar_icon_choice.h"

int32_t AvatarIconNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Clamping after each digit keeps v from overflowing however long the number is: 99999999999
    // gives 2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

int32_t AvatarCellFrame(const TextList& icons, int32_t cell) {
  const auto count = static_cast<int32_t>(icons.Count());
  if (cell < 0 || cell > count) return -1;
  return cell == count ? AVATAR_EMPTY_FRAME : AvatarIconNumber(icons.GetItem(static_cast<uint32_t>(cell)));
}

std::optional<int32_t> AvatarCellChoice(const TextList& icons, int32_t cell) {
  const auto count = static_cast<int32_t>(icons.Count());
  if (cell < 0 || cell > count) return std::nullopt;
  return cell == count ? -1 : AvatarIconNumber(icons.GetItem(static_cast<uint32_t>(cell)));
}
