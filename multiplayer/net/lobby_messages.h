// Builders and readers of the lobby packets whose fields the callers fill
// from plain values: the game's requests, and the replies of variable length
// (texts, lists, pictures) that the server writes and the game reads.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/net/lobby_records.h"

// ---- requests the game sends ----
std::string LobbyBuildEmpty(uint32_t type);                  // 16, 49, 57, 59, 109, 117, 125, 127
std::string LobbyBuildValue(uint32_t type, uint32_t value);  // 18, 20, 27, 29, 43, 45, 64, 76, ...
std::string LobbyBuildName(uint32_t type, std::string_view name);   // 55, 61, 105, 119, 121
std::string LobbyBuildLogin(std::string_view id, std::string_view password);
std::string LobbyBuildChangePassword(std::string_view id, std::string_view current, std::string_view next);
std::string LobbyBuildCreateGame(std::string_view name, std::string_view password, const LobbyAddressRecord& host,
                                 std::span<const uint8_t> mapInfo);
std::string LobbyBuildCountry(std::string_view country);     // 31
std::string LobbyBuildLeaveRoom(std::string_view country);   // 33
// 40: the tribes of the slots below `slots`; later entries are zero.
std::string LobbyBuildGameStarted(std::span<const uint32_t> tribes, uint32_t slots);
std::string LobbyBuildGameResult(uint32_t outcome, std::string_view country);   // 41
std::string LobbyBuildAfterNotice();                         // 67: the 16-byte field, zero
std::string LobbyBuildId64(uint32_t type, std::string_view id);   // 69; 99 with an empty id

// ---- variable replies ----
// A reply whose body is a text and its NUL (32, 50, 58, 60, 68, 116, 128,
// 134), the text cut to `max` bytes.
std::string LobbyBuildTextReply(uint32_t type, std::string_view text, size_t max = kLobbyPacketMax - 14);
// 44 and 46: a flag byte, then a text and its NUL.
std::string LobbyBuildFlagTextReply(uint32_t type, uint8_t flag, std::string_view text);
// The text at `offset` of a received packet, up to its NUL or the total.
std::string_view LobbyReadText(std::span<const uint8_t> packet, size_t offset);

inline constexpr uint32_t kLobbyGuildCount = 150;
inline constexpr uint32_t kLobbyNoticeMax = 2047;
// 63: the guild marks' stamps, at most 150.
std::string LobbyBuildGuildMarkList(std::span<const uint32_t> stamps);
std::optional<std::vector<uint32_t>> LobbyReadGuildMarkList(std::span<const uint8_t> packet);
// 65: a guild's mark picture; nothing when the picture does not fit a packet.
std::optional<std::string> LobbyBuildGuildMark(int32_t guild, std::string_view bmp);
struct LobbyGuildMarkReply {
  int32_t guild = 0;
  std::span<const uint8_t> bmp;
};
// Refused for a guild outside 0..149 or a size past the total.
std::optional<LobbyGuildMarkReply> LobbyReadGuildMark(std::span<const uint8_t> packet);

// 74 and 75: catalogues; each entry a row of i32 values (2 for items, 6 for units).
std::string LobbyBuildCatalogue(uint32_t type, uint32_t version, std::span<const int32_t> values, uint32_t perEntry);

// 118 and 126: names with a state and a place text; n < 0 says the list is unavailable.
struct LobbyPersonEntry {
  std::string name;
  uint32_t state = 0;
  std::string place;
};
std::string LobbyBuildPeople(uint32_t type, int32_t n, std::span<const LobbyPersonEntry> people);

// 110: memos, friend names and guild member names.
struct LobbyMemoEntry {
  uint32_t id = 0;
  std::string sender;
  std::string date;
  uint32_t read = 0;
};
std::string LobbyBuildMemoBox(std::span<const LobbyMemoEntry> memos, std::span<const std::string> friends,
                              std::span<const std::string> guild);

// 132: a page of search results.
struct LobbySearchEntry {
  std::string name;
  int32_t sex = 0, birthYear = 0, location = 0;
};
std::string LobbyBuildSearchPage(std::span<const LobbySearchEntry> entries);
