// fen_matchrun: a network match of several seats of this program on
// loopback. The runner starts one process a seat; each loads the map, sets
// up a network game of type 0 on the chosen carrier, plays the game loop
// with seeded commands (voting to drop a player it waits for with no credit
// left) and writes its per-tick sums; the runner then compares the seats'
// files.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/runner/match_options.h"
#include "game/commands/transport/transport_game.h"
#include "game/replay/headless_game.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_tick_line.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_members.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "game/session/game_rules.h"
#include "game/worldrun/content_game.h"
#include "game/replay/replay_outside.h"
#include "platform/clock/clock.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/net/net_play.h"
#include "w95_lib/net/sock_services.h"
#include "w95_lib/services/game_folder.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/orders/order_requests.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kGameInterval = 45;
constexpr int kRendezvousSeconds = 30;

// The game's time runs at 45 ms a tick whatever the tick interval asked:
// the clock is scaled, so the transport's waits scale alike. A sleep lasts
// at least a real millisecond: the game loop sleeps a millisecond between
// its frames, and scaled down that would only turn every seat's loop over
// more often for the same ticks, at a cost in processor time.
class ScaledClock final : public plat::Clock {
 public:
  explicit ScaledClock(uint32_t interval) : interval_(interval), start_(std::chrono::steady_clock::now()) {}
  uint32_t Now() override {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
    return static_cast<uint32_t>(static_cast<uint64_t>(us.count()) * kGameInterval / interval_ / 1000);
  }

 protected:
  void SleepFor(uint32_t ms) override {
    const uint64_t us = uint64_t{ms} * 1000 * interval_ / kGameInterval;
    std::this_thread::sleep_for(std::chrono::microseconds(ms == 0 ? 0 : std::max<uint64_t>(us, 1000)));
  }

 private:
  uint32_t interval_;
  std::chrono::steady_clock::time_point start_;
};

// Drops a share of what a seat sends, as a lossy network would.
class LossyCarrier final : public NetCarrier {
 public:
  LossyCarrier(NetCarrier& inner, uint32_t percent, uint64_t seed) : inner_(inner), percent_(percent), random_(seed) {}
  int32_t Send(uint32_t mask, const uint8_t* data, uint32_t size) override {
    int32_t result = 0;
    for (uint32_t p = 0; p < 8; ++p) {
      if ((mask >> p & 1) == 0 || random_() % 100 < percent_) continue;
      const int32_t r = inner_.Send(1u << p, data, size);
      if (r != 0) result = r;
    }
    return result;
  }
  void Poll(NetTransport& transport) override { inner_.Poll(transport); }

 private:
  NetCarrier& inner_;
  uint32_t percent_;
  std::mt19937_64 random_;
};

struct Seat {
  MatchOptions o;
  uint32_t seat = 0;
  FILE* sums = nullptr;
  FILE* events = nullptr;
  int32_t types[8] = {};
  uint32_t lastInputTick = 0xFFFFFFFF;
};
Seat gSeat;

void WriteFileAtomically(const fs::path& path, const std::string& text) {
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream f(tmp);
    f << text;
  }
  fs::rename(tmp, path);
}

// Waits for every seat's file of `stem`; its contents by seat.
bool AwaitAll(const std::string& stem, std::vector<std::string>* out) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kRendezvousSeconds);
  out->assign(gSeat.o.players, "");
  for (uint32_t k = 0; k < gSeat.o.players; ++k) {
    const fs::path path = fs::path(gSeat.o.out) / (stem + std::to_string(k));
    while (!fs::exists(path)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream f(path);
    std::getline(f, (*out)[k]);
  }
  return true;
}

bool UdpRendezvous() {
  if (UdpOpen("127.0.0.1", 0) == plat::INVALID_SOCKET) return false;
  WriteFileAtomically(fs::path(gSeat.o.out) / ("udp-" + std::to_string(gSeat.seat)),
                      std::to_string(plat::ntohs(gUdpEndpoint.address.sin_port)) + "\n");
  std::vector<std::string> ports;
  if (!AwaitAll("udp-", &ports)) return false;
  for (uint32_t k = 0; k < gSeat.o.players; ++k)
    if (k != gSeat.seat) UdpMakeAddress(&UdpPeerAddresses[k], "127.0.0.1", static_cast<uint16_t>(std::stoi(ports[k])));
  return true;
}

