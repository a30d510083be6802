#include "multiplayer/room/netpeer/netpeer_game.h"

#include <cstring>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/transport/transport_game.h"
#include "game/input/chat_line.h"
#include "game/render/text_overlay.h"
#include "game/replay/headless_game.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/session_calls.h"
#include "platform/clock/clock.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/net/net_play.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"
#include "world/state/shared_checksum.h"
#include "world/units/unit_pool.h"

namespace {

struct Play {
  uint32_t slot = 0;
  uint32_t ticks = 0;
  NetpeerGameResult result;
  const NetpeerNetwork* network = nullptr;
  std::function<void(uint32_t, uint64_t)> onTick;
  uint32_t lastInputTick = 0xFFFFFFFF;
};
Play gNetpeerPlay;

// Loads the map and sets the players up from the start block; an error, or
// empty.
std::string Load(const RoomSettings& settings, uint32_t localSlot, bool network) {
  ReplayHeadlessLoader();
  ScenarioTypes(ScenarioOptions{});
  if (!LoadSavedGame(settings.mapPath, 0, plat::fs::Origin::kOutside)) return MapContainerError();
  ReplayHeadlessCalls(false);
  gRoomSettings = settings;
  gNetpeerPlay.slot = localSlot;
  gSessionCalls.roomLocalSlot = [] { return static_cast<int32_t>(gNetpeerPlay.slot); };
  gSessionCalls.recordViewport = [] {
    gNetpeerPlay.result.tick = gMapHeaderBlock.tick;
    gNetpeerPlay.result.checksum = SharedStateChecksum();
    if (gNetpeerPlay.onTick) gNetpeerPlay.onTick(gNetpeerPlay.result.tick, gNetpeerPlay.result.checksum);
  };
  GameStateFlagsReset();
  InputStateReset();
  if (network) {
    gMultiplayer = 1;
    gLocalGame = 0;
  } else {
    gLocalGame = 1;
  }
  GamePlayerSetup(true);
  return {};
}

// The local seat's orders of this tick: its first live unit moves, or,
// where the game type left it none (a melee's map units are neutral), the
// first live unit, which the order's checks may refuse; either way the
// record travels and runs on every machine alike.
void IssueOrders(uint32_t tick) {
  for (const NetpeerOrder& order : gNetpeerPlay.network->orders) {
    if (order.tick != tick) continue;
    uint32_t unit = gMapHeaderBlock.unitLive;
    for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u); u = UnitAt(u).next)
      if (UnitAt(u).owner == gNetpeerPlay.slot) {
        unit = u;
        break;
      }
    if (UnitOffsetValid(unit)) SendCommand(CommandWord(gNetpeerPlay.slot, CMD_UNIT_ORDER), 1, unit, 0, order.x, order.y);
  }
}

// The local seat's chat lines of this tick, typed and sent as a player does.
void Say(uint32_t tick) {
  for (const NetpeerSay& say : gNetpeerPlay.network->says) {
    if (say.tick != tick) continue;
    ChatLineOpen();
    for (char c : say.text) ChatLineChar(static_cast<uint8_t>(c));
    ChatLineChar('\r');
  }
}

// The texts of a message line's segments, one after the other.
std::string MessageText(const MessageLineSlot& slot) {
  std::string text;
  size_t at = 0;
  for (int segment = 0; segment < 2 && at + 4 <= sizeof slot.data; ++segment) {
    const size_t n = slot.data[at + 3];
    at += 4;
    if (n == 0 || at + n > sizeof slot.data) break;
    text.append(reinterpret_cast<const char*>(slot.data + at), strnlen(reinterpret_cast<const char*>(slot.data + at), n));
    at += n;
  }
  return text;
}

