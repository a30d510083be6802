// fen_netpeer SCRIPT: one machine of a game room on loopback, host or joiner,
// over TCP or the local-network session, doing what its script says. Each
// thing the room shows is printed as it happens; at the end the machine's
// state. Script lines (a '#' line is a comment):
//   mode N                      the network mode (1 TCP, 3 local network)
//   version V                   the game version (before host or join; 1 without)
//   map NAME                    the host's map, "Maps\NAME" of the working
//                               folder, which is the game folder (before host)
//   download                    a joiner checks and downloads the map (before join)
//   mappath PATH                the host announces PATH as its map's path
//   leave                       the player leaves the room
//   service PORT                the address service on 127.0.0.1
//   host SLOTS FILE             opens a room (after map: the map's room, SLOTS
//                               unused); writes its port to FILE
//   join FILE [NAME [unseated]] joins the room whose port FILE holds;
//                               unseated: never asks for a seat
//   tribe T | move GROUP | chat TEXT | start
//   settings                    the host sends the start block at once
//   build                       the host builds the start block from the room
//                               (its tribes, a draw seeded with the time)
//   mark FILE                   writes FILE, for another machine's wait
//   wait seated N | wait log LINE | wait countdown | wait file FILE
//   wait progress P             the own download began and reached P percent
//   play TICKS                  once started: the game from the start block and
//                               the map it names, TICKS ticks without commands;
//                               prints "game TICK CHECKSUM"
//   create MAP TYPE FILE NAME   hosts as the game does: the Create Game window
//                               (the working folder's archives and "Maps"),
//                               NAME typed, MAP clicked in its list, game type
//                               TYPE chosen, Create clicked; writes its port to FILE
//   press start                 the host clicks the room's Start
//   wait slot S P T             slot S seated, its download at P percent, tribe T
//   order TICK X Y              at TICK the own first unit moves to (X, Y)
//   say TICK TEXT               at TICK the seat types TEXT in the chat line
//                               and sends it; "message LINE" is printed for
//                               each message line the game adds
//   countdown                   the room's countdown to the game's start: the
//                               game loaded and the command windows primed at 2
//   netplay TICKS               the network game to TICKS, the orders given on
//                               the command transport; prints "tick T CHECKSUM"
//                               each tick, then "game TICK CHECKSUM"
//   sleep MS
// Exit status 0 when the script ran to its end, 1 for a script that cannot
// run, 2 for a wrong command line, 3 when a wait timed out.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/commands/transport/transport_game.h"
#include "multiplayer/room/netpeer/netpeer_game.h"
#include "multiplayer/room/netpeer/netpeer_host_window.h"
#include "multiplayer/room/netpeer/room_peer_machine.h"
#include "multiplayer/room/netpeer/room_peer_world.h"
#include "multiplayer/room/room_window_setup.h"
#include "platform/cli/command_line.h"
#include "platform/win/message_pump.h"

namespace {

constexpr char kUsage[] =
    "usage: fen_netpeer SCRIPT\n"
    "  Runs one machine of a game room on loopback as SCRIPT says (its lines\n"
    "  are listed at the top of netpeer_main.cpp). Exit status 0 when the\n"
    "  script ran to its end, 1 for a script that cannot run, 2 for a wrong\n"
    "  command line, 3 when a wait timed out.\n";
constexpr int kTimedOut = 3;

using Clock = std::chrono::steady_clock;
// The room whose records the game's chat reads.
RoomModel* gChatRoom = nullptr;
constexpr int kWaitMs = 20000;
constexpr uint32_t kCountdownStepMs = 1000;  // the room's countdown, a second a step

struct Peer {
  RoomPeerWorld world;
  std::unique_ptr<RoomPeerMachine> machine;
  RoomNetSettings settings;
  uint32_t mode = 1;
  uint32_t version = 1;
  std::string mapName;    // the host's
  bool downloads = false;  // a joiner's
  Clock::time_point start = Clock::now();
  bool windowHost = false;   // hosts through the program's windows
  bool polling = true;       // the room's machine still reads its carrier
  std::string loadError;     // the network game's, at the countdown's 2
  std::vector<NetpeerOrder> orders;
  std::vector<NetpeerSay> says;

