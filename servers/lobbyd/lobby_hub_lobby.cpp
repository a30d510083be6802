// Lobbies, the user and lobby list walks, chat lines and chat commands.
#include <algorithm>
#include <utility>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_hub_state.h"
#include "servers/lobbyd/lobby_names.h"

namespace {

// The two whisper colours serve every line addressed to chosen accounts rather than to a lobby: /w
// as well as the friends and guild messages.
const LobbyColour kWhisperName{80, 80, 200};
const LobbyColour kWhisperText{120, 120, 120};
// Compared with the size in bytes, so a name in a multi-byte encoding reaches it with fewer
// characters. A longer name is refused, not cut.
constexpr size_t kLobbyNameMax = 63;

// The first word of `text` and the rest after one blank.
std::pair<std::string, std::string> Word(const std::string& text) {
  // "/w bob hi there" gives "/w" and "bob hi there"; a second call on the rest gives "bob" and "hi
  // there". Only one blank is eaten, so after two blanks the next call returns an empty first
  // word.
  size_t sp = text.find(' ');
  if (sp == std::string::npos) return {text, ""};
  return {text.substr(0, sp), text.substr(sp + 1)};
}

}  // namespace

// Moves the session into a lobby. Whatever it was in before is left first, the members already
// there are told of it, and the empty reply at the end sets the client walking the user list
// through OnUserNext.
void LobbyHub::EnterLobby(Session& s, uint32_t key) {
  // A lobby granted by OnEnterLobby or OnCreateLobby wins over the key passed in, and is used up
  // here so that it counts for one entry only.
  if (s.nextLobby) key = std::exchange(s.nextLobby, 0);
  // Entering the lobby one is already in only restarts the list walk; going on would show the
  // others a departure and an arrival.
  if (s.place == Place::kLobby && s.lobbyKey == key) return Send(s, LobbyBuildEmpty(kLobbyUserListWalk));
  if (s.place == Place::kLobby) LeaveLobby(s);
  // Back from a room or a game without leaving it first: a room the host
  // never started leaves the list, a game left without a report is lost.
  LeaveGame(s);
  // The granted lobby may have closed since. Lobby 1 is the fallback, which is why LeaveLobby and
  // CloseEmptyLobbies both spare it: the next line dereferences the entry unchecked.
  if (!lobbies_.count(key)) key = 1;
  Lobby& lobby = *lobbies_[key];
  s.lobbyKey = key;
  s.place = Place::kLobby;
  s.watchingGames = false;
  LobbyUserEnteredReply entered{};
  plat::SetFieldText(entered.name, s.account);
  entered.userId = s.userId;
  entered.valueA = s.valueA;
  entered.valueB = s.valueB;
  entered.levelMark = 0xFFFFFFFF;   // no level mark
  std::string push = LobbyPacketBytes(entered, kLobbyUserEntered);
  // Pushed before the session joins the members, so it gets no notice of its own arrival.
  for (uint64_t m : lobby.members)
    if (Session* other = Find(m)) Send(*other, push);
  lobby.members.push_back(s.id);
  mesh_.Publish({LobbyMeshEvent::kEnter, 0, key, s.userId, s.valueA, s.valueB, s.account, {}});
  Send(s, LobbyBuildEmpty(kLobbyUserListWalk));
}

// Does nothing unless the session stands in a lobby, so callers need not check. It leaves the
// place at kLogin; a caller on the way to a room sets kRoom after this call, not before.
void LobbyHub::LeaveLobby(Session& s) {
  auto it = lobbies_.find(s.lobbyKey);
  if (s.place != Place::kLobby || it == lobbies_.end()) return;
  Lobby& lobby = *it->second;
  std::erase(lobby.members, s.id);
  s.place = Place::kLogin;
  std::string push = LobbyBuildValue(kLobbyUserLeft, s.userId);
  for (uint64_t m : lobby.members)
    if (Session* other = Find(m)) Send(*other, push);
  mesh_.Publish({LobbyMeshEvent::kLeave, 0, lobby.key, s.userId, 0, 0, {}, {}});
  // Must stay last: closing destroys the object `lobby` refers to. The key survives because
  // CloseLobby takes it by value.
  if (lobby.members.empty() && lobby.key != 1) CloseLobby(lobby.key, &s);
}

