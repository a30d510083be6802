// The hub's connection handling and the exchanges before and at login.
#include "servers/lobbyd/lobby_hub.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Requests a connection may send before it has logged in.
bool BeforeLogin(uint32_t type) {
  switch (type) {
    case kLobbyCountry: case kLobbyAfterNotice: case kLobbyVersion: case kLobbyVersionAgain:
    case kLobbyGuildMarkAsk: case kLobbyLogin: case kLobbyCreateAccount: case kLobbyChangePassword:
    case kLobbyAccountTextAsk: case kLobbyPasswordNoticeAsk:
      return true;
    default:
      return false;
  }
}

// Requests with a tighter rate: chat, memos, group messages, searches.
bool Chatty(uint32_t type) {
  return type == kLobbyChat || type == kLobbyMemoSend || type == kLobbyFriendsMessage ||
         type == kLobbyGuildMessage || type == kLobbyUserSearch;
}

}  // namespace

LobbyHub::LobbyHub(const LobbyConfig& config, LobbyStore& store, LobbyWork& work, const LobbyCatalogue& catalogue,
                   std::function<void(const std::string&)> log, LobbyMesh* mesh)
    : config_(config), store_(store), work_(work), catalogue_(catalogue), log_(std::move(log)),
      repeats_(log_, std::chrono::seconds(10)),
      loneMesh_(mesh ? nullptr : std::make_unique<LobbyLoneMesh>()), mesh_(mesh ? *mesh : *loneMesh_) {
  // Numbers handed out carry the process's number in their top bits.
  uint32_t base = mesh_.Server() << 20;
  nextUserId_ = base + 1;
  nextGameId_ = base + 1;
  nextLobbyKey_ = base + 2;
  auto main = std::make_unique<Lobby>();
  main->key = 1;
  main->name = "Lobby";
  lobbies_[1] = std::move(main);
  // Unknown IDs are checked against this hash, so they take as long as known ones.
  dummyHash_ = LobbyHashPassword("-", {config_.hashOps, config_.hashMemory});
  for (const LobbyMeshEvent& e : mesh_.Others()) Apply(e);
}

LobbyHub::~LobbyHub() = default;

uint64_t LobbyHub::Open(LobbyLink* link) {
  auto s = std::make_unique<Session>();
  s->id = nextSession_++;
  s->link = link;
  uint64_t id = s->id;
  sessions_[id] = std::move(s);
  return id;
}

size_t LobbyHub::Online() const {
  return std::count_if(sessions_.begin(), sessions_.end(), [](const auto& e) { return !e.second->account.empty(); });
}

bool LobbyHub::LoggedIn(uint64_t session) const {
  auto it = sessions_.find(session);
  return it != sessions_.end() && !it->second->account.empty();
}

LobbyHub::Session* LobbyHub::Find(uint64_t id) {
  auto it = sessions_.find(id);
  return it == sessions_.end() || it->second->closing ? nullptr : it->second.get();
}

LobbyHub::Session* LobbyHub::FindOnline(std::string_view accountId) {
  for (auto& [id, s] : sessions_)
    if (!s->closing && !s->account.empty() && LobbySameId(s->account, accountId)) return s.get();
  return nullptr;
}

void LobbyHub::Send(Session& s, std::string_view bytes) {
  if (!s.closing) s.link->Send(bytes);
}

void LobbyHub::Line(Session& s, const std::string& text) {
  Send(s, LobbyBuildChatLine({{0, 250, 0}, "", {0, 250, 0}, text}));
}

void LobbyHub::Receive(uint64_t id, std::span<const uint8_t> bytes) {
  Session* s = Find(id);
  if (!s) return;
  s->waiting.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Requests wait while the session's password work runs (the game sends its
  // next ones behind its login); a client that goes on sending meanwhile is
  // not held without end.
  if (s->busy && s->waiting.size() > kWaitingWhileBusyMax)
    return Fail(*s, s->offset,
                "more than " + std::to_string(kWaitingWhileBusyMax) + " bytes sent while its password work ran");
  Pump(*s);
}

void LobbyHub::Pump(Session& s) {
  if (s.pumping) return;   // called from within a request: the outer loop goes on
  s.pumping = true;
  PumpRequests(s);
  s.pumping = false;
  if (s.closing && !s.busy) sessions_.erase(s.id);
}

void LobbyHub::PumpRequests(Session& s) {
  // Requests are handled where they lie; the bytes taken go once at the end.
  size_t used = 0;
  while (!s.busy && !s.closing) {
    std::span<const uint8_t> rest = Bytes(s.waiting).subspan(used);
    LobbyCut cut = LobbyCutRequest(rest);
    if (cut.status == LobbyCut::kWait) {
      if (rest.size() > kLobbyPacketMax) Fail(s, s.offset, "request larger than the buffer");
      break;
    }
    if (cut.status == LobbyCut::kBad) {
      Fail(s, s.offset, cut.reason);
      break;
    }
    used += cut.size;
    s.offset += cut.size;
    Dispatch(s, rest.first(cut.size));
  }
  s.waiting.erase(0, used);
}

