/*
 * Builds the lobby's packets and reads the text and guild mark replies. Packets of fixed shape
 * start as a value-initialised record, get their fields and go through LobbyPacketBytes with their
 * type; those of varying length are put together by LobbyPacketWriter. The body starts at byte 13,
 * which the readers' offsets and the builders' size limits both count on. Lists are cut to what
 * fits in kLobbyPacketMax, and the count written is the count after cutting, so a reader can rely
 * on it to find the entries.
 */
#include "multiplayer/net/lobby_messages.h"

#include <algorithm>
#include <cstring>

std::string LobbyBuildEmpty(uint32_t type) { return LobbyPacketBytes(LobbyEmptyPacket{}, type); }

// The type is the caller's, so one builder serves every request whose body is a single number.
std::string LobbyBuildValue(uint32_t type, uint32_t value) {
  LobbyValuePacket p{};
  p.value = value;
  return LobbyPacketBytes(p, type);
}

std::string LobbyBuildName(uint32_t type, std::string_view name) {
  LobbyNamePacket p{};
  plat::SetFieldText(p.name, name);
  return LobbyPacketBytes(p, type);
}

std::string LobbyBuildLogin(std::string_view id, std::string_view password) {
  LobbyLoginRequest p{};
  plat::SetFieldText(p.id, id);
  plat::SetFieldText(p.password, password);
  return LobbyPacketBytes(p, kLobbyLogin);
}

std::string LobbyBuildChangePassword(std::string_view id, std::string_view current, std::string_view next) {
  LobbyChangePasswordRequest p{};
  plat::SetFieldText(p.id, id);
  plat::SetFieldText(p.current, current);
  plat::SetFieldText(p.next, next);
  return LobbyPacketBytes(p, kLobbyChangePassword);
}

std::string LobbyBuildCreateGame(std::string_view name, std::string_view password, const LobbyAddressRecord& host,
                                 std::span<const uint8_t> mapInfo) {
  LobbyCreateGameRequest p{};
  plat::SetFieldText(p.name, name);
  plat::SetFieldText(p.password, password);
  p.host = host;
  // Copies no more than the field holds; a shorter map info leaves the rest of the field as
  // initialised.
  std::memcpy(p.mapInfo, mapInfo.data(), std::min<size_t>(mapInfo.size(), kLobbyMapInfoBytes));
  return LobbyPacketBytes(p, kLobbyCreateGame);
}

std::string LobbyBuildCountry(std::string_view country) {
  LobbyCountryRequest p{};
  // At most 128 bytes of the country are passed on, whatever the caller gives.
  plat::SetFieldText(p.country, country.substr(0, std::min<size_t>(country.size(), 128)));
  return LobbyPacketBytes(p, kLobbyCountry);
}

std::string LobbyBuildLeaveRoom(std::string_view country) {
  LobbyCountryPacket p{};
  plat::SetFieldText(p.country, country);
  return LobbyPacketBytes(p, kLobbyLeaveRoom);
}

std::string LobbyBuildGameStarted(std::span<const uint32_t> tribes, uint32_t slots) {
  LobbyGameStartedRequest p{};
  // Bounded by the eight fields of the packet, the slots in use and the tribes given. With 4 slots
  // and 8 tribes only the first 4 are copied, and the others keep their initial value.
  for (uint32_t i = 0; i < 8 && i < slots && i < tribes.size(); ++i) p.tribes[i] = tribes[i];
  return LobbyPacketBytes(p, kLobbyGameStarted);
}

std::string LobbyBuildGameResult(uint32_t outcome, std::string_view country) {
  LobbyGameResultRequest p{};
  p.outcome = outcome;
  plat::SetFieldText(p.country, country);
  return LobbyPacketBytes(p, kLobbyGameResult);
}

std::string LobbyBuildAfterNotice() { return LobbyPacketBytes(LobbyFieldRequest{}, kLobbyAfterNotice); }

std::string LobbyBuildId64(uint32_t type, std::string_view id) {
  LobbyIdPacket64 p{};
  plat::SetFieldText(p.id, id);
  return LobbyPacketBytes(p, type);
}

std::string LobbyBuildTextReply(uint32_t type, std::string_view text, size_t max) {
  // Lowers the caller's limit so that header, text and NUL fit in the largest packet.
  max = std::min<size_t>(max, kLobbyPacketMax - kLobbyHeaderBytes - 1);
  return LobbyPacketWriter(type).Text(text, max).Finish();
}

std::string LobbyBuildFlagTextReply(uint32_t type, uint8_t flag, std::string_view text) {
  // One byte less than a plain text reply may carry, because the flag stands before the text. The
  // text therefore starts at byte 14.
  return LobbyPacketWriter(type).U8(flag).Text(text, kLobbyPacketMax - kLobbyHeaderBytes - 2).Finish();
}

// The offset counts from the start of the packet: 13 for a plain text reply, 14 for one with a
// flag. The result is a view, so the packet's bytes must outlive it.
std::string_view LobbyReadText(std::span<const uint8_t> packet, size_t offset) {
  return LobbyPacketView(packet).Field(offset, kLobbyPacketMax);
}

std::string LobbyBuildGuildMarkList(std::span<const uint32_t> stamps) {
  size_t n = std::min<size_t>(stamps.size(), kLobbyGuildCount);
  LobbyPacketWriter w(kLobbyGuildMarkList);
  w.U32(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) w.U32(stamps[i]);
  return w.Finish();
}