void LobbyHub::CloseLobby(uint32_t key, const Session* except) {
  // A key already gone ends here, so a lobby's closing is not pushed twice.
  if (!lobbies_.erase(key)) return;
  std::string closed = LobbyBuildValue(kLobbyLobbyClosed, key);
  for (auto& [id, other] : sessions_)
    if (!other->closing && !other->account.empty() && other.get() != except) Send(*other, closed);
}

// LeaveLobby closes a made lobby as its last member here goes; this sweep also catches one that
// was made but never entered.
void LobbyHub::CloseEmptyLobbies() {
  const auto now = std::chrono::steady_clock::now();
  // Keys are gathered first because CloseLobby erases from lobbies_, which would invalidate the
  // iterator of the loop.
  std::vector<uint32_t> stale;
  for (const auto& [key, lobby] : lobbies_) {
    auto remote = remoteMembers_.find(key);
    const bool empty = lobby->members.empty() && (remote == remoteMembers_.end() || remote->second.empty());
    if (key != 1 && empty && now - lobby->emptySince >= std::chrono::seconds(config_.lobbyEmptySeconds))
      stale.push_back(key);
  }
  for (uint32_t key : stale) CloseLobby(key);
}

// Answers one step of a walk over a single index spanning two lists. With 3 members here and 2
// elsewhere, 0 to 2 are local, 3 and 4 are remote entries 0 and 1, and 5 gets the closing entry.
void LobbyHub::OnUserNext(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyUserNext;
  LOBBY_LOAD(LobbyValuePacket, r);
  LobbyUserEntryReply e{};
  auto it = lobbies_.find(s.lobbyKey);
  const std::vector<uint64_t>* members = it == lobbies_.end() ? nullptr : &it->second->members;
  // This process's members first, then those on the others.
  size_t local = members ? members->size() : 0;
  const std::vector<RemoteMember>& remote = remoteMembers_[s.lobbyKey];
  Session* m = r.value < local ? Find((*members)[r.value]) : nullptr;
  // The first test must precede the subtraction, which is unsigned and would wrap for an index
  // below `local`.
  const RemoteMember* rm = r.value >= local && r.value - local < remote.size() ? &remote[r.value - local] : nullptr;
  if (m || rm) {
    e.index = static_cast<int32_t>(r.value);
    e.userId = m ? m->userId : rm->userId;
    plat::SetFieldText(e.name, m ? m->account : rm->account);
    e.valueA = m ? m->valueA : rm->valueA;
    e.valueB = m ? m->valueB : rm->valueB;
    e.levelMark = 0xFFFFFFFF;
  } else {
    // Index -1 ends the walk, and this last entry carries the lobby's name instead of a user's.
    e.index = -1;
    if (it != lobbies_.end()) plat::SetFieldText(e.name, it->second->name);
  }
  Send(s, LobbyPacketBytes(e, kLobbyUserEntry));
}

void LobbyHub::OnLobbyNext(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyLobbyNext;
  LOBBY_LOAD(LobbyValuePacket, r);
  LobbyLobbyEntryReply e{};
  e.index = -1;
  if (r.value == 0) CloseEmptyLobbies();   // a fresh walk lists none that stood empty too long
  if (r.value < lobbies_.size()) {
    // The request counts positions in the map, not keys; the key goes back in the entry for the
    // client to ask with.
    auto it = std::next(lobbies_.begin(), r.value);
    plat::SetFieldText(e.name, it->second->name);
    auto remote = remoteMembers_.find(it->first);
    e.users = static_cast<uint32_t>(it->second->members.size() + (remote == remoteMembers_.end() ? 0 : remote->second.size()));
    e.index = static_cast<int32_t>(r.value);
    e.key = it->first;
  }
  Send(s, LobbyPacketBytes(e, kLobbyLobbyEntry));
}

