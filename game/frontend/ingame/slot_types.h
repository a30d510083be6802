// The controller values of the players' set-up block that the in-game pages
// tell apart.
#pragma once

#include <cstdint>

inline constexpr int32_t kSlotComputer = 1;
inline constexpr int32_t kSlotObserver = 2;
inline constexpr int32_t kSlotNoPlayer = 20;
