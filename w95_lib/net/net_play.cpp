/*
 * Runs one DirectPlay session at a time for a NetPlayState and passes its messages on. NetPlayInit
 * starts a receive thread, NetPlayInitConnection gives the state its DirectPlay object, and
 * joining or hosting opens a session and creates the local player on the state's receive event.
 * That event wakes the thread, which drains the messages into the hook that gNetPlayRoute selects.
 * Calls work on a shared copy of the object, so replacing it closes it but does not free it under
 * them.
 */
#include "w95_lib/net/net_play.h"

#include <cstring>
#include <thread>

#include "w95_lib/app/lib_hooks.h"

std::recursive_mutex gNetLock;
// Read anew for each message; with no route set, messages are still taken off the queue but
// dropped.
std::atomic<uint32_t> gNetPlayRoute{kNetRouteNone};
// Filled by NetPlayEnumConnections: TCP/IP in slots 0, 4 and 5, IPX in 1, modem in 2, serial in 3.
// A slot whose provider was not found keeps an empty GUID.
plat::GUID gNetProviderTable[6];
std::vector<NetProviderNode> gNetProviderList;
std::vector<NetSessionNode> gNetSessionList;
NetPlayState gNetPlayState;

namespace {

// The largest message the drain takes: what a guaranteed send can carry.
constexpr uint32_t kLargestMessage = plat::kDpMaxMessageSize;

bool gNetPlayInitialised = false;
plat::HWND gNetPlayWindow = 0;

// The receive thread with its stop event. Declared after the state it runs
// on, so destroyed before it: a process that ends without NetPlayShutdown
// stops and joins the thread here instead of leaving it running.
struct ReceiveThreadHolder {
  plat::WaitEvent stopEvent;
  std::atomic<bool> stopping{false};
  std::thread thread;
  // The flag is set before the event, so the woken thread sees it; it also ends a drain still busy
  // with messages. The thread must be joinable, and must not be the caller, since it cannot join
  // itself.
  void Stop() {
    stopping.store(true, std::memory_order_release);
    stopEvent.Set();
    thread.join();
  }
  // Destroying a std::thread that is still joinable would end the process through std::terminate.
  ~ReceiveThreadHolder() {
    if (thread.joinable()) Stop();
  }
};
ReceiveThreadHolder gNetPlayReceiver;

// Only the swap happens under the lock. Close runs after it, so a slow close does not hold up
// NetPlayObject, and a caller with its own copy keeps the closed object alive.
void ReplaceObject(NetPlayState* state, std::shared_ptr<plat::DirectPlay> next) {
  std::shared_ptr<plat::DirectPlay> old;
  {
    std::lock_guard lock(state->objectLock);
    old = std::move(state->directPlay);
    state->directPlay = std::move(next);
  }
  if (old) old->Close();
}

plat::HRESULT FetchSessionDesc(plat::DirectPlay& dp, NetPlayState* state) {
  uint32_t size = 0;
  // Asked without a buffer, it should answer "too small" and give the size. Success here brings no
  // description, so it counts as a failure.
  plat::HRESULT r = dp.GetSessionDesc(nullptr, &size);
  if (r != plat::DPERR_BUFFERTOOSMALL) return r == plat::DP_OK ? plat::DPERR_GENERIC : r;
  std::vector<uint8_t> buffer(size, 0);
  r = dp.GetSessionDesc(buffer.data(), &size);
  if (r == plat::DP_OK) state->sessionDesc = std::move(buffer);
  return r;
}

plat::HRESULT CreateLocalPlayer(plat::DirectPlay& dp, const char* playerName, const void* data, uint32_t size,
                                uint32_t flags, NetPlayState* state) {
  plat::DPNAME name;
  name.lpszShortNameA = playerName;
  plat::DPID id = 0;
  // Passing receiveEvent makes DirectPlay signal it when a message for this player arrives, which
  // is what wakes the receive thread.
  plat::HRESULT r = dp.CreatePlayer(&id, &name, &state->receiveEvent, data, size, flags);
  if (r == plat::DP_OK) state->localPlayer = id;
  return r;
}

// A failure after the session opened: the player goes, the session closes.
plat::HRESULT Undo(plat::DirectPlay& dp, NetPlayState* state, plat::HRESULT result) {
  // The exchange takes the id and clears it in one step, so two callers cannot both destroy the
  // same player.
  if (plat::DPID id = state->localPlayer.exchange(0)) dp.DestroyPlayer(id);
  dp.Close();
  return result;
}

void ReceiveThread(NetPlayState* state) {
  while (plat::WaitEvent::WaitEither(state->receiveEvent, gNetPlayReceiver.stopEvent) == 0) {
    // Both events may be set at once and the receive event be the one reported, so the flag
    // decides.
    if (gNetPlayReceiver.stopping.load(std::memory_order_acquire)) break;
    NetPlayReceiveAll(state);
  }
}

}  // namespace

