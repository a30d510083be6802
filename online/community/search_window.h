// The user search window: other players of the lobby server found by sex,
// an age range and location, page by page, in four side-by-side lists
// (name, sex, age, location); a double-clicked name opens that player's
// profile. Opened over the lobby, to which it hands every reply it does
// not use.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

inline constexpr int kSearchSex = 10400;
inline constexpr int kSearchLowestAge = 10401;
inline constexpr int kSearchHighestAge = 10402;
inline constexpr int kSearchLocation = 10403;
inline constexpr int kSearchNames = 10404;
inline constexpr int kSearchSexes = 10405;
inline constexpr int kSearchAges = 10406;
inline constexpr int kSearchLocations = 10407;
inline constexpr int kSearchGo = 10408;
inline constexpr int kSearchPrevious = 10409;
inline constexpr int kSearchNext = 10410;
inline constexpr int kSearchClose = 10411;
inline constexpr uint32_t kSearchLayout = 373;

// The result page last asked for.
extern int32_t gSearchPage;

bool SearchWindowCreate(plat::HWND parent, uintptr_t instance);
plat::LRESULT SearchWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND SearchWindow();