bool LanRendezvous() {
  constexpr plat::GUID kMatch = {0x3C1D5E77, 0x7A10, 0x4E21, {0x90, 0x1B, 0x6D, 0x4F, 0x22, 0x81, 0x0E, 0x5A}};
  const fs::path portFile = fs::path(gSeat.o.out) / "lan-port";
  uint16_t port = 0;
  if (gSeat.seat != 0) {
    std::vector<std::string> unused;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kRendezvousSeconds);
    while (!fs::exists(portFile)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream f(portFile);
    int p = 0;
    f >> p;
    port = static_cast<uint16_t>(p);
  }
  if (!NetPlayInit(&gNetPlayState)) return false;
  auto address = plat::MakeConnectionAddress(plat::DPSPGUID_IPX, "127.0.0.1", port);
  if (NetPlayInitConnection(address.data(), static_cast<uint32_t>(address.size()), &gNetPlayState) != plat::DP_OK)
    return false;
  std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(&gNetPlayState);
  plat::DPSESSIONDESC2 desc;
  if (gSeat.seat == 0) {
    desc.dwFlags = plat::DPSESSION_MIGRATEHOST | plat::DPSESSION_KEEPALIVE;  // as the game hosts
    desc.guidApplication = kMatch;
    desc.dwMaxPlayers = gSeat.o.players;
    desc.lpszSessionNameA = "match";
    if (dp->Open(desc, plat::DPOPEN_CREATE) != plat::DP_OK) return false;
    WriteFileAtomically(portFile, std::to_string(dp->DiscoveryPort()) + "\n");
  } else {
    plat::DPSESSIONDESC2 found;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kRendezvousSeconds);
    while (found.guidInstance == plat::GUID()) {
      if (std::chrono::steady_clock::now() > end) return false;
      plat::DPSESSIONDESC2 filter;
      filter.guidApplication = kMatch;
      dp->EnumSessions(
          filter, 0,
          [](const plat::DPSESSIONDESC2* d, uint32_t*, uint32_t flags, void* c) {
            if ((flags & plat::DPESC_TIMEDOUT) == 0) *static_cast<plat::DPSESSIONDESC2*>(c) = *d;
            return false;
          },
          &found, plat::DPENUMSESSIONS_AVAILABLE | plat::DPENUMSESSIONS_ASYNC);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    desc.guidInstance = found.guidInstance;
    if (dp->Open(desc, plat::DPOPEN_JOIN) != plat::DP_OK) return false;
  }
  plat::DPNAME name;
  name.lpszShortNameA = "seat";
  plat::DPID id = 0;
  if (dp->CreatePlayer(&id, &name, &gNetPlayState.receiveEvent, nullptr, 0, 0) != plat::DP_OK) return false;
  gNetPlayState.localPlayer = id;
  WriteFileAtomically(fs::path(gSeat.o.out) / ("lan-" + std::to_string(gSeat.seat)), std::to_string(id) + "\n");
  std::vector<std::string> ids;
  if (!AwaitAll("lan-", &ids)) return false;
  plat::DPID table[8] = {};
  for (uint32_t k = 0; k < gSeat.o.players; ++k) table[k] = static_cast<plat::DPID>(std::stoul(ids[k]));
  GameLanCarrier().SetPlayerIds(table, id);
  gNetPlayRoute.store(kNetRouteGame);
  return true;
}