void LobbyHub::Fail(Session& s, size_t offset, const std::string& reason) {
  log_(s.link->Peer() + ": offset " + std::to_string(offset) + ": " + reason + "; closing");
  if (!s.account.empty()) Line(s, GameText("서버가 연결을 끊었습니다: ") + reason);
  s.link->Close();
  Closed(s.id);
}

void LobbyHub::Closed(uint64_t id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second->closing) return;
  Session& s = *it->second;
  s.closing = true;
  if (s.place == Place::kLobby) LeaveLobby(s);
  if (!s.account.empty()) mesh_.Release(s.account);
  if (!s.account.empty()) EndBarter(s, 3);   // the partner is gone
  LeaveGame(s);
  // A password check still waiting for its turn goes with the connection; one
  // already under way (or waiting out its delay) keeps its places until it
  // ends and then finds the session gone.
  if (std::erase_if(waitingChecks_, [id](const WaitingCheck& w) { return w.session == id; })) s.busy = false;
  // The record stays until no slow work refers to it.
  if (!s.busy && !s.pumping) sessions_.erase(it);
}

void LobbyHub::Shutdown(const std::string& notice) {
  stopping_ = true;
  std::vector<uint64_t> ids;
  for (auto& [id, s] : sessions_) ids.push_back(id);
  for (uint64_t id : ids) {
    Session* s = Find(id);
    if (!s) continue;
    if (!s->account.empty()) Line(*s, notice);
    s->link->Close();
    Closed(id);
  }
}

bool LobbyHub::Allowed(Session& s, uint32_t type) {
  auto now = std::chrono::steady_clock::now();
  bool ok = Chatty(type) ? s.chatBucket.Take(config_.chatPerSecond, now)
                         : s.buckets[type < s.buckets.size() ? type : 0].Take(config_.requestsPerSecond, now);
  if (!ok)
    LogRepeated(s.link->Address(), "requests dropped over their rate",
                s.link->Peer() + ": request " + std::to_string(type) + " over its rate; dropped");
  return ok;
}

void LobbyHub::LogRepeated(const std::string& address, const std::string& kind, const std::string& line) {
  repeats_.Note(address, kind, line, LobbyRepeatedLines::Clock::now());
}

void LobbyHub::FlushLog(bool all) {
  repeats_.Flush(all ? LobbyRepeatedLines::Clock::time_point::max() : LobbyRepeatedLines::Clock::now());
}