// Only grants entry: success stores nextLobby and answers 3, and the move itself happens in
// EnterLobby.
void LobbyHub::OnEnterLobby(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyEnterLobby;
  LOBBY_LOAD(LobbyEnterLobbyRequest, r);
  auto it = lobbies_.find(uint32_t{r.key});
  if (it == lobbies_.end()) return Send(s, LobbyBuildValue(kLobbyEnterLobbyResult, 0));
  std::string hash = it->second->passwordHash;
  uint32_t key = r.key;
  if (hash.empty()) {
    s.nextLobby = key;
    return Send(s, LobbyBuildValue(kLobbyEnterLobbyResult, 3));
  }
  std::string password(plat::FieldText(r.password));
  // The check finishes later, when the session or the lobby may be gone. The callback therefore
  // holds the id and copies, and looks both up again.
  uint64_t sid = s.id;
  Throttled(s, std::nullopt, [this, sid, key, hash, password] {
    work_.Run({LobbyPasswordJob::kCheck, hash, password, {}, {}}, [this, sid, key](const LobbyPasswordOutcome& out) {
      Session* s = Resume(sid);
      if (!s) return Settled(sid);
      if (out.ok && lobbies_.count(key)) {
        s->nextLobby = key;
        Send(*s, LobbyBuildValue(kLobbyEnterLobbyResult, 3));
      } else {
        // Only a password found wrong counts against the address; a check that could not run does
        // not.
        if (!out.ok && !out.failed) throttle_.Failed(AddressKey(*s), LobbyThrottle::Clock::now());
        // 2 is the wrong password; 0 a lobby that closed meanwhile, or a check that could not run.
        Send(*s, LobbyBuildValue(kLobbyEnterLobbyResult, out.ok || out.failed ? 0 : 2));
      }
      Settled(sid);
      Pump(*s);
    });
  });
}

void LobbyHub::OnCreateLobby(Session& s, std::span<const uint8_t> p) {
  uint32_t type = kLobbyCreateLobby;
  LOBBY_LOAD(LobbyCreateLobbyRequest, r);
  std::string name(plat::FieldText(r.name));
  std::string password(plat::FieldText(r.password));
  // Swept first so that lobbies due to close neither hold their names nor count towards the limits
  // below.
  CloseEmptyLobbies();
  bool taken = std::any_of(lobbies_.begin(), lobbies_.end(), [&](const auto& e) { return e.second->name == name; });
  // Each made lobby is pushed to everyone: one account makes a few, and all
  // of them together are bounded.
  const size_t own = std::count_if(lobbies_.begin(), lobbies_.end(),
                                   [&](const auto& e) { return LobbySameId(e.second->creator, s.account); });
  // The extra one makes room for lobby 1, which nobody made: with lobbiesTotal at 100, creation is
  // refused once 101 stand.
  const bool full = lobbies_.size() >= size_t{config_.lobbiesTotal} + 1 || own >= config_.lobbiesPerAccount;
  if (name.empty() || name.size() > kLobbyNameMax || taken || full)
    return Send(s, LobbyBuildValue(kLobbyCreateLobbyResult, 0));
  uint64_t sid = s.id;
  s.busy = true;
  // Runs at once without a password, otherwise after the hash is made. The name is tested again in
  // it because another request may have taken it in between.
  auto made = [this, sid, name, creator = s.account](const LobbyPasswordOutcome& hash) {
    Session* s = Resume(sid);
    if (!s) return;
    // A password whose hash could not be made must not leave the lobby open to all.
    if (hash.failed || std::any_of(lobbies_.begin(), lobbies_.end(), [&](const auto& e) { return e.second->name == name; })) {
      Send(*s, LobbyBuildValue(kLobbyCreateLobbyResult, 0));
      return Pump(*s);
    }
    auto lobby = std::make_unique<Lobby>();
    lobby->key = nextLobbyKey_++;
    lobby->name = name;
    lobby->passwordHash = hash.newHash;
    lobby->creator = creator;
    lobby->emptySince = std::chrono::steady_clock::now();
    LobbyLobbyCreatedReply created{};
    plat::SetFieldText(created.name, name);
    created.key = lobby->key;
    // Lets the creator in without a password check at the next EnterLobby. The key is read before
    // the move below empties the pointer.
    s->nextLobby = lobby->key;
    lobbies_[lobby->key] = std::move(lobby);
    std::string push = LobbyPacketBytes(created, kLobbyLobbyCreated);
    for (auto& [id, other] : sessions_)
      if (!other->closing && !other->account.empty() && other->id != sid) Send(*other, push);
    Send(*s, LobbyBuildValue(kLobbyCreateLobbyResult, 1));
    Pump(*s);
  };
  // The empty outcome leaves passwordHash empty, which OnEnterLobby takes as a lobby open without
  // a password.
  if (password.empty()) return made({});
  work_.Run({LobbyPasswordJob::kMake, {}, password, {}, {config_.hashOps, config_.hashMemory}}, made);
}

