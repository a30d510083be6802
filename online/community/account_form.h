// The account window's form without the window: the checks of the OK
// command, the new-account request, the refusal texts of the server's
// result, and the year lines of the year-of-birth list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TextList;

struct AccountForm {
  std::string id, password, again, fourth;
  int32_t location = 0, year = 0, sex = 0;   // list indexes; 0 is no choice
};

// The avatar's four values as the request carries them.
struct AccountAvatarValues {
  int32_t hitPoints = 0, mana = 0, attack = 0, defence = 0;
};

inline constexpr size_t kAccountIdMax = 31;
inline constexpr size_t kAccountPasswordMax = 9;
inline constexpr size_t kAccountFourthMax = 127;

// The menu text of the first check that fails, in order: a field empty or a
// list on its first line (67), an ID shorter than 4 bytes (268), a password
// shorter than 4 (68), the two passwords differing (70); 0 when all pass.
uint32_t AccountFormCheck(const AccountForm& form);
// Request 3: the form with the avatar's unit type, the year of birth as
// shown in the list, and the avatar's values.
std::string AccountBuildRequest(const AccountForm& form, int32_t unitType, int32_t birthYear,
                                const AccountAvatarValues& values);
// The menu text of a refused result (reply 4 with a result other than 0).
uint32_t AccountResultText(uint32_t result);
// The year list: item 0 of the years entry, then the numbers from item 1 up
// to item 2 - 1.
std::vector<std::string> AccountYearLines(const TextList& years);