void LobbyHub::Dispatch(Session& s, std::span<const uint8_t> p) {
  uint32_t type = plat::ReadLE<uint32_t>(p.data() + 4);
  size_t at = s.offset - p.size();
  if (s.account.empty() && !BeforeLogin(type)) return Fail(s, at, "request " + std::to_string(type) + " before login");
  if (!s.account.empty() && (type == kLobbyLogin || type == kLobbyCreateAccount || type == kLobbyChangePassword))
    return Fail(s, at, "request " + std::to_string(type) + " after login");
  if (!Allowed(s, type)) return;
  switch (type) {
    case kLobbyCountry: return OnCountry(s, p);
    case kLobbyAfterNotice: return;   // its field carries nothing
    case kLobbyVersion: return OnVersion(s, p, false);
    case kLobbyVersionAgain: return OnVersion(s, p, true);
    case kLobbyGuildMarkAsk: return OnGuildMark(s, p);
    case kLobbyLogin: return OnLogin(s, p);
    case kLobbyCreateAccount: return OnCreateAccount(s, p);
    case kLobbyChangePassword: return OnChangePassword(s, p);
    case kLobbyAccountTextAsk: return Send(s, LobbyBuildTextReply(kLobbyAccountText, config_.accountText));
    case kLobbyPasswordNoticeAsk: return Send(s, LobbyBuildTextReply(kLobbyPasswordNotice, config_.passwordNotice));
    case kLobbyEnter: return EnterLobby(s, s.lobbyKey);
    case kLobbyUserListAgain: return Send(s, LobbyBuildEmpty(kLobbyUserListWalk));
    case kLobbyUserNext: return OnUserNext(s, p);
    case kLobbyLobbyNext: return OnLobbyNext(s, p);
    case kLobbyEnterLobby: return OnEnterLobby(s, p);
    case kLobbyCreateLobby: return OnCreateLobby(s, p);
    case kLobbyChat: return OnChat(s, p);
    case kLobbyFriendsMessage: return OnGroupMessage(s, p, false);
    case kLobbyGuildMessage: return OnGroupMessage(s, p, true);
    case kLobbyCreateGame: return OnCreateGame(s, p);
    case kLobbyGameNext: return OnGameNext(s, p);
    case kLobbyEnteringGame: return OnEnteringGame(s, p);
    case kLobbyLeaveRoom: return OnLeaveRoom(s);
    case kLobbyGameStarted: return OnGameStarted(s);
    case kLobbyGameResult: return OnGameResult(s, p);
    case kLobbyCountersA: return SendCounters(s, kLobbyCountersAReply);
    case kLobbyCountersRank: return SendCounters(s, kLobbyCountersRankReply);
    case kLobbyCountersB: return SendCounters(s, kLobbyCountersBReply);
    case kLobbyProfileAsk: return OnProfileAsk(s, p);
    case kLobbySaveProfile: return OnSaveProfile(s, p);
    case kLobbyFriends: return OnFriends(s);
    case kLobbyFriendAdd: return OnFriendChange(s, p, true);
    case kLobbyFriendRemove: return OnFriendChange(s, p, false);
    case kLobbyMemoBox: return OnMemoBox(s);
    case kLobbyMemoSend: return OnMemoSend(s, p);
    case kLobbyMemoRead: return OnMemoRead(s, p);
    case kLobbyMemoDelete: return OnMemoDelete(s, p);
    case kLobbyCatalogueAsk: return OnCatalogue(s, p);
    case kLobbyBuyItem: case kLobbySellItem: case kLobbyEquip: case kLobbyUnequip: case kLobbyBuyAvatar:
    case kLobbyDeleteAvatar: case kLobbyGrowthSpent: case kLobbyAvatarItems:
      return OnShop(s, type, p);
    case kLobbyBarterPropose: return OnBarterPropose(s, p);
    case kLobbyBarterAnswer: return OnBarterAnswer(s, p);
    case kLobbyBarterOffer: return OnBarterOffer(s, p);
    case kLobbyBarterReady: return OnBarterReady(s);
    case kLobbyRankPage: return OnRankPage(s, p);
    case kLobbyRankSite: return Send(s, LobbyBuildTextReply(kLobbyRankSiteReply, config_.rankSite));
    case kLobbyRankSearch: return OnRankSearch(s, p);
    case kLobbyUserSearch: return OnUserSearch(s, p);
    case kLobbyGuildMembers: return OnGuildMembers(s);
    case kLobbyGuildSite: return Send(s, LobbyBuildTextReply(kLobbyGuildSiteReply, Guild(s) ? Guild(s)->site : ""));
    default:
      // Types this server does not take part in are answered by nothing.
      LogRepeated(s.link->Address(), "requests not served",
                  s.link->Peer() + ": offset " + std::to_string(at) + ": request " + std::to_string(type) + " not served");
      return;
  }
}

void LobbyHub::OnCountry(Session& s, std::span<const uint8_t> p) {
  s.country = std::string(LobbyPacketView(p).Field(13, 256));
  if (s.greeted) return;
  s.greeted = true;
  Send(s, LobbyBuildTextReply(kLobbyNotice, config_.notice, kLobbyNoticeMax));
  // The guild marks are listed right after the notice so that every download
  // ends before the player can log in. Every index below the count has a mark.
  std::vector<uint32_t> stamps;
  for (const std::optional<LobbyGuild>& g : catalogue_.guilds) stamps.push_back(g ? g->stamp : LobbyPlainGuild().stamp);
  Send(s, LobbyBuildGuildMarkList(stamps));
}

void LobbyHub::OnVersion(Session& s, std::span<const uint8_t> p, bool second) {
  uint32_t type = second ? kLobbyVersionAgain : kLobbyVersion;
  LOBBY_LOAD(LobbyValuePacket, v);
  bool accepted = config_.gameVersion == 0 || v.value == config_.gameVersion;
  s.versionAccepted = accepted;
  if (!second) {
    bool download = !accepted && !config_.updateAddress.empty();
    Send(s, LobbyBuildFlagTextReply(kLobbyUpdateCheck, download ? 1 : 0, download ? config_.updateAddress : ""));
  } else {
    Send(s, LobbyBuildFlagTextReply(kLobbyUpdateOrder, accepted ? 0 : 1, accepted ? "" : config_.updateAddress));
  }
}