// The seat's commands of a tick, drawn from the seed, the seat and the tick
// alone: for one of its units, a type it produces trained, a building it
// constructs placed near it, or a move.
void IssueCommands(uint32_t tick) {
  std::mt19937_64 r(gSeat.o.seed * 1000003u + gSeat.seat * 7919u + tick);
  if (r() % 3 != 0) return;
  std::vector<uint32_t> own;
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u) && own.size() < UNIT_POOL_SLOTS; u = UnitAt(u).next)
    if (UnitAt(u).owner == gSeat.seat) own.push_back(u);
  if (own.empty()) return;
  const uint32_t unit = own[r() % own.size()];
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type % UNIT_TYPE_COUNT];
  const uint32_t kind = static_cast<uint32_t>(r() % 4);
  const uint32_t produces = std::min<uint32_t>(t.producibleCount, std::size(t.producibleTypes));
  const uint32_t builds = std::min<uint32_t>(t.buildableCount, std::size(t.buildableTypes));
  if (kind == 0 && produces > 0) {
    const auto type = static_cast<uint32_t>(t.producibleTypes[r() % produces]);
    SendCommand(CommandWord(gSeat.seat, CMD_PRODUCE), type, unit, 0, 0, 0);
  } else if (kind == 1 && builds > 0) {
    const auto type = static_cast<uint32_t>(t.buildableTypes[r() % builds]);
    const int32_t x = u.x + static_cast<int32_t>(r() % 9) * 32 - 128, y = u.y + static_cast<int32_t>(r() % 9) * 32 - 128;
    SendCommand(CommandWord(gSeat.seat, CMD_UNIT_ORDER), REQUEST_BUILD, unit, type,
                static_cast<uint32_t>(std::max(x, 0)) & ~31u, static_cast<uint32_t>(std::max(y, 0)) & ~31u);
  } else {
    // Drawn one statement at a time: the order in which a call's arguments
    // are evaluated differs between compilers, and with it the target.
    const auto x = static_cast<uint32_t>(64 + r() % 1800);
    const auto y = static_cast<uint32_t>(64 + r() % 1800);
    SendCommand(CommandWord(gSeat.seat, CMD_UNIT_ORDER), 1, unit, 0, x, y);
  }
}

// Votes to drop every player this seat waits for with no credit left.
void Vote() {
  uint32_t mask = 0;
  for (uint32_t p = 0; p < 8; ++p)
    if (GameTransport().WaitingAtNoCredit(p)) mask |= 1u << p;
  if ((mask & ~GameTransport().VotedBy(gSeat.seat)) == 0) return;
  TransportDropVote(mask);
}

// With --replay: the seat's game saved as DIR/seat-K/seat-K.ply; the
// recording's files it was made from go.
void SaveReplay() {
  if (!gSeat.o.replay) return;
  const std::string name = "seat-" + std::to_string(gSeat.seat) + ".ply";
  if (!FinishReplay(name)) std::fprintf(stderr, "fen_matchrun: seat %u: %s: the replay was not saved\n", gSeat.seat, name.c_str());
  ReplayRecorderReset();
  std::error_code ec;
  for (const char* recording : {REPLAY_RECORD_FILE, REPLAY_VIEW_FILE}) fs::remove(fs::path(GameFolder()) / recording, ec);
}

// A seat whose game has ended leaves seat-K.done beside its lines.
fs::path DoneMark(const MatchOptions& o, uint32_t seat) {
  return fs::path(o.out) / ("seat-" + std::to_string(seat) + ".done");
}

void MarkDone(const MatchOptions& o, uint32_t seat) { std::ofstream(DoneMark(o, seat)).put('\n'); }

bool AllDone(const MatchOptions& o) {
  std::error_code ec;
  for (uint32_t k = 0; k < o.players; ++k)
    if (!fs::exists(DoneMark(o, k), ec)) return false;
  return true;
}

void Input() {
  const uint32_t tick = gMapHeaderBlock.tick;
  if (GameTransport().PageOpen()) Vote();
  if (tick == gSeat.lastInputTick) return;
  gSeat.lastInputTick = tick;
  if (gSeat.o.kill && gSeat.o.kill->seat == gSeat.seat && tick >= gSeat.o.kill->tick) {
    std::fflush(gSeat.sums);
    std::fflush(gSeat.events);
    SaveReplay();
    MarkDone(gSeat.o, gSeat.seat);
    std::_Exit(0);
  }
  if (gSeat.o.desync && gSeat.o.desync->seat == gSeat.seat && tick == gSeat.o.desync->tick)
    gMapHeaderBlock.gameRandom.seed += 1;
  if (tick >= gSeat.o.ticks) {
    gInputState.quitRequest.store(1);
    return;
  }
  IssueCommands(tick);
}

void AfterStep() {
  const uint32_t tick = gMapHeaderBlock.tick;
  std::fprintf(gSeat.sums, "%s\n", ReplayTickLine().c_str());
  // The last tick asked for: the loop ends before it steps another.
  if (tick >= gSeat.o.ticks) gInputState.quitRequest.store(1);
  if (gSeat.o.replay) RecordViewport();
  for (uint32_t p = 0; p < 8; ++p) {
    if (gPlayerSlots.types[p] == gSeat.types[p]) continue;
    gSeat.types[p] = gPlayerSlots.types[p];
    if (gSeat.types[p] == 20)
      std::fprintf(gSeat.events, "drop %u tick %u result %u\n", p, tick, static_cast<unsigned>(gPlayerLeaveResult[p]));
  }
}

