/*
 * Runs the window from opening to the handover to the room, and also hosts a map directly without
 * showing it. Selecting a list line reads that map into file_ and setup_; Create turns them into
 * map_, has CreateGameCheck judge the request and then hosts at once or asks the lobby first. In
 * the lobby case hosting resumes in OnLobbyReply, so map_, setup_, the name and the password must
 * survive until the answer. The player's counters live in the shared gSessionHeader, which replies
 * fill and Create reads.
 */
#include "multiplayer/room/create_game_window.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_window.h"
#include "multiplayer/skin/menu_text_table.h"

namespace {

constexpr uint32_t kTextLobbyRefused = 59, kTextTcpFailed = 55, kTextSessionFailed = 56;
constexpr uint32_t kColourRed = 0x0A0AFA, kColourInfo = 0xFAFAFA;
uint32_t gKeptGameType = 1;  // the choice survives the window; a free-for-all at first

bool AvatarGame(uint32_t type) { return RoomGameTypeOf(type).avatars; }

// Reads four bytes in the machine's own order; memcpy is needed as offsets such as 13 are
// unaligned. A packet that ends too early gives 0.
int32_t Word(std::span<const uint8_t> p, size_t at) {
  int32_t v = 0;
  if (p.size() >= at + 4) std::memcpy(&v, p.data() + at, 4);
  return v;
}

std::string LocalTimeText(uint32_t seconds) {
  const std::time_t t = seconds;
  std::tm local{};
  localtime_r(&t, &local);
  return CreateGameTimeText(local.tm_hour, local.tm_min);
}

}  // namespace

void CreateGameWindow::Open(uint32_t mode, const std::string& playerName) {
  mode_ = mode;
  open_ = true;
  playerName_ = playerName;
  folder_ = CREATE_GAME_MAPS_ROOT;
  // Has to come before Fill, which marks file_ busy and may read the first map into it.
  MapFileInfoInit(file_);
  gameType_ = gKeptGameType;
  spinsShown_ = AvatarGame(gameType_);
  name_ = CreateGameDefaultName(mode, playerName);
  password_.clear();
  Fill();
  // Asks for the counters early, as Create needs them for its check. The answers arrive later
  // through OnLobbyReply; until then gSessionHeader keeps its earlier values.
  if (RoomModeLobby(mode)) {
    LobbyIdPacket64 counters{};
    std::snprintf(counters.id, sizeof counters.id, "%s", playerName.c_str());
    LobbyNamePacket name{};
    std::snprintf(name.name, sizeof name.name, "%s", playerName.c_str());
    gRoomWindowCalls.lobbySend(LobbyPacketBytes(counters, kLobbyCountersRank));
    gRoomWindowCalls.lobbySend(LobbyPacketBytes(name, kLobbyCountersA));
    gRoomWindowCalls.lobbySend(LobbyPacketBytes(counters, kLobbyCountersB));
  }
}

void CreateGameWindow::Fill() {
  items_ = MapListFill(folder_, CREATE_GAME_MAPS_ROOT);
  selected_ = -1;
  file_.busy = 1;
  Select(items_.empty() ? -1 : 0);
}

// Marks file_ busy before anything else, so picking a folder or no line doesn't leave the previous
// map's state in place. The index is stored even when out of range, which is why OpenSelected
// checks it again.
void CreateGameWindow::Select(int32_t index) {
  selected_ = index;
  file_.busy = 1;
  if (index < 0 || static_cast<size_t>(index) >= items_.size() || items_[static_cast<size_t>(index)].folder) return;
  ReadMapInfo(file_, folder_ + "\\" + items_[static_cast<size_t>(index)].name, &setup_);
}

void CreateGameWindow::OpenSelected() {
  if (MapValid()) {
    Create();
    return;
  }
  if (selected_ < 0 || static_cast<size_t>(selected_) >= items_.size()) return;
  const MapListItem& item = items_[static_cast<size_t>(selected_)];
  if (!item.folder) return;
  // `item` refers into items_, which Fill replaces, so the new path must be worked out first.
  folder_ = MapListOpenFolder(folder_, item);
  Fill();
}

