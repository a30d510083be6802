// Profiles, friends, memos and the avatar catalogues. Each acts on the
// logged-in account's own data only.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

namespace {

// Applied in bytes both when an introduction is saved and when it is sent.
constexpr size_t kIntroductionMax = 249;
constexpr size_t kMemoMax = 254;
// What one account holds of others' making: memos waiting in its box (the box
// lists the oldest first, so new ones are refused rather than old ones
// dropped) and the names on its friend list.
constexpr size_t kMemosPerBox = 100, kFriendsMax = 100;
// The profile's fields as the profile window chooses them: a year of birth
// (the user search lists ages up to 100) and the indexes of a short list.
constexpr int32_t kBirthYearLowest = 1900, kBirthYearHighest = 2100, kChoiceMax = 99;
constexpr int32_t kLobbyGuildMarkSlot = 30;   // the game's icon slot of guild 0's mark

// The date stored with a memo, in UTC and to the minute. A four-digit year gives 16 characters and
// a terminator, which fits the 20 bytes.
std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char text[20];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &t);
  return text;
}

// The counters are unsigned but the packet fields are signed: 3000000000 becomes 2147483647
// instead of a negative number.
int32_t Clamped(uint32_t n) { return static_cast<int32_t>(std::min<uint32_t>(n, INT32_MAX)); }

}  // namespace

// Answers for the name asked about, which need not be the asker's own. An unknown name gets a chat
// line in place of the profile packet.
void LobbyHub::OnProfileAsk(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyProfileAsk;
  LOBBY_LOAD(LobbyNamePacket, r);
  std::optional<LobbyAccount> a = store_.FindAccount(plat::FieldText(r.name));
  if (!a) return Line(s, std::string(plat::FieldText(r.name)) + ": no such user.");
  LobbyProfileReply out{};
  plat::SetFieldText(out.name, a->id);
  if (std::optional<int32_t> g = catalogue_.GuildOf(a->id)) {
    // Guild 0 gives slot 30 and guild 2 gives slot 32. Without a guild the slot stays 0 and the
    // text empty, from the zeroed reply.
    out.markSlot = *g + kLobbyGuildMarkSlot;
    plat::SetFieldText(out.markText, catalogue_.guilds[*g]->name);
  }
  out.birthYear = a->birthYear;
  out.sex = a->sex;
  out.location = a->location;
  plat::SetFieldText(out.introduction, a->introduction.substr(0, kIntroductionMax));
  // The first group: every ranked game, then the same counts beside the
  // place and score the rank list shows (wins). The second: the games played
  // with avatars, beside the avatar ranking's place and score (the best level).
  const int32_t games[3] = {Clamped(a->wins), Clamped(a->losses), Clamped(a->draws)};
  const int32_t avatarGames[3] = {Clamped(a->avatarWins), Clamped(a->avatarLosses), Clamped(a->avatarDraws)};
  std::memcpy(out.countsA1, games, sizeof games);
  std::memcpy(out.countsB1, games, sizeof games);
  std::memcpy(out.countsA2, avatarGames, sizeof avatarGames);
  std::memcpy(out.countsB2, avatarGames, sizeof avatarGames);
  out.rank1 = -1;
  out.rank2 = -1;
  out.rank1 = RankOf(kLobbyWinsRanking, a->id);
  // RankOf counts from 1 and gives -1 for an account not in the ranking; the score is then 0,
  // whatever the account has won.
  out.score1 = out.rank1 < 0 ? 0 : games[0];
  out.rank2 = RankOf(kLobbyAvatarRanking, a->id);
  out.score2 = out.rank2 < 0 ? 0 : LobbyBestLevel(a->avatar);
  LobbyAvatarInfo info = LobbyAvatarOf(a->avatar);
  for (int i = 0; i < 8; ++i) {
    // Reads the avatar record as eight items in a row from its first byte, so this holds only
    // while the items lead LobbyAvatarInfo without gaps.
    LobbyAvatarItem item = plat::LoadRecordAt<LobbyAvatarItem>(reinterpret_cast<const uint8_t*>(&info) + i * sizeof(LobbyAvatarItem));
    int32_t unitType = item.unitType, level = item.level;
    // Each value is widened to four bytes and copied to its place by offset: for i = 3 it fills
    // bytes 12 to 15 of avatarTypes, and the level the same bytes of avatarLevels.
    std::memcpy(reinterpret_cast<uint8_t*>(&out) + offsetof(LobbyProfileReply, avatarTypes) + 4 * i, &unitType, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(&out) + offsetof(LobbyProfileReply, avatarLevels) + 4 * i, &level, 4);
  }
  Send(s, LobbyPacketBytes(out, kLobbyProfile));
}