void LobbyHub::OnGuildMark(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyGuildMarkAsk;
  LOBBY_LOAD(LobbyValuePacket, v);
  int32_t guild = static_cast<int32_t>(v.value);
  if (guild < 0) return;
  if (guild >= static_cast<int32_t>(kLobbyGuildCount)) return Fail(s, s.offset - p.size(), "guild index out of range");
  const auto& guilds = catalogue_.guilds;
  bool own = static_cast<size_t>(guild) < guilds.size() && guilds[guild];
  Send(s, *LobbyBuildGuildMark(guild, own ? guilds[guild]->mark : LobbyPlainGuild().mark));
}

std::string LobbyHub::AddressKey(const Session& s) { return "addr:" + s.link->Address(); }
std::string LobbyHub::AccountKey(std::string_view id) { return "id:" + LobbyIdKey(id); }

uint32_t LobbyHub::ChecksAllowed(const std::string& key) const {
  // An address may have several players behind it; an account one check at a time.
  return key.starts_with("addr:") ? config_.checksPerAddress : 1;
}

size_t LobbyHub::ChecksOf(const std::string& key) const {
  auto running = checksPerKey_.find(key);
  size_t n = running == checksPerKey_.end() ? 0 : running->second;
  for (const WaitingCheck& w : waitingChecks_) n += std::count(w.keys.begin(), w.keys.end(), key);
  return n;
}

bool LobbyHub::Throttled(Session& s, std::optional<std::string> account, std::function<void()> then) {
  // One check of an account runs at a time, and behind it only a few wait:
  // guesses from many connections can neither queue without end nor keep its
  // owner waiting behind them. The owner's addresses go apart, each bounded
  // by its own places and delayed by its own failures.
  constexpr size_t kChecksPerAccount = 4;
  WaitingCheck check{s.id, {AddressKey(s)}, std::move(then)};
  if (account && !known_.KnownFor(s.link->Address(), AccountKey(*account))) {
    const std::string key = AccountKey(*account);
    if (ChecksOf(key) >= kChecksPerAccount) {
      LogRepeated(s.link->Address(), "checks refused while an account had its most waiting",
                  s.link->Peer() + ": a password check of an account with " + std::to_string(kChecksPerAccount) +
                      " waiting; refused");
      return false;
    }
    check.keys.push_back(key);
  }
  s.busy = true;
  waitingChecks_.push_back(std::move(check));
  StartWaitingChecks();
  return true;
}

void LobbyHub::Settled(uint64_t session) {
  auto it = runningChecks_.find(session);
  if (it == runningChecks_.end()) return;
  for (const std::string& key : it->second)
    if (auto k = checksPerKey_.find(key); k != checksPerKey_.end() && --k->second == 0) checksPerKey_.erase(k);
  runningChecks_.erase(it);
  StartWaitingChecks();
}

void LobbyHub::StartWaitingChecks() {
  // A check may end within its start (the work runs at once): the scan then
  // begins again rather than go on over a changed queue.
  if (startingChecks_) {
    startChecksAgain_ = true;
    return;
  }
  startingChecks_ = true;
  do {
    startChecksAgain_ = false;
    for (auto it = waitingChecks_.begin(); it != waitingChecks_.end(); ++it) {
      auto session = sessions_.find(it->session);
      if (session == sessions_.end() || session->second->closing) {
        const uint64_t gone = it->session;
        waitingChecks_.erase(it);
        Resume(gone);   // lets the closed session's record go
        startChecksAgain_ = true;
        break;
      }
      const bool free = std::all_of(it->keys.begin(), it->keys.end(), [&](const std::string& key) {
        auto k = checksPerKey_.find(key);
        return k == checksPerKey_.end() || k->second < ChecksAllowed(key);
      });
      if (!free) continue;
      WaitingCheck check = std::move(*it);
      waitingChecks_.erase(it);
      const auto now = LobbyThrottle::Clock::now();
      std::chrono::milliseconds delay{0};
      for (const std::string& key : check.keys) {
        ++checksPerKey_[key];
        delay = std::max(delay, throttle_.Delay(key, now));
      }
      runningChecks_[check.session] = check.keys;
      if (delay.count() == 0) check.then();
      else work_.After(delay, std::move(check.then));
      startChecksAgain_ = true;
      break;
    }
  } while (startChecksAgain_);
  startingChecks_ = false;
}

void LobbyHub::LoggedIn(Session& s, const LobbyAccount& account, uint32_t resultType) {
  s.account = account.id;
  s.userId = nextUserId_++;
  s.valueA = account.wins;
  s.valueB = account.losses;
  s.lobbyKey = 1;
  known_.LoggedIn(s.link->Address(), AccountKey(account.id), LobbyKnownAddresses::Clock::now());
  if (!s.country.empty()) store_.SetCountry(account.id, s.country);
  SendAvatar(s, LobbyAvatarOf(account.avatar));
  Send(s, LobbyBuildValue(resultType, kLobbyLoginOk));
}