void CreateGameWindow::GameTypeChosen(uint32_t type) {
  if (type >= ROOM_GAME_TYPES) return;
  // Written to both, so the next window opened starts with this type.
  gameType_ = gKeptGameType = type;
  spinsShown_ = AvatarGame(type);
}

void CreateGameWindow::Create() {
  gRoomWindowCalls.buttonSound();
  CreateGameChoice choice{gameType_, screenSize_, std::string(gSessionHeader.name, strnlen(gSessionHeader.name, 32)),
                          LocalTimeText(gRoomWindowCalls.timeSeconds())};
  // Built before the check because the lobby path uses map_ twice: in the request now and in
  // StartHost once the reply comes.
  if (MapValid()) map_ = MapInfoBuild(file_, root_, choice);
  const std::string name = name_.substr(0, 20), password = password_.substr(0, 10);
  CreateGameRequest q;
  q.mapValid = MapValid();
  // q.name is only a view, so the local `name` must outlive the check.
  q.name = name;
  q.mode = mode_;
  q.gameType = gameType_;
  q.mapFlag = file_.head.mapFlag;
  q.countersA = gSessionHeader.countersA[0] + gSessionHeader.countersA[1];
  q.countersB = gSessionHeader.countersB13[0] + gSessionHeader.countersB13[1];
  const CreateGameVerdict v = CreateGameCheck(q);
  switch (v.action) {
    case CreateGameAction::kNothing:
      return;
    case CreateGameAction::kRefuse:
      // Text 0 is a real message, the refusal for too few counters, and is the one shown in the
      // plain colour.
      gRoomWindowCalls.box(v.text == 0 ? kColourInfo : kColourRed, MenuText(v.text));
      return;
    case CreateGameAction::kLobbyRequest:
      // The window stays open here; a nonzero result in the reply leads to StartHost.
      gRoomWindowCalls.lobbySend(CreateGameLobbyRequest(name, password, gRoomWindowCalls.lobbyLocalAddress(),
                                                        gRoomWindowCalls.roomPort(), map_));
      return;
    case CreateGameAction::kHost:
      StartHost();
      return;
  }
}

// Goes straight to StartHost without CreateGameCheck, always in mode 1. Open is not called, so the
// game type and level settings are those the object was constructed with. False means that the map
// could not be read or hosting failed.
bool CreateGameWindow::HostMap(const std::string& path, const std::string& root, const std::string& name,
                               const std::string& password) {
  mode_ = 1;
  root_ = root;
  name_ = name.substr(0, CREATE_GAME_NAME_MAX);
  password_ = password.substr(0, CREATE_GAME_PASSWORD_MAX);
  MapFileInfoInit(file_);
  if (!ReadMapInfo(file_, path, &setup_, plat::fs::Origin::kOutside)) return false;
  map_ = MapInfoBuild(file_, root_, {gameType_, screenSize_, std::string(gSessionHeader.name, strnlen(gSessionHeader.name, 32)),
                                     LocalTimeText(gRoomWindowCalls.timeSeconds())});
  return StartHost();
}

// Needs map_, setup_, name_ and password_ filled in. If the TCP server or the session fails, it
// returns with open_ untouched, so an open window stays usable for another try.
bool CreateGameWindow::StartHost() {
  if (RoomModeTcp(mode_) && !gRoomWindowCalls.tcpServerInit()) {
    gRoomWindowCalls.box(kColourRed, MenuText(kTextTcpFailed));
    return false;
  }
  if (RoomModeDirectPlay(mode_) && !gRoomWindowCalls.hostSession(name_.substr(0, 20), password_.substr(0, 10), map_)) {
    gRoomWindowCalls.box(kColourRed, MenuText(kTextSessionFailed));
    return false;
  }
  RoomWindowOpening o;
  o.mode = mode_;
  o.host = true;
  o.self = gSessionHeader;
  o.version = gSessionHeader.version;  // joiners of another version are refused
  // An id of 0 is replaced by 1, and the host's id equals the own id because this side is the
  // host.
  o.ownId = o.hostId = gSessionHeader.connectionId != 0 ? gSessionHeader.connectionId : 1;
  o.map = map_;
  o.info = RoomInfoBuild(map_, name_, password_, mode_, gRoomWindowCalls.gameSpeed(), setup_);
  if (AvatarGame(gameType_)) {
    // Both settings count from 0: levelStart_ 0 gives 1, and levelEnd_ 2 gives (2 + 1) * 10 = 30.
    o.info.avatarCount = levelStart_ + 1;
    o.info.avatarMaxLevel = (levelEnd_ + 1) * 10;
  }
  o.heading = name_;
  // Closed before the room opens, so CreateGameWindowCurrent no longer returns this window, even
  // if RoomWindowOpen fails.
  open_ = false;
  return RoomWindowOpen(o);
}

