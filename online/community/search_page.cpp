/*
 * Converts between what the user search window shows and what the lobby packets carry. Ages go out
 * as years of birth and come back as ages, both by this year + 1 - x, so a person counts as 1 in
 * the year of birth. Results are read by SearchReadPage and worded one by one by SearchColumnsOf.
 */
#include "online/community/search_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "platform/records/packed.h"
#include "w95_lib/text/text_list.h"

namespace {

// Item 0 is passed over, so value 0 gives item 1. The sum is made in 64 bits because the largest
// int32_t plus 1 would overflow.
std::optional<std::string> SearchLine(const TextList& lines, int32_t value) {
  if (value < 0 || static_cast<int64_t>(value) + 1 >= lines.Count()) return std::nullopt;
  return std::string(lines.GetItem(static_cast<uint32_t>(value) + 1));
}

}  // namespace

std::vector<std::string> SearchAgeLines(const TextList& years, int32_t thisYear) {
  const int32_t a = std::atoi(years.GetItem(1)), b = std::atoi(years.GetItem(2));
  std::vector<std::string> ages;
  // With years 1950 and 1990 in 2000, the lines run from 11 to 51.
  for (int32_t y = b; y >= a; --y) ages.push_back(std::to_string(thisYear + 1 - y));
  return ages;
}

std::string SearchBuildRequest(int32_t sex, int32_t lowestAge, int32_t highestAge, int32_t location, int32_t page,
                               int32_t thisYear) {
  LobbyUserSearchRequest r{};
  r.sex = sex;
  r.birthYearFrom = thisYear + 1 - lowestAge;
  r.birthYearTo = thisYear + 1 - highestAge;
  r.location = location;
  r.page = page;
  return LobbyPacketBytes(r, kLobbyUserSearch);
}

std::optional<std::vector<SearchResultEntry>> SearchReadPage(std::span<const uint8_t> packet) {
  const LobbyPacketView view(packet);
  if (!view.Has(13, 4)) return std::nullopt;
  // Has(13, 4) ensures 17 bytes, so this cannot wrap. A packet of 105 bytes has room for 2
  // entries, even if its count says 5.
  const size_t room = (view.total() - 17) / kSearchEntryBytes;
  std::vector<SearchResultEntry> results(std::min<size_t>(view.U32(13), room));
  size_t at = 17;
  for (SearchResultEntry& r : results) {
    r.name = std::string(view.Field(at, 32));
    r.sex = view.I32(at + 32);
    r.birthYear = view.I32(at + 36);
    r.location = view.I32(at + 40);
    at += kSearchEntryBytes;
  }
  return results;
}

SearchColumns SearchColumnsOf(const SearchResultEntry& r, const TextList& sexes, const TextList& locations,
                              int32_t thisYear) {
  return {r.name, SearchLine(sexes, r.sex), std::to_string(thisYear + 1 - r.birthYear),
          SearchLine(locations, r.location)};
}