bool NetPlayInit(NetPlayState* state) {
  if (gNetPlayInitialised) return true;
  ReplaceObject(state, nullptr);
  state->connection.clear();
  state->sessionDesc.clear();
  state->localPlayer = 0;
  state->host = 0;
  if (!state->receiveEvent.valid() || !gNetPlayReceiver.stopEvent.valid()) return false;
  gNetPlayReceiver.stopping.store(false, std::memory_order_release);
  gNetPlayReceiver.stopEvent.Wait(0);  // a stop left from an earlier run ends nothing now
  gNetPlayReceiver.thread = std::thread(ReceiveThread, state);
  gNetPlayInitialised = true;
  return true;
}

void NetPlayShutdown(NetPlayState* state) {
  if (!gNetPlayInitialised) return;
  // The thread is joined, never left running over freed state.
  gNetPlayReceiver.Stop();
  if (std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state)) {
    if (plat::DPID id = state->localPlayer.exchange(0)) dp->DestroyPlayer(id);
  }
  ReplaceObject(state, nullptr);
  state->sessionDesc.clear();
  gNetProviderList.clear();
  gNetSessionList.clear();
  for (plat::GUID& slot : gNetProviderTable) slot = plat::GUID();
  gNetPlayInitialised = false;
}

plat::HRESULT NetPlayEnumConnections(plat::HWND window) {
  gNetPlayWindow = window;
  gNetProviderList.clear();
  for (plat::GUID& slot : gNetProviderTable) slot = plat::GUID();
  // A temporary object used just for listing; the one in the state is not touched.
  std::unique_ptr<plat::DirectPlay> dp;
  plat::HRESULT r = plat::DirectPlay::Create(&dp);
  if (r != plat::DP_OK) return r;
  return dp->EnumConnections(
      kGameApplicationGuid,
      [](const plat::GUID& provider, const void* address, uint32_t size, const char* shortName, uint32_t flags,
         void*) {
        NetProviderNode node;
        node.serviceProvider = provider;
        const auto* bytes = static_cast<const uint8_t*>(address);
        // The address bytes and the name belong to the caller of this callback, so the node keeps
        // copies.
        node.connection.assign(bytes, bytes + size);
        node.shortName = shortName ? shortName : "";
        node.flags = flags;
        gNetProviderList.push_back(std::move(node));
        if (provider == plat::DPSPGUID_MODEM) gNetProviderTable[2] = provider;
        if (provider == plat::DPSPGUID_SERIAL) gNetProviderTable[3] = provider;
        if (provider == plat::DPSPGUID_IPX) gNetProviderTable[1] = provider;
        if (provider == plat::DPSPGUID_TCPIP) {
          gNetProviderTable[0] = gNetProviderTable[4] = gNetProviderTable[5] = provider;
        }
        return true;
      },
      nullptr, 0);
}

plat::HRESULT NetPlayInitConnection(const uint8_t* connection, uint32_t size, NetPlayState* state) {
  // The old object is closed first, so after any failure below the state has none, and joining or
  // hosting returns DPERR_UNINITIALIZED.
  ReplaceObject(state, nullptr);
  std::unique_ptr<plat::DirectPlay> dp;
  plat::HRESULT r = plat::DirectPlay::Create(&dp);
  if (r != plat::DP_OK) return r;
  r = dp->InitializeConnection(connection, size);
  if (r != plat::DP_OK) return r;
  // Copied first: `connection` may be the state's own copy.
  std::vector<uint8_t> copy(connection, connection + size);
  state->connection = std::move(copy);
  ReplaceObject(state, std::move(dp));
  return plat::DP_OK;
}

plat::HRESULT NetPlayEnumSessions(void* /*context*/, NetPlayState* state) {
  gNetSessionList.clear();
  std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state);
  if (!dp) return plat::DPERR_UNINITIALIZED;
  plat::DPSESSIONDESC2 filter;
  filter.guidApplication = kGameApplicationGuid;
  return dp->EnumSessions(
      filter, 0,
      [](const plat::DPSESSIONDESC2* desc, uint32_t*, uint32_t flags, void*) {
        // Has to come before desc is read, as DirectPlay passes no description with the timeout
        // call. Returning false ends the listing.
        if (flags & plat::DPESC_TIMEDOUT) return false;
        NetSessionNode node;
        node.desc = *desc;
        node.name = desc->lpszSessionNameA ? desc->lpszSessionNameA : "";
        // The text is only lent for the callback; the node holds its own copy in name, so the
        // pointer is cleared.
        node.desc.lpszSessionNameA = nullptr;
        gNetSessionList.push_back(std::move(node));
        return true;
      },
      nullptr, kNetEnumSessionFlags);
}