void CreateGameWindow::Cancel() {
  gRoomWindowCalls.buttonSound();
  open_ = false;
  if (mode_ == ROOM_MODE_LOCAL)
    gRoomWindowCalls.resumeGameFromRoom();
  else
    gRoomWindowCalls.backToList(mode_);
}

// Returns true only for the four replies handled here, so the caller can pass others on. The kind
// is the word at byte 4 and the body starts at byte 13.
bool CreateGameWindow::OnLobbyReply(std::span<const uint8_t> p) {
  if (p.size() < kLobbyHeaderBytes) return false;
  PlayerRecord& h = gSessionHeader;
  switch (static_cast<uint32_t>(Word(p, 4))) {
    case kLobbyCreateGameResult:
      // A reply cut off before this word reads as 0 and so counts as a refusal.
      if (Word(p, 13) == 0)
        gRoomWindowCalls.box(kColourRed, MenuText(kTextLobbyRefused));
      else
        StartHost();
      return true;
    case kLobbyCountersAReply:
      for (int i = 0; i < 3; ++i) h.countersA[i] = Word(p, 13 + 4 * i);
      return true;
    case kLobbyCountersRankReply:
      // Fills entries 3 to 5 from bytes 13, 17 and 21; the other A reply fills 0 to 2, so the two
      // can arrive in either order.
      for (int i = 0; i < 3; ++i) h.countersA[3 + i] = Word(p, 13 + 4 * i);
      h.rankA = Word(p, 25);
      h.pointsA = Word(p, 29);
      return true;
    case kLobbyCountersBReply: {
      // This body starts with the two kept words, which moves the first three counters to bytes
      // 21, 25 and 29.
      for (int i = 0; i < 3; ++i) h.countersB13[i] = Word(p, 21 + 4 * i);
      const int32_t kept[2] = {Word(p, 13), Word(p, 17)};
      std::memcpy(h.lobbyKept64, kept, sizeof kept);
      for (int i = 0; i < 3; ++i) h.countersB46[i] = Word(p, 41 + 4 * i);
      h.rankB = Word(p, 33);
      h.pointsB = Word(p, 37);
      return true;
    }
    default:
      return false;
  }
}

namespace {
std::unique_ptr<CreateGameWindow> gCreateGameWindow;
}

void CreateGameWindowOpen(uint32_t mode, const std::string& playerName) {
  // Destroys any earlier window, so a pointer from CreateGameWindowCurrent must not be held across
  // this call.
  gCreateGameWindow = std::make_unique<CreateGameWindow>();
  gCreateGameWindow->Open(mode, playerName);
}

bool CreateGameHostLaunch(const std::string& gameName, const char* password, const char* mapFile,
                          const std::string& mapsFolder) {
  const std::string name(mapFile ? mapFile : "");
  // Accepts a bare file name only: any folder part makes the last component differ from the whole,
  // and the map is then looked for directly in mapsFolder.
  if (name.empty() || plat::fs::LastComponent(name) != name) return false;
  // A local object, so a window that is already open keeps its state.
  CreateGameWindow w;
  return w.HostMap(mapsFolder + "\\" + name, mapsFolder, gameName, password ? password : "");
}

CreateGameWindow* CreateGameWindowCurrent() {
  // A closed window's object stays allocated, so IsOpen has to be checked as well as the pointer.
  return gCreateGameWindow && gCreateGameWindow->IsOpen() ? gCreateGameWindow.get() : nullptr;
}
