// The rank view's pages without the window: the page requests, the paging
// rules, the reading of a received page, the row's column texts and the
// check of the ranking site's address before it is opened.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "multiplayer/net/lobby_records.h"

inline constexpr int32_t kRankRows = 16;
inline constexpr int32_t RANK_LIST_REQUEST_TYPE_MAX = 3;
inline constexpr int32_t kRankGuild = 2;

// One line of a ranking page as it travels (56 bytes).
using RankRow = LobbyRankRow;

struct RankPage {
  uint32_t first = 0;
  std::array<RankRow, kRankRows> rows{};
};

// The first rank of the page before the one starting at `first`: 16 back,
// or 0 from 16 or less.
uint32_t RankUpFirst(uint32_t first);
std::string RankBuildPageRequest(uint32_t first, int32_t seltype);    // 47
std::string RankBuildSearch(std::string_view name, int32_t seltype);  // 51, the name cut to 30 bytes
// A page reply (48); nothing when the packet is shorter than a page.
std::optional<RankPage> RankReadPage(std::span<const uint8_t> packet);

// The five column texts of a row on line `line` of the page: rank number,
// name, number, short text, percentage. Texts end at their field and are
// written into fixed buffers, each ending in a NUL (a row is drawn with no
// allocation).
using RankRowText = std::array<char, sizeof(LobbyRankRow::name) + 1>;
using RankRowTextArray = std::array<RankRowText, 5>;
RankRowTextArray RankRowTexts(const RankPage& page, int32_t line);
// The row's name as it travels, bounded by its field; empty for a line
// without a player.
std::string RankRowName(const LobbyRankRow& row);

// An address the server sends to be opened in the web browser: an http or
// https address without blanks or control characters, bounded by the
// packet. Nothing otherwise.
std::optional<std::string> CommunityWebAddress(std::span<const uint8_t> packet, size_t offset);
