// The DirectPlay layer: the session object of local-network play, the
// provider and session lists the network windows show, joining or hosting a
// session with one local player, and the receive thread that hands each
// message to the consumer of the current route (gNetPlayRoute): 1 the in-game
// transport, 6 the game room, 7 the local-network game list, anything else
// none. System messages (sender 0) are made by the session service on this
// machine only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/netplay/direct_play.h"
#include "platform/win/win_types.h"

// The game's application identifier: it selects this game's sessions.
constexpr plat::GUID kGameApplicationGuid = {
    0x0DF05AB7, 0x2DDC, 0x4D8F, {0x82, 0xF1, 0x5A, 0x91, 0xF9, 0x19, 0xE7, 0xD6}};

constexpr uint32_t kNetRouteNone = 0;
constexpr uint32_t kNetRouteGame = 1;
constexpr uint32_t kNetRouteRoom = 6;
constexpr uint32_t kNetRouteLanList = 7;

// The flags of the session listing: available sessions, those with a
// password included, found in the background (0x51).
constexpr uint32_t kNetEnumSessionFlags =
    plat::DPENUMSESSIONS_AVAILABLE | plat::DPENUMSESSIONS_ASYNC | plat::DPENUMSESSIONS_PASSWORDREQUIRED;

struct NetPlayState {
  // Set by the session service when a message for the local player arrives;
  // it outlives the object that sets it.
  plat::WaitEvent receiveEvent;
  // The session object; the receive thread holds it for a drain, so that
  // replacing it never pulls it from under a drain.
  std::shared_ptr<plat::DirectPlay> directPlay;
  std::mutex objectLock;  // guards `directPlay` itself
  // The chosen provider's connection address, the state's own copy: what
  // hands it in (a provider node, a settings-made address) may be gone when
  // the room hosts on it later.
  std::vector<uint8_t> connection;
  // The description as the session object returns it: the description, then
  // the name it points at. Its fourth user word holds the host's player id.
  std::vector<uint8_t> sessionDesc;
  std::atomic<plat::DPID> localPlayer{0};
  std::atomic<uint8_t> host{0};
};

struct NetProviderNode {
  plat::GUID serviceProvider;
  std::vector<uint8_t> connection;
  std::string shortName;
  uint32_t flags = 0;
  uint32_t context = 0;
};

// A listed session: its description (the name pointer cleared) and its name.
struct NetSessionNode {
  plat::DPSESSIONDESC2 desc;
  std::string name;
};

// Guards the in-game command windows; taken again by the thread that holds it.
extern std::recursive_mutex gNetLock;
extern std::atomic<uint32_t> gNetPlayRoute;
// Provider slots by network mode: TCP/IP, IPX, modem, serial, TCP/IP, TCP/IP
// (zero where the provider is not listed).
extern plat::GUID gNetProviderTable[6];
extern std::vector<NetProviderNode> gNetProviderList;
extern std::vector<NetSessionNode> gNetSessionList;
// The process's network state.
extern NetPlayState gNetPlayState;

// Once per process: the receive thread on `state`; true also when already done.
bool NetPlayInit(NetPlayState* state);
// Stops and joins the receive thread, leaves the session, frees the lists.
void NetPlayShutdown(NetPlayState* state);
// Lists the providers and fills the provider table; 0 or the error.
plat::HRESULT NetPlayEnumConnections(plat::HWND window);
// A new session object for the state, initialised on the connection address.
plat::HRESULT NetPlayInitConnection(const uint8_t* connection, uint32_t size, NetPlayState* state);
// Starts or refreshes the background listing into gNetSessionList.
plat::HRESULT NetPlayEnumSessions(void* context, NetPlayState* state);
plat::HRESULT NetPlayJoinSession(const NetSessionNode* node, const char* password, const char* playerName,
                                 const void* playerData, uint32_t dataSize, uint32_t playerFlags,
                                 NetPlayState* state);
// Opens the caller's description as a new session with the local player, whose
// id goes into the description's fourth user word.
plat::HRESULT NetPlayHostSession(plat::DPSESSIONDESC2* desc, const char* playerName, const void* playerData,
                                 uint32_t dataSize, uint32_t playerFlags, NetPlayState* state);
void NetPlayClose(NetPlayState* state);
void NetPlayDestroyPlayer(NetPlayState* state);
// Closes and releases the state's session object (nothing without one).
void NetPlayRelease(NetPlayState* state);
// The receive thread's drain: every waiting message of 4 bytes or more to the
// route's consumer.
void NetPlayReceiveAll(NetPlayState* state);
// The state's session object, held for as long as the caller keeps it: the
// way to send from any thread while another may replace the object.
std::shared_ptr<plat::DirectPlay> NetPlayObject(NetPlayState* state);
// The state's session description (its name pointer into the state's buffer).
bool NetPlaySessionDesc(const NetPlayState& state, plat::DPSESSIONDESC2* out);
