// The player profile window's texts without the window: the profile record
// as received, whether it is the player's own, the age, the sex line, the
// score lines, the avatars shown, and the profile-change and item-deal
// requests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "multiplayer/net/lobby_records.h"

class TextList;

// The whole profile reply (56 or 52) as it travels, 487 bytes.
using ProfileRecord = LobbyProfileReply;

// A profile reply (56 or 52); nothing when the packet is shorter than a
// profile.
std::optional<ProfileRecord> ProfileRead(std::span<const uint8_t> packet);
// The player's own profile: the names equal in capitals (ASCII letters only).
bool ProfileIsOwn(std::string_view name, std::string_view localName);
std::string ProfileCapitals(std::string_view name);
// "%d" of this year + 1 - the year of birth.
std::string ProfileAge(int32_t birthYear, int32_t thisYear);
// Line s + 1 of the sex lines, or "에러" (CP949) for a value outside them.
std::string ProfileSexText(const TextList& sexes, int32_t sex);
// "%d-%d-%d" of three counts, and with a rank of 0 or more " (score #rank)".
std::string ProfileCounts(const int32_t counts[3]);
std::string ProfileCountsRanked(const int32_t counts[3], int32_t rank, int32_t score);

struct ProfileTexts {
  std::string name, markText, introduction;
  std::string countsA1, countsB1, countsA2, countsB2;
};
// The record's texts, each ended at its field.
ProfileTexts ProfileTextsOf(const ProfileRecord& profile);

// An avatar is shown when its unit type is a loaded type 0..169.
bool ProfileAvatarShown(int32_t unitType, bool (*typeLoaded)(int32_t));
// "%s%d" of the level label and the level + 1.
std::string ProfileLevelText(const char* label, int32_t level);

// Request 53: the name (at most 31 bytes), the year and sex as received, the
// location index - 1 and the introduction (at most 249 bytes).
std::string ProfileBuildSave(std::string_view name, const ProfileRecord& profile, int32_t locationIndex,
                             std::string_view introduction);
// The barter window's partner information: 64 zeroed bytes, the name first.
std::array<uint8_t, 64> ProfilePartnerInfo(std::string_view name);
