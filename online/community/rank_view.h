// The rank view: the lobby server's rankings sixteen lines a page in three
// lists chosen by tab (normal, avatar, guild), paged up and down, searched by
// name; a double-clicked player's profile opens, and the ranking web site
// opens in the browser. Opened over the lobby, to which it hands every reply
// it does not use.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

struct NetPlayState;

inline constexpr int kRankList = 7501;
inline constexpr int kRankSearchEdit = 7500;
inline constexpr int kRankUp = 7502;
inline constexpr int kRankDown = 7503;
inline constexpr int kRankSearch = 7504;
inline constexpr int kRankSite = 7505;
inline constexpr int kRankTabFirst = 7506;   // 7506-7508: normal, avatar, guild
inline constexpr int kRankClose = 2;
inline constexpr uint32_t kRankLayout = 364;

bool ViewRankCreate(plat::HWND parent, uintptr_t instance, NetPlayState* net);
plat::LRESULT ViewRankProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Shows the first page of ranking `seltype` (0-2; anything else is a fault
// of the caller).
void RankListRequest(int32_t seltype);
plat::HWND ViewRankWindow();
// The first rank of the page shown, and the ranking shown.
uint32_t RankFirst();
int32_t RankSeltype();