// Whether a map of `players` players has a slot for every seat and computer
// player; says why not.
bool MapHoldsMatch(const MatchOptions& o, int32_t players) {
  if (players >= static_cast<int32_t>(o.players + o.computers)) return true;
  std::fprintf(stderr, "fen_matchrun: %s: a map of %d players has no room for %u seats and %u computer players\n",
               o.map.c_str(), players, o.players, o.computers);
  return false;
}

int RunSeat(const MatchOptions& o) {
  gSeat.o = o;
  gSeat.seat = *o.seat;
  static ScaledClock clock(o.intervalMs);
  plat::SetActiveClock(&clock);
  fs::path map = fs::absolute(fs::path(o.content) / GameFileName(o.map));
  if (o.replay) {
    // The replay copies the map the game was loaded from: each seat loads
    // its own copy in a folder of its own, where its recording files and
    // its replay go.
    const fs::path folder = fs::absolute(o.out) / ("seat-" + std::to_string(gSeat.seat));
    const fs::path copy = folder / map.filename();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) fs::copy_file(map, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "fen_matchrun: %s: cannot copy the map: %s\n", copy.string().c_str(), ec.message().c_str());
      return 2;
    }
    map = copy;
  }
  bool loaded = false;
  if (!o.content.empty()) {
    // The content set's tables, tile sets and rules: the map loads with the
    // content set as the game folder; the seat's recording then goes to the
    // map copy's folder. The replays carry the content set's version, as
    // the game's do.
    std::string error;
    if (!ContentGameLoad(o.content, error)) {
      std::fprintf(stderr, "fen_matchrun: seat %u: %s\n", gSeat.seat, error.c_str());
      return 2;
    }
    ContentGameInstall();
    gSetupData.gameSpeed = 0;
    gLocalGame = 0;  // a network game's map loads as a map, as without a content set
    loaded = LoadSavedGame(map.string(), 0, plat::fs::Origin::kLocal);
  } else {
    SetGameFolder(map.parent_path());
    ReplayHeadlessLoader();
    ScenarioTypes(ScenarioOptions{});
    loaded = LoadSavedGame(map.filename().string(), 0);
  }
  if (!loaded) {
    std::fprintf(stderr, "fen_matchrun: seat %u: %s\n", gSeat.seat, MapContainerError().c_str());
    return 2;
  }
  if (!MapHoldsMatch(o, gScenarioBlock.playerCount)) return 2;
  ReplayHeadlessCalls(o.replay);
  if (!o.content.empty()) {
    GameRulesInstall();
    const uint32_t version = ContentGameVersion();
    static uint32_t contentVersion;
    contentVersion = version;
    gReplayOutside.gameVersion = [] { return contentVersion; };
  }
  gSessionCalls.roomLocalSlot = [] { return static_cast<int32_t>(gSeat.seat); };
  gSessionCalls.netMode = [] { return gSeat.o.lan ? 3 : 0; };
  gSessionCalls.gameInput = Input;
  gSessionCalls.recordViewport = AfterStep;
  std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
  for (uint32_t p = 0; p < 8; ++p) {
    gRoomSettings.slotKind[p] = p < o.players ? 0 : p < o.players + o.computers ? 1 : 20;
    gRoomSettings.tribe[p] = static_cast<uint8_t>(p % 4);
    gRoomSettings.startPosition[p] = p;
  }
  o.map.copy(gRoomSettings.mapPath, std::min(o.map.size(), sizeof gRoomSettings.mapPath - 1));
  gMultiplayer = 1;
  GameStateFlagsReset();
  gMultiplayer = 1;
  GamePlayerSetup(true);
  for (uint32_t p = 0; p < 8; ++p) gSeat.types[p] = gPlayerSlots.types[p];
  // The computer players' scripts came from the content set; the seat's
  // recording and replay go beside its copy of the map.
  SetGameFolder(map.parent_path());

  const std::string stem = (fs::path(o.out) / ("seat-" + std::to_string(gSeat.seat))).string();
  gSeat.sums = std::fopen((stem + ".sums").c_str(), "w");
  gSeat.events = std::fopen((stem + ".events").c_str(), "w");
  if (!gSeat.sums || !gSeat.events) {
    std::fprintf(stderr, "fen_matchrun: %s: cannot write\n", stem.c_str());
    return 2;
  }
  // A line a tick, written as it is made: the match watches the files grow.
  std::setvbuf(gSeat.sums, nullptr, _IOLBF, 0);
  if (!(o.lan ? LanRendezvous() : UdpRendezvous())) {
    std::fprintf(stderr, "fen_matchrun: seat %u: the other seats could not be reached\n", gSeat.seat);
    return 1;
  }
  GameTransportUseMode(o.lan ? 3 : 0);
  // The game's end would leave the session and take its messages from the
  // game; a seat stays in it, answering, until every seat has finished.
  gSessionCalls.messageRouteClear = nullptr;
  gSessionCalls.directPlayClose = nullptr;
  LossyCarrier lossy(*GameTransport().Carrier(), o.lossPercent, o.seed + gSeat.seat);
  if (o.lossPercent > 0) GameTransport().SetCarrier(&lossy);
  GameTransport().WindowsReset();
  GameTransport().WindowsPrime();
  GameTransport().TimeoutsReset();
  InputStateReset();
  RunGameLoop();
  SaveReplay();
  std::fflush(gSeat.sums);
  std::fflush(gSeat.events);
  // The others may still ask for the last records: the seat answers until
  // every seat has played its last tick (a slow seat on a loaded machine can
  // be seconds behind), or for the rendezvous time when one never does.
  MarkDone(o, gSeat.seat);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kRendezvousSeconds);
  while (std::chrono::steady_clock::now() < end && !AllDone(o)) {
    if (NetCarrier* c = GameTransport().Carrier()) c->Poll(GameTransport());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  GameTransport().SetCarrier(nullptr);
  std::fclose(gSeat.sums);
  std::fclose(gSeat.events);
  if (o.lan) NetPlayShutdown(&gNetPlayState);
  else UdpShutdown();
  return 0;
}

