// What lobbyd keeps between runs: accounts with their profile and avatar
// record, friends and memos. Every call is one transaction; texts are CP949
// bytes as the game sends them; IDs compare without regard to ASCII case.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LobbyAccount {
  std::string id;
  std::string passwordHash;
  std::string fourthText;
  int32_t location = 0, birthYear = 0, sex = 0, startUnit = 0;
  std::string country;
  std::string introduction;
  std::string avatar;   // the 1012-byte avatar record
  uint32_t wins = 0, losses = 0, draws = 0;   // every ranked game
  uint32_t avatarWins = 0, avatarLosses = 0, avatarDraws = 0;   // those of them played with avatars
};

// One account's avatar record changed from `before` to `after`.
struct LobbyAvatarChange {
  std::string id, before, after;
};

// The rankings the store keeps (the guild ranking is summed from them).
inline constexpr uint32_t kLobbyWinsRanking = 0, kLobbyAvatarRanking = 1;

// A ranking line: the account and its game counts.
struct LobbyRankEntry {
  std::string id;
  uint32_t wins = 0, losses = 0, draws = 0;
  int32_t bestLevel = 0;   // the highest avatar level, counted from 1; 0 without avatars
};

// A user search hit: what reply 132 lists.
struct LobbySearchHit {
  std::string id;
  int32_t sex = 0, birthYear = 0, location = 0;
};

struct LobbyStoredMemo {
  uint32_t id = 0;
  std::string sender;
  std::string date;
  bool read = false;
};

class LobbyStore {
 public:
  virtual ~LobbyStore() = default;

  enum class Created { kOk, kTaken, kFailed };
  virtual Created CreateAccount(const LobbyAccount& account) = 0;
  virtual std::optional<LobbyAccount> FindAccount(std::string_view id) = 0;
  virtual bool SetPasswordHash(std::string_view id, std::string_view hash) = 0;
  virtual bool SetCountry(std::string_view id, std::string_view country) = 0;
  virtual bool SaveProfile(std::string_view id, int32_t birthYear, int32_t sex, int32_t location,
                           std::string_view introduction) = 0;
  virtual bool SaveAvatar(std::string_view id, std::string_view avatar) = 0;
  // Every change at once, and only while each stored record is still its
  // `before`: a record changed meanwhile (another request, another process)
  // leaves all of them as they were.
  virtual bool ChangeAvatars(const std::vector<LobbyAvatarChange>& changes) = 0;
  // outcome 0 win, 1 loss, 2 draw; an avatar game counts among the avatar
  // games' counts too.
  virtual bool AddResult(std::string_view id, uint32_t outcome, bool avatarGame = false) = 0;

  // Rankings: by wins (then fewer losses, then ID), or by the highest avatar
  // level (then ID). `count` lines from line `first`.
  virtual std::vector<LobbyRankEntry> Ranking(uint32_t ranking, uint32_t first, uint32_t count) = 0;
  // The line of the first account, in ranking order, whose ID begins with
  // `prefix` (ASCII case ignored; wildcards in it are plain characters).
  virtual std::optional<uint32_t> RankLineOf(uint32_t ranking, std::string_view prefix) = 0;
  // The line of the account `id` (ASCII case ignored); none without it.
  virtual std::optional<uint32_t> RankLineOfAccount(uint32_t ranking, std::string_view id) = 0;
  // Accounts by sex and location (-1: any) and year of birth within
  // [yearLow, yearHigh], ordered by ID.
  virtual std::vector<LobbySearchHit> Search(int32_t sex, int32_t location, int32_t yearLow, int32_t yearHigh,
                                             uint32_t first, uint32_t count) = 0;

  // Friends by the names their accounts carry.
  virtual bool AddFriend(std::string_view owner, std::string_view other) = 0;
  virtual bool RemoveFriend(std::string_view owner, std::string_view other) = 0;
  virtual std::vector<std::string> Friends(std::string_view owner) = 0;

  // Memos; an id is never 0xFFFFFFFF, which the game reads as "none".
  virtual std::optional<uint32_t> AddMemo(std::string_view recipient, std::string_view sender, std::string_view date,
                                          std::string_view text) = 0;
  virtual std::vector<LobbyStoredMemo> Memos(std::string_view recipient) = 0;
  // The text of the recipient's own memo, marked read.
  virtual std::optional<std::string> ReadMemo(std::string_view recipient, uint32_t id) = 0;
  virtual bool DeleteMemo(std::string_view recipient, uint32_t id) = 0;
};

// Opens (and creates or migrates) an SQLite store; ":memory:" keeps it in
// memory. A file already opened by another process is refused, saying so.
std::unique_ptr<LobbyStore> LobbyOpenSqliteStore(const std::string& path, std::string* error);

// Connects to a PostgreSQL database (a libpq connection string) and creates
// or migrates its tables; processes sharing the database migrate one at a time.
std::unique_ptr<LobbyStore> LobbyOpenPostgresStore(const std::string& conninfo, std::string* error);
