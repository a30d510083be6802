// The lobby role: every connection's requests in order, answered from the
// store and from who is online. The hub runs on one thread; slow work (password
// hashes) goes through LobbyWork and comes back before the connection's next
// request is taken.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_config.h"
#include "servers/lobbyd/lobby_known_addresses.h"
#include "servers/lobbyd/lobby_mesh.h"
#include "servers/lobbyd/lobby_passwords.h"
#include "servers/lobbyd/lobby_repeated_lines.h"
#include "servers/lobbyd/lobby_store.h"

// One client connection as the hub sees it.
class LobbyLink {
 public:
  virtual ~LobbyLink() = default;
  virtual void Send(std::string_view bytes) = 0;   // the link copies: one push serves every member
  virtual void Close() = 0;                          // after what was sent
  virtual LobbyAddressRecord Observed() const = 0;   // the peer's address and port
  virtual std::string Peer() const = 0;              // for log lines
  // The peer's address alone (IPv4 or IPv6 text, no port): what per-address
  // limits count by, since a client that reconnects comes from another port.
  virtual std::string Address() const = 0;
};

// Login and change-password results (replies 2 and 24): the game shows its own
// text for each code 1-7 and one general error text for any higher code.
enum LobbyLoginCode : uint32_t {
  kLobbyLoginOk = 0,
  kLobbyLoginUnknownId = 1,
  kLobbyLoginWrongPassword = 2,
  kLobbyLoginAlreadyOnline = 3,
  kLobbyLoginTryLater = 4,         // "too many people on the server, try again later"
  kLobbyLoginVersion = 6,          // the game version was not accepted
  kLobbyLoginServerError = 8,      // also a new password the game should have refused
};

// Account results (reply 4) are numbered apart: the game reads them as texts
// of their own. A password the game should have refused gets the general one.
enum LobbyAccountCode : uint32_t {
  kLobbyAccountOk = 0,
  kLobbyAccountTaken = 1,
  kLobbyAccountAlreadyOnline = 2,
  kLobbyAccountTryLater = 4,       // the same text as the login's code 4
  kLobbyAccountVersion = 5,
  kLobbyAccountBadId = 6,          // not 4-31 bytes or holds a blank
  kLobbyAccountNotMade = 7,        // the server could not make it
  kLobbyAccountBadPassword = 8,    // not 4-9 bytes
};

class LobbyHub {
 public:
  // `mesh` joins the other processes on the same database; none: alone.
  LobbyHub(const LobbyConfig& config, LobbyStore& store, LobbyWork& work, const LobbyCatalogue& catalogue,
           std::function<void(const std::string&)> log, LobbyMesh* mesh = nullptr);
  ~LobbyHub();

  uint64_t Open(LobbyLink* link);
  // Bytes that wait, unread, while a session's password work runs: four of
  // the game's buffers. Past them the connection is closed.
  static constexpr size_t kWaitingWhileBusyMax = 4 * kLobbyPacketMax;
  void Receive(uint64_t session, std::span<const uint8_t> bytes);
  void Closed(uint64_t session);
  // Every logged-in client gets a notice line, then every connection closes.
  void Shutdown(const std::string& notice);
  size_t Online() const;
  // The connection has logged in (and is still open).
  bool LoggedIn(uint64_t session) const;
  // Acts on what the other processes told: called when the mesh's socket turns
  // readable, and now and then to notice processes that died.
  void MeshEvents();
  // An address that has logged in here before: the ports keep a share of
  // their places for such addresses.
  bool KnownAddress(const std::string& address) const { return known_.Known(address); }
  // A log line of the kind floods repeat, written at most once per address
  // and kind an interval (LobbyRepeatedLines); FlushLog writes the counts of
  // the intervals that are over (`all`: every count, as at the end).
  void LogRepeated(const std::string& address, const std::string& kind, const std::string& line);
  void FlushLog(bool all = false);

 private:
  enum class Place { kLogin, kLobby, kRoom, kGame };
  struct Session;
  struct Game;
  struct Lobby;

  void Pump(Session& s);
  void PumpRequests(Session& s);
  void Dispatch(Session& s, std::span<const uint8_t> packet);
  void Fail(Session& s, size_t offset, const std::string& reason);
  bool Allowed(Session& s, uint32_t type);
  void Send(Session& s, std::string_view bytes);
  void Line(Session& s, const std::string& text);   // a notice chat line
  Session* Find(uint64_t id);
  // The session back from slow work, unbusied; nothing when it closed meanwhile.
  Session* Resume(uint64_t id);
  Session* FindOnline(std::string_view accountId);
  // Sends `bytes` to `account` here or on another process; false when it is
  // online nowhere.
  bool DeliverTo(const std::string& account, const std::string& bytes);
  void Apply(const LobbyMeshEvent& e);