// The seat's lines by tick.
std::map<uint32_t, std::string> ReadSums(const fs::path& path) {
  std::map<uint32_t, std::string> out;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream s(line);
    uint32_t tick = 0;
    if (s >> tick) out[tick] = line;
  }
  return out;
}

std::string ReadText(const fs::path& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int Compare(const MatchOptions& o) {
  const fs::path out(o.out);
  std::vector<std::map<uint32_t, std::string>> sums;
  for (uint32_t k = 0; k < o.players; ++k) sums.push_back(ReadSums(out / ("seat-" + std::to_string(k) + ".sums")));
  // The planted faults; a seat's lines count until its first.
  std::vector<MatchFault> faults;
  if (o.desync) faults.push_back(*o.desync);
  if (o.kill) faults.push_back(*o.kill);
  auto faultTick = [&](uint32_t k) {
    uint32_t tick = UINT32_MAX;
    for (const MatchFault& f : faults)
      if (f.seat == k) tick = std::min(tick, f.tick);
    return tick;
  };
  auto faulty = [&](uint32_t k) { return faultTick(k) != UINT32_MAX; };
  // The seats that play on: every tick, the same sums, and none past the last.
  uint32_t first = 8;
  for (uint32_t k = 0; k < o.players && first == 8; ++k)
    if (!faulty(k)) first = k;
  for (uint32_t t = 1; t <= o.ticks; ++t) {
    for (uint32_t k = 0; k < o.players; ++k) {
      if (t >= faultTick(k)) continue;
      const auto a = sums[first].find(t), b = sums[k].find(t);
      if (a == sums[first].end() || b == sums[k].end() || a->second != b->second) {
        std::printf("tick %u: seat %u differs from seat %u (%s | %s)\n", t, k, first,
                    b == sums[k].end() ? "no line" : b->second.c_str(),
                    a == sums[first].end() ? "no line" : a->second.c_str());
        return 1;
      }
    }
  }
  for (uint32_t k = 0; k < o.players; ++k)
    if (!faulty(k) && !sums[k].empty() && sums[k].rbegin()->first > o.ticks) {
      std::printf("seat %u played on to tick %u, past tick %u\n", k, sums[k].rbegin()->first, o.ticks);
      return 1;
    }
  // Each planted fault: every seat that plays on dropped that seat in the
  // same tick.
  for (const MatchFault& fault : faults) {
    std::string expected;
    uint32_t expectedSeat = first;
    for (uint32_t k = 0; k < o.players; ++k) {
      if (faulty(k)) continue;
      const std::string events = ReadText(out / ("seat-" + std::to_string(k) + ".events"));
      const size_t at = events.find("drop " + std::to_string(fault.seat) + " ");
      if (at == std::string::npos) {
        std::printf("seat %u never dropped seat %u\n", k, fault.seat);
        return 1;
      }
      const std::string line = events.substr(at, events.find('\n', at) - at);
      if (expected.empty()) expected = line, expectedSeat = k;
      if (line != expected) {
        std::printf("seat %u: %s, but seat %u: %s\n", k, line.c_str(), expectedSeat, expected.c_str());
        return 1;
      }
    }
    std::printf("%s\n", expected.c_str());
  }
  std::printf("%u seats agree over %u ticks\n", o.players, o.ticks);
  return 0;
}

int RunMatch(const MatchOptions& o, const std::vector<std::string>& args) {
  std::error_code ec;
  fs::create_directories(o.out, ec);
  for (const char* stale : {"udp-", "lan-"})
    for (uint32_t k = 0; k < 8; ++k) fs::remove(fs::path(o.out) / (stale + std::to_string(k)), ec);
  fs::remove(fs::path(o.out) / "lan-port", ec);
  for (uint32_t k = 0; k < 8; ++k) fs::remove(DoneMark(o, k), ec);
  const fs::path map = fs::path(o.content) / GameFileName(o.map);
  if (!fs::is_regular_file(map)) {
    std::fprintf(stderr, "fen_matchrun: %s: no such map file\n", map.string().c_str());
    return 2;
  }
  // A map too small for the match is refused once, before any seat starts;
  // one that does not read is left to the seats, which say why.
  auto scenario = std::make_unique<ScenarioBlock>();
  ArchiveReader reader;
  if (reader.EntrySize(map.string(), MAP_MEMBER_SCENARIO) == static_cast<int64_t>(sizeof *scenario) &&
      reader.ReadEntry(map.string(), MAP_MEMBER_SCENARIO, scenario.get()) &&
      !MapHoldsMatch(o, scenario->playerCount))
    return 2;
  std::vector<pid_t> children;
  for (uint32_t k = 0; k < o.players; ++k) {
    std::vector<std::string> a = args;
    a.push_back("--seat");
    a.push_back(std::to_string(k));
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "fen_matchrun: cannot start seat %u\n", k);
      return 1;
    }
    children.push_back(pid);
  }
  // A match that cannot go on (a seat that waits for ever) is ended once no
  // seat has written a tick's line for twice the rendezvous time, and its
  // seats are named. The match's own length sets no limit: a loaded machine
  // plays the ticks slowly but plays them.
  const auto stall = std::chrono::seconds(2 * kRendezvousSeconds);
  auto lastProgress = std::chrono::steady_clock::now();
  uintmax_t written = 0;
  int worst = 0;
  std::vector<bool> ended(children.size(), false);
  for (size_t left = children.size(); left > 0;) {
    for (uint32_t k = 0; k < children.size(); ++k) {
      if (ended[k]) continue;
      int status = 0;
      if (waitpid(children[k], &status, WNOHANG) != children[k]) continue;
      ended[k] = true;
      --left;
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
      if (code != 0) std::fprintf(stderr, "fen_matchrun: seat %u ended with status %d\n", k, code);
      if (code > worst) worst = code;
    }
    if (left == 0) break;
    uintmax_t now = 0;
    for (uint32_t k = 0; k < children.size(); ++k) {
      const uintmax_t size = fs::file_size(fs::path(o.out) / ("seat-" + std::to_string(k) + ".sums"), ec);
      if (!ec) now += size + 1;  // a file made counts too
    }
    if (now != written) {
      written = now;
      lastProgress = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() - lastProgress > stall) {
      for (uint32_t k = 0; k < children.size(); ++k) {
        if (ended[k]) continue;
        std::fprintf(stderr, "fen_matchrun: seat %u made no progress for %d s and was ended\n", k, 2 * kRendezvousSeconds);
        kill(children[k], SIGKILL);
        waitpid(children[k], nullptr, 0);
      }
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (worst == 2) return 2;
  const int compared = Compare(o);
  return compared != 0 ? compared : worst;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const MatchParse parsed = ParseMatchOptions(args);
  if (parsed.options.help) {
    std::fputs(MatchUsage(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "fen_matchrun: %s\n%s", parsed.error.c_str(), MatchUsage());
    return 2;
  }
  if (parsed.options.seat) return RunSeat(parsed.options);
  return RunMatch(parsed.options, args);
}