  uint32_t Now() const {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  }
  void Turn() {
    plat::PumpWaiting();
    if (machine && polling) machine->Poll(Now());
    world.backend.WaitForEvents(5);
  }
  bool RunUntil(const std::function<bool()>& done, int ms) {
    const uint32_t end = Now() + static_cast<uint32_t>(ms);
    while (!done()) {
      if (Now() > end) return false;
      Turn();
    }
    return true;
  }
  RoomPeerMachine& Machine(const std::string& name) {
    if (!machine) {
      // The process's transport objects, which the game's command transport
      // goes on with once the room started.
      machine = std::make_unique<RoomPeerMachine>(mode, name, true);
      machine->downloads = downloads;
      machine->onLog = [](const std::string& line) { std::cout << line << std::endl; };
    }
    return *machine;
  }
  // The room: the machine's, or the program's that the windows opened.
  RoomModel* Room() const { return machine ? &machine->room : NetpeerHostRoom(); }
  uint32_t SeatedCount() const {
    const RoomModel& room = *Room();
    uint32_t n = 0;
    for (uint32_t s = 0; s < room.info.slotCount && s < ROOM_SLOT_COUNT; ++s)
      n += room.players[s].record.connectionId != 0;
    return n;
  }
  uint32_t OwnSlot() const { return machine ? machine->room.ownSlot : NetpeerHostSlot(); }
  // Loads the game from the start block and primes the command windows. The
  // room's machine then hands the transport its carrier as the room window
  // does at the countdown's 2 (the program's room does it through its entry).
  void Prime() {
    loadError = NetpeerNetworkLoad(Room()->settings, OwnSlot());
    NetpeerNetworkPrime();
    if (!machine) return;
    const RoomModel& room = machine->room;
    uint32_t ids[ROOM_SLOT_COUNT] = {};
    for (uint32_t slot = 0; slot < ROOM_SLOT_COUNT; ++slot) ids[slot] = room.players[slot].record.connectionId;
    GameTransportUseRoomCarrier(room.mode, ids, room.ownId);
  }
};

uint32_t SettingsDigest(const RoomSettings& s) {
  // The shared part: everything before each machine's own map path.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < offsetof(RoomSettings, mapPath); ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

void PrintEnd(const Peer& peer) {
  const RoomModel* shown = peer.Room();
  if (shown == nullptr) return;
  const RoomModel& room = *shown;
  std::cout << "end seated=" << room.seated << " left=" << room.left << " slot=" << room.ownSlot;
  for (uint32_t s = 0; s < room.info.slotCount && s < ROOM_SLOT_COUNT; ++s)
    std::cout << " [" << s << ":" << room.info.slotState[s] << ":" << room.players[s].record.name << "]";
  if (peer.machine)
    std::cout << " map=" << static_cast<int>(peer.machine->download.State())
              << " received=" << peer.machine->download.Received();
  std::cout << " name=" << room.info.name << " type=" << room.map.gameType << " path=" << room.settings.mapPath
            << " tribes=" << int{room.settings.tribe[0]} << "," << int{room.settings.tribe[1]};
  std::cout << " countdown=" << room.countdown << " settings=" << std::hex << SettingsDigest(room.settings) << std::dec
            << std::endl;
}

std::string ReadPortFile(const std::string& path, Peer& peer) {
  std::string text;
  peer.RunUntil(
      [&] {
        std::ifstream in(path);
        return static_cast<bool>(std::getline(in, text)) && !text.empty();
      },
      kWaitMs);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  for (const std::string& a : arguments) {
    if (a.size() > 1 && a[0] == '-') return plat::cli::WrongCommandLine("fen_netpeer", "unknown option " + a, kUsage);
  }
  if (arguments.size() != 1) return plat::cli::WrongCommandLine("fen_netpeer", "takes one script", kUsage);
  const std::string scriptPath = arguments[0];
  std::ifstream script(scriptPath);
  if (!script) {
    std::cerr << "fen_netpeer: " << scriptPath << ": cannot be read" << std::endl;
    return 1;
  }
  Peer peer;
  if (!peer.world.started) {
    std::cerr << "fen_netpeer: sockets cannot start" << std::endl;
    return 1;
  }
  peer.settings.ownAddress = "127.0.0.1";
  peer.settings.lobbyAddress = "127.0.0.1";

  int status = 0;
  std::string line;
  for (int number = 1; status == 0 && std::getline(script, line); ++number) {
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb) || verb[0] == '#') continue;
    const std::string where = "fen_netpeer: " + scriptPath + ":" + std::to_string(number) + ": ";
    const auto fail = [&](int code, const std::string& reason) {
      std::cerr << where << reason << std::endl;
      status = code;
    };
    const auto wait = [&](const std::function<bool()>& done, const std::string& what) {
      if (!peer.RunUntil(done, kWaitMs)) fail(kTimedOut, "timed out waiting for " + what);
    };
    std::string rest;
    std::getline(words >> std::ws, rest);
    std::istringstream args(rest);
    if (verb == "mode") {
      args >> peer.mode;
      peer.settings.mode = peer.mode;
    } else if (verb == "version") {
      args >> peer.version;
    } else if (verb == "map") {
      peer.mapName = rest;
    } else if (verb == "download") {
      peer.downloads = true;
    } else if (verb == "service") {
      args >> peer.settings.addressPort;
    } else if (verb == "host") {
      uint32_t slots = 0;
      std::string file;
      args >> slots >> file;
      RoomPeerMachine& m = peer.Machine("Host");
      const bool lan = RoomModeDirectPlay(peer.mode);
      if (!peer.mapName.empty() && !m.HostMap(peer.mapName)) {
        fail(1, "Maps\\" + peer.mapName + " is no map");
        break;
      }
      if (!(lan ? m.HostSession(slots, peer.version) : m.Host(peer.settings, slots, peer.version))) {
        fail(1, "the room cannot open");
        break;
      }
      const uint32_t port = lan ? m.DiscoveryPort() : plat::ntohs(m.tcp->listenAddress.sin_port);
      std::ofstream(file + ".part") << port << "\n";
      std::filesystem::rename(file + ".part", file);
    } else if (verb == "join") {
      std::string file, name, seat;
      args >> file >> name >> seat;
      const std::string port = ReadPortFile(file, peer);
      if (port.empty()) {
        fail(kTimedOut, "timed out waiting for " + file);
        break;
      }
      RoomPeerMachine& m = peer.Machine(name.empty() ? "Joiner" : name);
      m.asksSeat = seat != "unseated";
      const uint32_t p = static_cast<uint32_t>(std::stoul(port));
      const bool lan = RoomModeDirectPlay(peer.mode);
      if (!(lan ? m.JoinSession(static_cast<uint16_t>(p), peer.version)
                : m.Join(peer.settings, "127.0.0.1", p, peer.version)))
        fail(1, "cannot join the room at port " + port);
    } else if (verb == "create") {
      NetpeerCreateGame plan;
      std::string file;
      args >> plan.map >> plan.gameType >> file;
      std::getline(args >> std::ws, plan.roomName);
      plan.mode = peer.mode;
      plan.version = peer.version;
      plan.playerName = "Host";
      plan.addressPort = peer.settings.addressPort;
      plan.prime = [&peer] { peer.Prime(); };
      const std::string error = NetpeerHostCreate(plan);
      if (!error.empty()) {
        fail(1, error);
        break;
      }
      peer.windowHost = true;
      std::cout << "hosting" << std::endl;
      std::ofstream(file + ".part") << NetpeerHostPort() << "\n";
      std::filesystem::rename(file + ".part", file);
    } else if (verb == "say") {
      NetpeerSay say;
      args >> say.tick;
      std::getline(args >> std::ws, say.text);
      peer.says.push_back(say);
    } else if (verb == "order") {
      NetpeerOrder order;
      args >> order.tick >> order.x >> order.y;
      peer.orders.push_back(order);
    } else if (peer.windowHost && verb == "press") {
      if (rest != "start" || !NetpeerHostPressStart()) fail(1, "cannot press '" + rest + "'");
    } else if (peer.windowHost && verb == "countdown") {
      // The program's room runs it; the prime comes through its entries.
      wait(NetpeerHostStarted, "the game's start");
    } else if (!peer.machine && !peer.windowHost) {
      fail(1, "'" + verb + "' before host or join");
    } else if (verb == "tribe") {
      uint32_t tribe = 0;
      args >> tribe;
      RoomModel& room = peer.machine->room;
      room.SendPair(ROOM_MSG_TRIBE, room.ownSlot, tribe, room.hostId);
    } else if (verb == "move") {
      uint32_t group = 0;
      args >> group;
      RoomModel& room = peer.machine->room;
      room.SendPair(ROOM_MSG_GROUP_MOVE, room.ownSlot, group, room.hostId);
    } else if (verb == "chat") {
      peer.machine->Chat(rest);
    } else if (verb == "start") {
      peer.machine->room.settings.screenSize = 1;
      peer.machine->room.settings.screenSizeFixed = 1;
      peer.machine->Start();
    } else if (verb == "settings") {
      peer.machine->room.settings.screenSize = 1;
      peer.machine->room.settings.screenSizeFixed = 1;
      peer.machine->room.SendSettings(peer.machine->room.settings);
    } else if (verb == "mappath") {
      MapInfo& map = peer.machine->room.map;
      std::snprintf(map.path, sizeof map.path, "%s", rest.c_str());
    } else if (verb == "leave") {
      peer.machine->view.Leave();
    } else if (verb == "build") {
      RoomModel& room = peer.machine->room;
      RoomSetupChoices choices;
      choices.startResources = room.info.startResources;
      choices.relayEntry = room.info.relayChoice;
      choices.speedBar = room.info.speedBar;
      for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s)
        choices.tribe[s] = s < room.info.slotCount ? static_cast<int32_t>(room.info.tribe[s]) : -1;
      BuildRoomSetup(room.settings, room.info, room.map, choices, static_cast<uint32_t>(std::time(nullptr)));
    } else if (verb == "play") {
      uint32_t ticks = 0;
      args >> ticks;
      const RoomModel& room = peer.machine->room;
      const NetpeerGameResult game = NetpeerPlay(room.settings, room.ownSlot, ticks);
      if (!game.ok) {
        fail(1, "the game cannot start: " + game.error);
        break;
      }
      std::cout << "game " << game.tick << " " << std::hex << game.checksum << std::dec << std::endl;
    } else if (verb == "countdown") {
      // As the room window counts: six seconds from the host's message, the
      // game loaded and the windows primed at 2; from then on the game's
      // transport alone reads the carrier.
      RoomPeerMachine& m = *peer.machine;
      wait([&] { return m.room.countdown != 0; }, "the countdown");
      if (status != 0) break;
      const uint32_t at = peer.Now();
      peer.RunUntil([&] { return peer.Now() - at >= 4 * kCountdownStepMs; }, kWaitMs);
      peer.polling = false;
      peer.Prime();
      peer.RunUntil([&] { return peer.Now() - at >= 6 * kCountdownStepMs; }, kWaitMs);
    } else if (verb == "netplay") {
      uint32_t ticks = 0;
      args >> ticks;
      if (!peer.loadError.empty()) {
        fail(1, "the game cannot start: " + peer.loadError);
        break;
      }
      NetpeerNetwork network;
      network.mode = peer.mode;
      network.orders = peer.orders;
      network.says = peer.says;
      gChatRoom = peer.Room();
      network.records.name = [](int32_t slot) -> const char* {
        return gChatRoom && slot >= 0 && slot < 8 ? gChatRoom->players[slot].record.name : "";
      };
      network.records.connectionId = [](int32_t slot) {
        return gChatRoom && slot >= 0 && slot < 8 ? gChatRoom->players[slot].record.connectionId : 0u;
      };
      network.onMessage = [](const std::string& line) { std::cout << "message " << line << "\n"; };
      // The program's host reads the session on the engine's thread, routed
      // to the game by the room; the machine read it itself.
      network.ownReceiver = !peer.windowHost;
      network.onOrder = [](uint32_t player, uint32_t tick, const NetpeerOrder& order) {
        std::cout << "order " << player << " " << tick << " " << order.x << " " << order.y << "\n";
      };
      const NetpeerGameResult game = NetpeerNetworkPlay(network, ticks, [](uint32_t tick, uint64_t checksum) {
        std::cout << "tick " << tick << " " << std::hex << checksum << std::dec << "\n";
      });
      std::cout << "game " << game.tick << " " << std::hex << game.checksum << std::dec << std::endl;
    } else if (verb == "mark") {
      std::ofstream(rest) << "\n";
    } else if (verb == "wait") {
      std::string what;
      args >> what;
      std::string value;
      std::getline(args >> std::ws, value);
      RoomModel& room = *peer.Room();
      if (what == "seated") {
        const uint32_t n = static_cast<uint32_t>(std::stoul(value));
        wait([&] { return room.seated && peer.SeatedCount() >= n; }, "seated " + value);
      } else if (what == "slot") {
        std::istringstream v(value);
        uint32_t slot = 0, progress = 0, tribe = 0;
        v >> slot >> progress >> tribe;
        wait([&, slot, progress, tribe] {
          return slot < ROOM_SLOT_COUNT && room.players[slot].record.connectionId != 0 &&
                 room.progress[slot] >= progress && room.info.tribe[slot] == tribe;
        }, "slot " + value);
      } else if (what == "log") {
        if (!peer.machine) {
          fail(1, "'wait log' needs the room's machine");
          break;
        }
        RoomPeerMachine& m = *peer.machine;
        wait([&] { return std::find(m.log.begin(), m.log.end(), value) != m.log.end(); }, "'" + value + "'");
      } else if (what == "countdown") {
        wait([&] { return room.countdown; }, "the countdown");
      } else if (what == "progress") {
        // A slot without a download also shows 100: wait for the own
        // download to be under way (or done) as well.
        const uint32_t p = static_cast<uint32_t>(std::stoul(value));
        wait([&] {
          return peer.machine && peer.machine->download.State() != MapDownloadState::kUnchecked &&
                 room.progress[room.ownSlot] >= p;
        }, "progress " + value);
      } else if (what == "file") {
        wait([&] { return std::filesystem::exists(value); }, value);
      } else {
        fail(1, "unknown wait '" + what + "'");
      }
    } else if (verb == "sleep") {
      uint32_t ms = 0;
      args >> ms;
      peer.RunUntil([] { return false; }, static_cast<int>(ms));
    } else {
      fail(1, "unknown command '" + verb + "'");
    }
  }
  PrintEnd(peer);
  if (peer.windowHost) {
    for (const std::string& box : NetpeerHostBoxes()) std::cout << "box " << box << std::endl;
    NetpeerHostClose();
  }
  peer.machine.reset();
  return status;
}