void LobbyHub::OnChat(Session& s, std::span<const uint8_t> p) {
  std::optional<LobbyChatParts> chat = LobbyReadChatRequest(p);
  if (!chat) return Fail(s, s.offset - p.size(), "chat lengths run past the request");
  // Commands branch off before the place is checked, so they also work from rooms and games.
  if (!chat->text.empty() && chat->text[0] == '/') return OnCommand(s, chat->text);
  if (s.place != Place::kLobby) return;   // rooms and games send only commands
  // The line goes out under the account's own name, whatever the request said.
  chat->name = s.account + "> ";
  std::string line = LobbyBuildChatLine(*chat);
  auto it = lobbies_.find(s.lobbyKey);
  if (it == lobbies_.end()) return;
  for (uint64_t m : it->second->members) {
    Session* other = Find(m);
    if (other && other != &s && other->place == Place::kLobby) Send(*other, line);
  }
  // Members on other processes get the very bytes built above, sender's name included.
  mesh_.Publish({LobbyMeshEvent::kLobbyLine, 0, s.lobbyKey, 0, 0, 0, {}, line});
}

void LobbyHub::OnCommand(Session& s, const std::string& text) {
  auto [command, rest] = Word(text);
  if (command == "/help") return Line(s, GameText("명령: /w 아이디 할말, /memo 아이디 할말, /stats 아이디, /invite 아이디"));
  if (command == "/w") {
    auto [target, message] = Word(rest);
    if (!DeliverTo(target, LobbyBuildChatLine({kWhisperName, s.account + "> ", kWhisperText, message})))
      return Line(s, target + GameText(" 님은 접속해 있지 않습니다."));
    return;
  }
  if (command == "/memo") {
    auto [target, message] = Word(rest);
    return Line(s, target + GameText(SendMemo(s, target, message) ? " 님에게 쪽지를 보냈습니다." : " 님에게 쪽지를 보낼 수 없습니다."));
  }
  if (command == "/stats") {
    auto [target, ignored] = Word(rest);
    std::optional<LobbyAccount> a = store_.FindAccount(target);
    if (!a) return Line(s, target + GameText(": 없는 아이디입니다."));
    // Passes the id as stored, not as typed. When the asker hosts a game, this also marks that
    // player as named in it, which goes into the game's results.
    HostAsked(s, a->id);
    return Line(s, a->id + ": " + std::to_string(a->wins) + GameText("승 ") + std::to_string(a->losses) +
                       GameText("패 ") + std::to_string(a->draws) + GameText("무"));
  }
  if (command == "/invite") {
    auto [target, ignored] = Word(rest);
    // Inviting oneself is caught before anything is delivered and gets the same answer as a player
    // who is not online.
    if (LobbySameId(target, s.account) || !DeliverTo(target, LobbyBuildTextReply(kLobbyInvitation, s.account, 31)))
      return Line(s, target + GameText(" 님은 접속해 있지 않습니다."));
    return Line(s, target + GameText(" 님을 초대했습니다."));
  }
  Line(s, GameText("모르는 명령입니다. /help 가 명령을 보여 줍니다."));
}

void LobbyHub::OnGroupMessage(Session& s, std::span<const uint8_t> p, bool guild) {
  uint32_t type = guild ? kLobbyGuildMessage : kLobbyFriendsMessage;
  LOBBY_LOAD(LobbyGroupTextPacket, r);
  const LobbyGuild* own = guild ? Guild(s) : nullptr;
  if (guild && !own) return Line(s, GameText("길드에 들어 있지 않습니다."));
  std::string line = LobbyBuildChatLine({kWhisperName, s.account + "> ", kWhisperText, std::string(plat::FieldText(r.text))});
  // The sender is skipped, and DeliverTo's result is ignored: the sender is not told who could not
  // be reached.
  for (const std::string& f : guild ? own->members : store_.Friends(s.account))
    if (!LobbySameId(f, s.account)) DeliverTo(f, line);
}