plat::HRESULT NetPlayJoinSession(const NetSessionNode* node, const char* password, const char* playerName,
                                 const void* playerData, uint32_t dataSize, uint32_t playerFlags,
                                 NetPlayState* state) {
  std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state);
  if (!dp) return plat::DPERR_UNINITIALIZED;
  if (!node) return plat::DPERR_INVALIDPARAMS;
  plat::DPSESSIONDESC2 desc;
  // To join, only the session's instance and the password are given; the full description is
  // fetched once the player exists.
  desc.guidInstance = node->desc.guidInstance;
  desc.lpszPasswordA = password;
  plat::HRESULT r = dp->Open(desc, plat::DPOPEN_JOIN);
  if (r != plat::DP_OK) return Undo(*dp, state, r);
  r = CreateLocalPlayer(*dp, playerName, playerData, dataSize, playerFlags, state);
  if (r != plat::DP_OK) return Undo(*dp, state, r);
  state->host = 0;
  r = FetchSessionDesc(*dp, state);
  return r == plat::DP_OK ? r : Undo(*dp, state, r);
}

plat::HRESULT NetPlayHostSession(plat::DPSESSIONDESC2* desc, const char* playerName, const void* playerData,
                                 uint32_t dataSize, uint32_t playerFlags, NetPlayState* state) {
  std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state);
  if (!dp) return plat::DPERR_UNINITIALIZED;
  plat::HRESULT r = dp->Open(*desc, plat::DPOPEN_CREATE);
  if (r != plat::DP_OK) return Undo(*dp, state, r);
  r = CreateLocalPlayer(*dp, playerName, playerData, dataSize, playerFlags, state);
  if (r != plat::DP_OK) return Undo(*dp, state, r);
  state->host = 1;
  // The host's player id is known only now, so the description is sent again with it and then
  // fetched, which puts the id in the state's copy too. The caller's desc is changed as well.
  desc->dwUser4 = state->localPlayer;
  r = dp->SetSessionDesc(*desc, 0);
  if (r == plat::DP_OK) r = FetchSessionDesc(*dp, state);
  return r == plat::DP_OK ? r : Undo(*dp, state, r);
}

void NetPlayClose(NetPlayState* state) {
  // Ends the session but keeps the object in the state, unlike NetPlayRelease.
  if (std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state)) dp->Close();
}

void NetPlayDestroyPlayer(NetPlayState* state) {
  plat::DPID id = state->localPlayer.exchange(0);
  std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state);
  if (dp && id) dp->DestroyPlayer(id);
}

void NetPlayRelease(NetPlayState* state) { ReplaceObject(state, nullptr); }

void NetPlayReceiveAll(NetPlayState* state) {
  std::shared_ptr<plat::DirectPlay> dp = NetPlayObject(state);
  if (!dp) return;
  std::vector<uint8_t> buffer;
  while (!gNetPlayReceiver.stopping.load(std::memory_order_acquire)) {
    plat::DPID from = 0, to = 0;
    // Set again on each pass because Receive overwrites it. The buffer starts empty, so a first
    // message of 20 bytes is refused, the buffer grows to 20, and the next pass takes it.
    uint32_t size = static_cast<uint32_t>(buffer.size());
    plat::HRESULT r = dp->Receive(&from, &to, plat::DPRECEIVE_ALL, buffer.data(), &size);
    if (r == plat::DPERR_BUFFERTOOSMALL) {
      // Regrown to the size asked for, never beyond the largest message.
      if (size > kLargestMessage) break;
      buffer.assign(size, 0);
      continue;
    }
    if (r != plat::DP_OK) break;
    // Consumers can count on at least 4 bytes; shorter messages are skipped and the drain goes on.
    if (size < 4) continue;
    NetRouteConsumer consumer = nullptr;
    switch (gNetPlayRoute.load(std::memory_order_acquire)) {
      case kNetRouteGame: consumer = gLibHooks.NetDirectPlayDispatch; break;
      case kNetRouteRoom: consumer = gLibHooks.RoomReceive; break;
      case kNetRouteLanList: consumer = gLibHooks.IpxGameReceive; break;
    }
    if (consumer) consumer(state, buffer.data(), size, from, to);
  }
}

std::shared_ptr<plat::DirectPlay> NetPlayObject(NetPlayState* state) {
  std::lock_guard lock(state->objectLock);
  return state->directPlay;
}

bool NetPlaySessionDesc(const NetPlayState& state, plat::DPSESSIONDESC2* out) {
  if (state.sessionDesc.size() < sizeof(plat::DPSESSIONDESC2)) return false;
  // Copied out because a byte vector is not an object of that type to be read through a cast. On
  // false, out is left as it was.
  std::memcpy(out, state.sessionDesc.data(), sizeof *out);
  return true;
}