  // login and accounts
  void OnCountry(Session& s, std::span<const uint8_t> p);
  void OnVersion(Session& s, std::span<const uint8_t> p, bool second);
  void OnGuildMark(Session& s, std::span<const uint8_t> p);
  void OnLogin(Session& s, std::span<const uint8_t> p);
  void OnCreateAccount(Session& s, std::span<const uint8_t> p);
  void OnChangePassword(Session& s, std::span<const uint8_t> p);
  void LoggedIn(Session& s, const LobbyAccount& account, uint32_t resultType);
  // Ends a credential check back from the worker: refusals counted by the
  // throttles, then `store` (false: a server error), then the login.
  void AfterCredentials(uint64_t sid, const std::string& id, const std::optional<LobbyAccount>& account,
                        const LobbyPasswordOutcome& outcome, uint32_t resultType,
                        const std::function<bool(Session&)>& store);
  // Runs `then` once the session's address and `account` (when given) have a
  // free place among their checks in flight (ChecksAllowed) and the
  // throttles' delays for them have passed, counted when its turn comes; the
  // check's end gives the places back (Settled). An address the account has
  // logged in from before neither waits the account's delay nor queues
  // behind the others' checks of it. False, and nothing runs, when the
  // account already has as many checks from other addresses as may wait:
  // the caller answers "try later".
  bool Throttled(Session& s, std::optional<std::string> account, std::function<void()> then);
  void Settled(uint64_t session);
  void StartWaitingChecks();
  // The throttles' keys: the session's address; an account's ID in the form
  // IDs are keyed by, so that its spellings in other cases share one delay.
  static std::string AddressKey(const Session& s);
  static std::string AccountKey(std::string_view id);
  // The checks one throttle key may have in flight at once.
  uint32_t ChecksAllowed(const std::string& key) const;
  // The checks holding or waiting for a place of `key`.
  size_t ChecksOf(const std::string& key) const;

  // lobby, lists and chat
  void EnterLobby(Session& s, uint32_t key);
  void LeaveLobby(Session& s);
  // Closes the lobby for everyone logged in (but `except`).
  void CloseLobby(uint32_t key, const Session* except = nullptr);
  // Closes the made lobbies that stood empty past their time.
  void CloseEmptyLobbies();
  void OnUserNext(Session& s, std::span<const uint8_t> p);
  void OnLobbyNext(Session& s, std::span<const uint8_t> p);
  void OnEnterLobby(Session& s, std::span<const uint8_t> p);
  void OnCreateLobby(Session& s, std::span<const uint8_t> p);
  void OnChat(Session& s, std::span<const uint8_t> p);
  void OnCommand(Session& s, const std::string& text);
  void OnGroupMessage(Session& s, std::span<const uint8_t> p, bool guild);

  // games
  void OnCreateGame(Session& s, std::span<const uint8_t> p);
  void OnGameNext(Session& s, std::span<const uint8_t> p);
  void OnEnteringGame(Session& s, std::span<const uint8_t> p);
  void OnLeaveRoom(Session& s);
  void OnGameStarted(Session& s);
  void OnGameResult(Session& s, std::span<const uint8_t> p);
  void CloseGame(uint32_t gameId);
  // The player of `s` leaves its game, here or on the process that lists it.
  void LeaveGame(Session& s);
  // What the players of a game listed here did, on this process or another:
  // entered it; left it (an unstarted game loses the player, or closes when
  // it is the host; a started one counts the player gone without a report);
  // reported an outcome.
  void GameEntered(uint32_t gameId, const std::string& account);
  void GameLeft(uint32_t gameId, const std::string& account);
  void GameClaimed(uint32_t gameId, const std::string& account, uint32_t outcome);
  // The host of `s`'s game asked about `account`: a player of it, when it entered.
  void HostAsked(Session& s, const std::string& account);
  // Counts the outcomes of a started game and frees it.
  void SettleGame(uint32_t gameId);
  // Settles the started games whose time for outcomes is up.
  void SettleExpiredGames();
  // Whether `s` may take part in a game of the map description's type: types
  // 2 and 4 need ten decided games of their kind and a map made for them.
  bool MayPlay(const Session& s, const std::string& mapInfo);
  void SendCounters(Session& s, uint32_t type);
  std::string GameEntry(const Game& g, uint32_t type, int32_t index) const;

