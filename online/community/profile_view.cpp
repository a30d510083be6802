/*
 * Turns a received profile record into the texts the profile window shows, and the player's
 * changes back into a save request. The functions keep no state: the window reads the record with
 * ProfileRead, shows what ProfileTextsOf and the single-line helpers make of it, and hands the
 * same record to ProfileBuildSave. Fixed-size fields are read up to their NUL or their end and
 * written into zeroed records.
 */
#include "online/community/profile_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "platform/records/field_copy.h"
#include "platform/records/packed.h"
#include "w95_lib/text/text_list.h"

namespace {

constexpr char kProfileSexError[] = "\xBF\xA1\xB7\xAF";   // "에러"

std::string ProfileField(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Copies at most size - 1 bytes and writes no NUL itself, so the field must already be zeroed and
// `size` at least 1.
void ProfilePut(char* field, size_t size, std::string_view text, size_t max) {
  const size_t n = std::min({text.size(), max, size - 1});
  std::memcpy(field, text.data(), n);
}

}  // namespace

std::optional<ProfileRecord> ProfileRead(std::span<const uint8_t> packet) {
  ProfileRecord reply;
  if (!LobbyPacketLoad(packet, reply)) return std::nullopt;
  return reply;
}

std::string ProfileCapitals(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool ProfileIsOwn(std::string_view name, std::string_view localName) {
  return ProfileCapitals(name) == ProfileCapitals(localName);
}

// The year of birth counts as the first: born in 1980, the age in 2000 is 21.
std::string ProfileAge(int32_t birthYear, int32_t thisYear) { return std::to_string(thisYear + 1 - birthYear); }

std::string ProfileSexText(const TextList& sexes, int32_t sex) {
  if (sex < 0 || static_cast<int64_t>(sex) + 1 >= sexes.Count()) return kProfileSexError;
  return sexes.GetItem(static_cast<uint32_t>(sex) + 1);
}

std::string ProfileCounts(const int32_t counts[3]) {
  return std::to_string(counts[0]) + "-" + std::to_string(counts[1]) + "-" + std::to_string(counts[2]);
}

std::string ProfileCountsRanked(const int32_t counts[3], int32_t rank, int32_t score) {
  std::string text = ProfileCounts(counts);
  // A negative rank means no rank. Counts 5, 3, 1 with rank 12 and score 900 give "5-3-1 (900
  // #12)".
  if (rank >= 0) text += " (" + std::to_string(score) + " #" + std::to_string(rank) + ")";
  return text;
}

ProfileTexts ProfileTextsOf(const ProfileRecord& p) {
  ProfileTexts t;
  t.name = ProfileField(p.name, sizeof p.name);
  t.markText = ProfileField(p.markText, sizeof p.markText);
  t.introduction = ProfileField(p.introduction, sizeof p.introduction);
  // The record is packed (487 bytes is no multiple of 4), so the count arrays are copied out
  // before a pointer to them is passed on.
  const auto a1 = FEN_FIELD_COPY(p, countsA1), b1 = FEN_FIELD_COPY(p, countsB1);
  const auto a2 = FEN_FIELD_COPY(p, countsA2), b2 = FEN_FIELD_COPY(p, countsB2);
  t.countsA1 = ProfileCounts(a1.data());
  t.countsB1 = ProfileCountsRanked(b1.data(), p.rank1, p.score1);
  t.countsA2 = ProfileCounts(a2.data());
  t.countsB2 = ProfileCountsRanked(b2.data(), p.rank2, p.score2);
  return t;
}

bool ProfileAvatarShown(int32_t unitType, bool (*typeLoaded)(int32_t)) {
  // The range is tested first because the callback may use the type as an index. Without a
  // callback, being in range is enough.
  return unitType >= 0 && unitType < 170 && (typeLoaded == nullptr || typeLoaded(unitType));
}

std::string ProfileLevelText(const char* label, int32_t level) {
  // Levels are stored from 0 and shown from 1; the widening keeps the addition from overflowing.
  return std::string(label != nullptr ? label : "") + std::to_string(static_cast<int64_t>(level) + 1);
}

std::string ProfileBuildSave(std::string_view name, const ProfileRecord& profile, int32_t locationIndex,
                             std::string_view introduction) {
  LobbySaveProfileRequest r{};
  ProfilePut(r.name, sizeof r.name, name, 31);
  r.birthYear = profile.birthYear;
  r.sex = profile.sex;
  // Undoes the + 1 with which the window selects the location: entry 0 is sent as -1.
  r.location = locationIndex - 1;
  ProfilePut(r.introduction, sizeof r.introduction, introduction, 249);
  return LobbyPacketBytes(r, kLobbySaveProfile);
}

std::array<uint8_t, 64> ProfilePartnerInfo(std::string_view name) {
  std::array<uint8_t, 64> info{};
  std::memcpy(info.data(), name.data(), std::min<size_t>(name.size(), 31));
  return info;
}