void LobbyHub::OnSaveProfile(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbySaveProfile;
  LOBBY_LOAD(LobbySaveProfileRequest, r);
  // Whatever name the request carries, only the own profile changes.
  std::string intro(plat::FieldText(r.introduction));
  // Both ends of each range are allowed. One field outside, such as a birth year of 1899, drops
  // the whole request, introduction included, with a log line and no reply.
  const bool inRange = r.birthYear >= kBirthYearLowest && r.birthYear <= kBirthYearHighest && r.sex >= 0 &&
                       r.sex <= kChoiceMax && r.location >= 0 && r.location <= kChoiceMax;
  if (!inRange) return log_(s.link->Peer() + ": request 53 with a field out of range; not saved");
  store_.SaveProfile(s.account, r.birthYear, r.sex, r.location, intro.substr(0, kIntroductionMax));
}

// Gives one entry for each name, in the order given. State 0 is not online, 1 in a lobby, 2 online
// but not in a lobby; place stays empty when no lobby or game is found to name. Sessions of this
// process are looked at first, the mesh only for the rest.
std::vector<LobbyPersonEntry> LobbyHub::People(const std::vector<std::string>& names) {
  std::vector<LobbyPersonEntry> people;
  for (const std::string& f : names) {
    LobbyPersonEntry e{f, 0, ""};
    if (Session* t = FindOnline(f)) {
      auto lobby = lobbies_.find(t->lobbyKey);
      // The place decides, not lobbyKey, since a session keeps its lobby key while it is away in a
      // game.
      e.state = t->place == Place::kLobby ? 1 : 2;
      if (t->place == Place::kLobby && lobby != lobbies_.end()) e.place = lobby->second->name;
      auto game = games_.find(t->gameId);
      if (t->place != Place::kLobby && game != games_.end()) e.place = game->second->name;
    } else if (std::optional<uint32_t> key = mesh_.Elsewhere(f)) {
      // A key of 0 means online in another process but in no lobby, so the state is 2 and no place
      // is named.
      e.state = *key ? 1 : 2;
      if (auto lobby = lobbies_.find(*key); *key && lobby != lobbies_.end()) e.place = lobby->second->name;
    }
    people.push_back(e);
  }
  return people;
}

void LobbyHub::OnFriends(Session& s) {
  std::vector<LobbyPersonEntry> people = People(store_.Friends(s.account));
  Send(s, LobbyBuildPeople(kLobbyFriendsReply, static_cast<int32_t>(people.size()), people));
}

// The pointer leads into the catalogue and is not the caller's to free; nullptr means the account
// has no guild.
const LobbyGuild* LobbyHub::Guild(const Session& s) const {
  std::optional<int32_t> g = catalogue_.GuildOf(s.account);
  return g ? &*catalogue_.guilds[*g] : nullptr;
}

void LobbyHub::OnGuildMembers(Session& s) {
  const LobbyGuild* guild = Guild(s);
  if (!guild) return Send(s, LobbyBuildPeople(kLobbyGuildMembersReply, -1, {}));   // shown as "no guild"
  std::vector<LobbyPersonEntry> people = People(guild->members);
  Send(s, LobbyBuildPeople(kLobbyGuildMembersReply, static_cast<int32_t>(people.size()), people));
}