// Tells of the message lines added since the last look (each line keeps its
// expiry time, so a new one differs from all the old ones).
void NewMessages() {
  static MessageLineSlot seen[MESSAGE_LINE_SLOTS];
  if (!gNetpeerPlay.network->onMessage) return;
  for (const MessageLineSlot& slot : gMessageLineSlots) {
    if (!slot.active) continue;
    bool known = false;
    for (const MessageLineSlot& old : seen) known = known || std::memcmp(&old, &slot, sizeof slot) == 0;
    if (!known) gNetpeerPlay.network->onMessage(MessageText(slot));
  }
  std::memcpy(seen, gMessageLineSlots, sizeof seen);
}

}  // namespace

NetpeerGameResult NetpeerPlay(const RoomSettings& settings, uint32_t localSlot, uint32_t ticks) {
  gNetpeerPlay = Play{};
  gNetpeerPlay.ticks = ticks;
  // Every reading of the clock is one tick interval on: each pass of the
  // loop steps once, however loaded the machine.
  plat::ScopedManualClock clock(0, 45);
  gNetpeerPlay.result.error = Load(settings, localSlot, false);
  if (!gNetpeerPlay.result.error.empty()) return gNetpeerPlay.result;
  gSessionCalls.gameInput = [] {
    if (gMapHeaderBlock.tick + 1 >= gNetpeerPlay.ticks) gInputState.quitRequest = 1;
  };
  RunGameLoop();
  gSessionCalls = {};
  gNetpeerPlay.result.ok = true;
  return gNetpeerPlay.result;
}

std::string NetpeerNetworkLoad(const RoomSettings& settings, uint32_t localSlot) {
  gNetpeerPlay = Play{};
  return Load(settings, localSlot, true);
}

void NetpeerNetworkPrime() {
  GameTransport().WindowsReset();
  GameTransport().WindowsPrime();
}

NetpeerGameResult NetpeerNetworkPlay(const NetpeerNetwork& network, uint32_t ticks,
                                     const std::function<void(uint32_t tick, uint64_t checksum)>& onTick) {
  gNetpeerPlay.ticks = ticks;
  gNetpeerPlay.network = &network;
  gNetpeerPlay.onTick = onTick;
  gNetpeerPlay.result = {};
  gSessionCalls.netMode = [] { return static_cast<int32_t>(gNetpeerPlay.network->mode); };
  ChatNetworkInstall(network.records);
  gSessionCalls.gameInput = [] {
    const uint32_t tick = gMapHeaderBlock.tick;
    if (tick == gNetpeerPlay.lastInputTick) return;
    gNetpeerPlay.lastInputTick = tick;
    NewMessages();
    IssueOrders(tick);
    Say(tick);
    NewMessages();
    if (tick + 1 >= gNetpeerPlay.ticks) gInputState.quitRequest = 1;
  };
  // The records taken for execution pass the replay's recorder.
  gTransportLater.replayRecord = [](const CommandRecord* r) {
    if (r == nullptr || r->code != CMD_UNIT_ORDER || !gNetpeerPlay.network->onOrder) return;
    gNetpeerPlay.network->onOrder(r->player, gMapHeaderBlock.tick, NetpeerOrder{gMapHeaderBlock.tick, r->args[3], r->args[4]});
  };
  const bool session = network.mode >= 3 && network.mode <= 5;
  if (session && network.ownReceiver) GameLanCarrier().StartReceiving(GameTransport(), gNetPlayState.receiveEvent);
  GameTransport().TimeoutsReset();
  RunGameLoop();
  // The other seat may still ask for the last records.
  for (int i = 0; i < 250; ++i) {
    if (NetCarrier* c = GameTransport().Carrier()) c->Poll(GameTransport());
    plat::ActiveClock().Sleep(2);
  }
  if (session && network.ownReceiver) GameLanCarrier().StopReceiving();
  GameTransport().SetCarrier(nullptr);
  gTransportLater.replayRecord = nullptr;
  gSessionCalls = {};
  gNetpeerPlay.result.ok = true;
  return gNetpeerPlay.result;
}