  // people
  void OnProfileAsk(Session& s, std::span<const uint8_t> p);
  void OnSaveProfile(Session& s, std::span<const uint8_t> p);
  void OnFriends(Session& s);
  // Names with their state: 0 offline, 1 in a lobby (and which), 2 in a room or game.
  std::vector<LobbyPersonEntry> People(const std::vector<std::string>& names);
  const LobbyGuild* Guild(const Session& s) const;   // the account's guild
  void OnGuildMembers(Session& s);
  void OnFriendChange(Session& s, std::span<const uint8_t> p, bool add);
  void OnMemoBox(Session& s);
  void OnMemoSend(Session& s, std::span<const uint8_t> p);
  void OnMemoRead(Session& s, std::span<const uint8_t> p);
  void OnMemoDelete(Session& s, std::span<const uint8_t> p);
  void OnCatalogue(Session& s, std::span<const uint8_t> p);
  bool SendMemo(Session& s, const std::string& to, const std::string& text);

  // the avatar window's shop and the avatars' items after a game
  void OnShop(Session& s, uint32_t type, std::span<const uint8_t> p);
  // Applies `action` to the account's stored avatar record; answers 94, and a
  // refused action also 89 with the record as it stands.
  void Shop(Session& s, uint32_t type, const std::function<bool(LobbyAvatarInfo&)>& action);
  void SendAvatar(Session& s, const LobbyAvatarInfo& info);

  // barter between two players in the lobby
  void OnBarterPropose(Session& s, std::span<const uint8_t> p);
  void OnBarterAnswer(Session& s, std::span<const uint8_t> p);
  void OnBarterOffer(Session& s, std::span<const uint8_t> p);
  void OnBarterReady(Session& s);
  // Ends the barter of `s`; its partner is told `code` (106) unless 0.
  void EndBarter(Session& s, int32_t code);
  Session* BarterPartner(Session& s);
  // The shop changed the record of `s`: when that changes what its offer
  // holds, both sides' readiness is cleared and the partner sees it anew.
  void BarterRecordChanged(Session& s, const LobbyAvatarInfo& now);

  // rankings and the user search
  void OnRankPage(Session& s, std::span<const uint8_t> p);
  void OnRankSearch(Session& s, std::span<const uint8_t> p);
  void SendRankPage(Session& s, uint32_t ranking, uint32_t first);
  // The account's place in a ranking, from 1; -1 when it holds none.
  int32_t RankOf(uint32_t ranking, std::string_view id);
  // The catalogue's guilds by their members' wins (then fewer losses), summed
  // over the stored accounts.
  std::vector<LobbyRankEntry> GuildRanking();
  void OnUserSearch(Session& s, std::span<const uint8_t> p);

  const LobbyConfig& config_;
  LobbyStore& store_;
  LobbyWork& work_;
  const LobbyCatalogue& catalogue_;
  std::function<void(const std::string&)> log_;
  LobbyThrottle throttle_;
  LobbyKnownAddresses known_;
  LobbyRepeatedLines repeats_;
  // Password checks: those waiting for their turn in order, the places each
  // running one holds (its address and account keys) and the checks running
  // per key. One account is checked once at a time, an address a few times:
  // however many connections ask, the delays grow with each answer.
  struct WaitingCheck {
    uint64_t session = 0;
    std::vector<std::string> keys;
    std::function<void()> then;
  };
  std::deque<WaitingCheck> waitingChecks_;
  std::map<uint64_t, std::vector<std::string>> runningChecks_;
  std::map<std::string, uint32_t> checksPerKey_;
  bool startingChecks_ = false, startChecksAgain_ = false;
  uint64_t nextSession_ = 1;
  uint32_t nextUserId_ = 1;
  uint32_t nextGameId_ = 1;
  uint32_t nextLobbyKey_ = 2;
  std::map<uint64_t, std::unique_ptr<Session>> sessions_;
  std::map<uint32_t, std::unique_ptr<Lobby>> lobbies_;
  std::map<uint32_t, std::unique_ptr<Game>> games_;
  std::unique_ptr<LobbyMesh> loneMesh_;
  LobbyMesh& mesh_;
  // Lobby members and listed games of the other processes, as they told.
  struct RemoteMember {
    uint32_t server = 0, userId = 0, valueA = 0, valueB = 0;
    std::string account;
  };
  std::map<uint32_t, std::vector<RemoteMember>> remoteMembers_;   // by lobby key, in order of entry
  struct RemoteGame {
    uint32_t server = 0;
    LobbyGameEntryReply entry{};
  };
  std::map<uint32_t, RemoteGame> remoteGames_;   // by game id
  bool stopping_ = false;
  std::string dummyHash_;   // checked for unknown IDs so they take as long as known ones
};
