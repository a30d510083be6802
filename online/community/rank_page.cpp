/*
 * Builds ranking requests and turns the server's replies into data that can be drawn, holding no
 * state of its own. A reply passes through RankReadPage into a RankPage, whose rows RankRowTexts
 * then turns into column texts one line at a time. The web address check stands apart from the
 * paging and works straight on the packet.
 */
#include "online/community/rank_page.h"

#include <charconv>
#include <cstring>

#include "multiplayer/net/lobby_messages.h"
#include "platform/records/packed.h"

namespace {

std::string RankField(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

bool RankStartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

// The test comes before the subtraction because `first` is unsigned: 40 gives 24, while 10 would
// wrap instead of giving 0.
uint32_t RankUpFirst(uint32_t first) { return first <= kRankRows ? 0 : first - kRankRows; }

std::string RankBuildPageRequest(uint32_t first, int32_t seltype) {
  return LobbyPacketBytes(LobbyRankPageRequest{{}, first, static_cast<uint32_t>(seltype)}, kLobbyRankPage);
}

std::string RankBuildSearch(std::string_view name, int32_t seltype) {
  LobbyRankSearchRequest r{};
  std::memcpy(r.name, name.data(), name.size() < 30 ? name.size() : 30);
  r.ranking = static_cast<uint32_t>(seltype);
  return LobbyPacketBytes(r, kLobbyRankSearch);
}

std::optional<RankPage> RankReadPage(std::span<const uint8_t> packet) {
  LobbyRankPageReply reply;
  if (!LobbyPacketLoad(packet, reply)) return std::nullopt;
  RankPage page;
  page.first = reply.first;
  std::memcpy(page.rows.data(), reinterpret_cast<const uint8_t*>(&reply) + offsetof(LobbyRankPageReply, rows),
              sizeof page.rows);
  return page;
}

std::string RankRowName(const RankRow& row) { return RankField(row.name, sizeof row.name); }

RankRowTextArray RankRowTexts(const RankPage& page, int32_t line) {
  const RankRow& row = page.rows[static_cast<size_t>(line)];
  const int32_t number = row.number, percentage = row.percentage;
  RankRowTextArray texts{};   // zeroed: every text ends in a NUL
  const auto put_number = [](RankRowText& text, int64_t value, const char* end) {
    // Two characters are held back from the number for "%" and the NUL.
    char* const last = std::to_chars(text.data(), text.data() + text.size() - 2, value).ptr;
    std::strcpy(last, end);
  };
  // A field's text up to its first NUL or its end, as RankField reads it.
  const auto put_field = [](RankRowText& text, const auto& field) {
    static_assert(sizeof field < sizeof text, "a field and its NUL fit the text");
    std::memcpy(text.data(), field, strnlen(field, sizeof field));
  };
  put_number(texts[0], page.first + static_cast<uint32_t>(line) + 1, "");
  put_field(texts[1], row.name);
  put_number(texts[2], number, "");
  put_field(texts[3], row.shortText);
  put_number(texts[4], percentage, "%");
  return texts;
}

std::optional<std::string> CommunityWebAddress(std::span<const uint8_t> packet, size_t offset) {
  const std::string_view text = LobbyReadText(packet, offset);
  const size_t scheme = RankStartsWith(text, "http://") ? 7 : RankStartsWith(text, "https://") ? 8 : 0;
  // A scheme with nothing after it is no address.
  if (scheme == 0 || text.size() == scheme) return std::nullopt;
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up do not count as negative and fail the blank test.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return std::nullopt;
  }
  return std::string(text);
}
