// The user search window's data without the window: the age lines, the
// search request, and the page of results of reply 132 read within the
// packet, with the texts of each result's columns.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TextList;

struct SearchResultEntry {
  std::string name;
  int32_t sex = 0, birthYear = 0, location = 0;
};
inline constexpr size_t kSearchEntryBytes = 44;

// The ages of the years entry (item 1 a, item 2 b): this year + 1 - y for
// y = b down to a, youngest first.
std::vector<std::string> SearchAgeLines(const TextList& years, int32_t thisYear);
// 131: the two ages shown turned into years of birth with this year.
std::string SearchBuildRequest(int32_t sex, int32_t lowestAge, int32_t highestAge, int32_t location, int32_t page,
                               int32_t thisYear);
// Reply 132: the count bounded by the packet; nothing when the packet is
// shorter than its count.
std::optional<std::vector<SearchResultEntry>> SearchReadPage(std::span<const uint8_t> packet);

// The texts of a result's four columns; a sex or location outside its lines
// gives no text (nullopt).
struct SearchColumns {
  std::string name;
  std::optional<std::string> sex;
  std::string age;
  std::optional<std::string> location;
};
SearchColumns SearchColumnsOf(const SearchResultEntry& r, const TextList& sexes, const TextList& locations,
                              int32_t thisYear);