std::optional<std::vector<uint32_t>> LobbyReadGuildMarkList(std::span<const uint8_t> packet) {
  LobbyPacketView v(packet);
  // The count itself must be present before it can be read.
  if (!v.Has(13, 4)) return std::nullopt;
  uint32_t count = v.U32(13);
  // The count comes from the packet, so it is checked against the guild limit and the bytes
  // present before memory is taken for it. The product is made in 64 bits and cannot wrap.
  if (count > kLobbyGuildCount || !v.Has(17, 4ull * count)) return std::nullopt;
  std::vector<uint32_t> out(count);
  // Stamps follow the count at byte 17, four bytes each, so stamp 2 is at byte 25.
  for (uint32_t i = 0; i < count; ++i) out[i] = v.U32(17 + 4 * i);
  return out;
}

// Gives nothing for a guild out of range or a bitmap that is too large, since a cut bitmap would
// be of no use. The 21 bytes are the header, the guild and the size.
std::optional<std::string> LobbyBuildGuildMark(int32_t guild, std::string_view bmp) {
  if (guild < 0 || guild >= static_cast<int32_t>(kLobbyGuildCount) || bmp.size() > kLobbyPacketMax - 21)
    return std::nullopt;
  return LobbyPacketWriter(kLobbyGuildMark).I32(guild).U32(static_cast<uint32_t>(bmp.size())).Bytes(bmp).Finish();
}

std::optional<LobbyGuildMarkReply> LobbyReadGuildMark(std::span<const uint8_t> packet) {
  LobbyPacketView v(packet);
  if (!v.Has(13, 8)) return std::nullopt;
  LobbyGuildMarkReply out;
  out.guild = v.I32(13);
  uint32_t size = v.U32(17);
  // The size is read from the packet, so the bitmap must lie wholly inside it before a view is
  // made.
  if (out.guild < 0 || out.guild >= static_cast<int32_t>(kLobbyGuildCount) || !v.Has(21, size)) return std::nullopt;
  // Points into the packet and is not a copy; keep the packet as long as the bitmap is used.
  out.bmp = v.Bytes(21, size);
  return out;
}

// Values lie flat, perEntry to an entry, and perEntry must be above 0 because it divides. Only
// whole entries are sent: 10 values at 3 per entry give 3 entries, and the last value is left out.
std::string LobbyBuildCatalogue(uint32_t type, uint32_t version, std::span<const int32_t> values, uint32_t perEntry) {
  size_t room = (kLobbyPacketMax - 21) / (4 * perEntry);
  size_t n = std::min<size_t>(values.size() / perEntry, room);
  LobbyPacketWriter w(type);
  w.U32(version).I32(static_cast<int32_t>(n));
  for (size_t i = 0; i < n * perEntry; ++i) w.I32(values[i]);
  return w.Finish();
}

std::string LobbyBuildPeople(uint32_t type, int32_t n, std::span<const LobbyPersonEntry> people) {
  size_t room = (kLobbyPacketMax - 17) / 68;
  // A negative n is sent as it stands with no entries after it. Otherwise n gives way to the
  // number of people written: n 5 with 2 people sends 2. An entry takes 32 + 4 + 32 = 68 bytes.
  size_t count = n < 0 ? 0 : std::min<size_t>(people.size(), room);
  LobbyPacketWriter w(type);
  w.I32(n < 0 ? n : static_cast<int32_t>(count));
  for (size_t i = 0; i < count; ++i) w.Field(people[i].name, 32).U32(people[i].state).Field(people[i].place, 32);
  return w.Finish();
}

std::string LobbyBuildMemoBox(std::span<const LobbyMemoEntry> memos, std::span<const std::string> friends,
                              std::span<const std::string> guild) {
  // Memos first, then friends, then guild members, each cut to what still fits.
  size_t room = kLobbyPacketMax - 25;
  // A memo takes 4 + 32 + 20 + 4 = 60 bytes and a name 32. If 200 bytes were free, three memos
  // would use 180, and the 20 left would hold no friend.
  size_t m = std::min<size_t>(memos.size(), room / 60);
  room -= m * 60;
  size_t f = std::min<size_t>(friends.size(), room / 32);
  room -= f * 32;
  size_t g = std::min<size_t>(guild.size(), room / 32);
  LobbyPacketWriter w(kLobbyMemoBoxReply);
  // All three counts come before the entries, so a reader can tell where each list ends.
  w.U32(static_cast<uint32_t>(m)).U32(static_cast<uint32_t>(f)).U32(static_cast<uint32_t>(g));
  for (size_t i = 0; i < m; ++i) w.U32(memos[i].id).Field(memos[i].sender, 32).Field(memos[i].date, 20).U32(memos[i].read);
  for (size_t i = 0; i < f; ++i) w.Field(friends[i], 32);
  for (size_t i = 0; i < g; ++i) w.Field(guild[i], 32);
  return w.Finish();
}

std::string LobbyBuildSearchPage(std::span<const LobbySearchEntry> entries) {
  // 17 bytes are the header and the count; an entry is a 32-byte name and three numbers, 44 in
  // all.
  size_t n = std::min<size_t>(entries.size(), (kLobbyPacketMax - 17) / 44);
  LobbyPacketWriter w(kLobbyUserSearchReply);
  w.U32(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i)
    w.Field(entries[i].name, 32).I32(entries[i].sex).I32(entries[i].birthYear).I32(entries[i].location);
  return w.Finish();
}