void LobbyHub::OnFriendChange(Session& s, std::span<const uint8_t> p, bool add) {
  uint32_t type = add ? kLobbyFriendAdd : kLobbyFriendRemove;
  LOBBY_LOAD(LobbyNamePacket, r);
  std::string other(plat::FieldText(r.name));
  // The checks stop at the first refusal, so the store is asked to add only when the name is
  // another's and the list holds fewer than 100: with 99 friends one more fits, with 100 none. The
  // reply is 0 for done and 1 for each kind of refusal.
  bool ok = add ? !LobbySameId(s.account, other) && store_.Friends(s.account).size() < kFriendsMax &&
                      store_.AddFriend(s.account, other)
                : store_.RemoveFriend(s.account, other);
  Send(s, LobbyBuildValue(add ? kLobbyFriendAddResult : kLobbyFriendRemoveResult, ok ? 0 : 1));
}

void LobbyHub::OnMemoBox(Session& s) {
  std::vector<LobbyMemoEntry> memos;
  for (const LobbyStoredMemo& m : store_.Memos(s.account)) memos.push_back({m.id, m.sender, m.date, m.read ? 1u : 0u});
  std::vector<std::string> friends = store_.Friends(s.account);
  const LobbyGuild* guild = Guild(s);
  // The box carries the friend and guild names along with the memos; without a guild the member
  // list is empty.
  Send(s, LobbyBuildMemoBox(memos, friends, guild ? guild->members : std::vector<std::string>{}));
}

bool LobbyHub::SendMemo(Session& s, const std::string& to, const std::string& text) {
  // The limit is on the recipient's box, read or unread memos alike: the 100th memo is still
  // taken, the next refused until one is deleted.
  if (to.empty() || text.empty() || store_.Memos(to).size() >= kMemosPerBox) return false;
  return store_.AddMemo(to, s.account, Today(), text.substr(0, kMemoMax)).has_value();
}

void LobbyHub::OnMemoSend(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyMemoSend;
  LOBBY_LOAD(LobbyMemoSendRequest, r);
  SendMemo(s, std::string(plat::FieldText(r.recipient)), std::string(plat::FieldText(r.text)));
}

void LobbyHub::OnMemoRead(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyMemoRead;
  LOBBY_LOAD(LobbyValuePacket, r);
  // The session's own account goes with the memo number, so the number alone does not choose the
  // box. When the store gives no text, no reply is sent.
  std::optional<std::string> text = store_.ReadMemo(s.account, r.value);
  if (text) Send(s, LobbyBuildTextReply(kLobbyMemoText, *text, kMemoMax));
}

void LobbyHub::OnMemoDelete(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyMemoDelete;
  LOBBY_LOAD(LobbyValuePacket, r);
  store_.DeleteMemo(s.account, r.value);
}

void LobbyHub::OnCatalogue(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyCatalogueAsk;
  LOBBY_LOAD(LobbyCatalogueRequest, r);
  // Units and items have separate versions, so the answer may be two packets, one or none; a
  // version that matches gets nothing.
  if (r.unitVersion != catalogue_.unitVersion) {
    std::vector<int32_t> values;
    for (const LobbyUnitOffer& u : catalogue_.units)
      values.insert(values.end(), {u.unitType, u.price, u.maxHitPoints, u.maxMana, u.attack, u.defence});
    // The 6 is the number of values pushed for each unit above, so ten units make 60 values. A
    // column added there must change it too.
    Send(s, LobbyBuildCatalogue(kLobbyUnitCatalogue, catalogue_.unitVersion, values, 6));
  }
  if (r.itemVersion != catalogue_.itemVersion) {
    std::vector<int32_t> values;
    // Two values for each item, in index order. The loop runs by itemPrice, so itemOnSale must be
    // at least as long.
    for (size_t i = 0; i < catalogue_.itemPrice.size(); ++i) values.insert(values.end(), {catalogue_.itemOnSale[i], catalogue_.itemPrice[i]});
    Send(s, LobbyBuildCatalogue(kLobbyItemCatalogue, catalogue_.itemVersion, values, 2));
  }
}
