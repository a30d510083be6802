/*
 * Turns what the player typed and chose into a new-account packet, and the server's result number
 * into a menu text. AccountFormCheck has to pass before AccountBuildRequest is called: the latter
 * checks nothing and takes 1 off the list indexes, so an unchosen 0 would go out as -1. No state
 * is kept between calls.
 */
#include "online/community/account_form.h"

#include <cstdlib>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "platform/records/packed.h"
#include "w95_lib/text/text_list.h"

namespace {

// Copies at most size - 1 bytes and writes no NUL itself; the text ends properly because the
// request was zeroed beforehand.
void AccountField(char* field, size_t size, const std::string& text) {
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), n);
}

}  // namespace

uint32_t AccountFormCheck(const AccountForm& f) {
  if (f.id.empty() || f.password.empty() || f.again.empty() || f.fourth.empty() || f.location < 1 || f.year < 1 ||
      f.sex < 1)
    return 67;
  if (f.id.size() < 4) return 268;
  if (f.password.size() < 4 || f.again.size() < 4) return 68;
  if (f.password != f.again) return 70;
  return 0;
}

std::string AccountBuildRequest(const AccountForm& form, int32_t unitType, int32_t birthYear,
                                const AccountAvatarValues& values) {
  LobbyCreateAccountRequest r{};
  AccountField(r.id, sizeof r.id, form.id.substr(0, kAccountIdMax));
  AccountField(r.password, sizeof r.password, form.password.substr(0, kAccountPasswordMax));
  // The first 32 bytes of the fourth line; a full field keeps no NUL.
  std::memcpy(r.fourthText, form.fourth.data(), form.fourth.size() < 32 ? form.fourth.size() : 32);
  r.unitType = unitType;
  r.location = form.location - 1;
  r.birthYear = birthYear;
  r.sex = form.sex - 1;
  r.maxHitPoints = values.hitPoints;
  r.maxMana = values.mana;
  r.attack = values.attack;
  r.defence = values.defence;
  return LobbyPacketBytes(r, kLobbyCreateAccount);
}

uint32_t AccountResultText(uint32_t result) {
  constexpr uint32_t kTexts[8] = {13, 82, 8, 9, 10, 11, 83, 84};
  // Result 3 gives text 9; 0 and anything above 7 fall back to 13, so the table is not read past
  // its end.
  return result >= 1 && result <= 7 ? kTexts[result] : 13;
}

std::vector<std::string> AccountYearLines(const TextList& years) {
  std::vector<std::string> lines{years.GetItem(0)};
  // The end year is left out: items "1950" and "1953" give 1950, 1951 and 1952 below the heading
  // line.
  const int32_t first = std::atoi(years.GetItem(1)), end = std::atoi(years.GetItem(2));
  for (int32_t y = first; y < end; ++y) lines.push_back(std::to_string(y));
  return lines;
}
