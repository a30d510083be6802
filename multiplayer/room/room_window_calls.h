// What the room window and the Create Game window ask of the parts around
// them: the skinned boxes, sounds, the room's session transport, the
// in-game command windows, the lobby connection, the chat list and the
// clock. Each entry counts its calls; the program fills them at start-up and
// tests with fakes. Window thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

class RoomCarrier;
struct MapInfo;
struct MapInfo;

struct RoomWindowCalls {
  // A skinned OK box over the window.
  NarrowEntry<void(uint32_t colour, const std::string& text)> box;
  // The countdown's Cancel box: shown, or its text rewritten; its Cancel
  // enabled or not; ended.
  NarrowEntry<void(uint32_t colour, const std::string& text)> cancelBox;
  NarrowEntry<void(bool enabled)> cancelBoxEnable;
  NarrowEntry<void()> cancelBoxEnd;
  // An OK and Cancel box; its answer comes back to the window that asked.
  NarrowEntry<void(uint32_t colour, const std::string& text)> okCancelBox;
  NarrowEntry<void()> buttonSound;
  NarrowEntry<void(uint32_t sound)> menuSound;
  // The in-game command windows and time-outs; the route of arriving
  // messages (1 in-game, 6 the room, 0 none).
  NarrowEntry<void()> netWindowsReset;
  NarrowEntry<void()> netWindowsPrime;
  NarrowEntry<void()> netTimeoutsReset;
  NarrowEntry<void(uint32_t route)> netPlayRoute;
  // The in-game transport's carrier for the room's network mode: the UDP
  // peers the room found, or the local-network session with each slot's
  // player id (`ids`, 8 of them, 0 for none) and the own.
  NarrowEntry<void(uint32_t mode, const uint32_t* ids, uint32_t ownId)> netCarrier;
  // The game thread goes on: a local game at once, a network game through
  // the network menu's close.
  NarrowEntry<void()> resumeGameFromRoom;
  NarrowEntry<void()> netMenuClose;
  // The room's session transport: the carrier of the room, set up when the
  // room opens, told when the own slot is removed, left, closed to and
  // reopened for joiners, its TCP connections closed, the internet modes'
  // reachability handshake started.
  NarrowEntry<RoomCarrier*()> carrier;
  NarrowEntry<void()> sessionSetup;
  NarrowEntry<void()> sessionClose;
  NarrowEntry<void(uint32_t reason)> leave;
  NarrowEntry<bool()> closeToJoiners;
  NarrowEntry<void()> openToJoiners;
  NarrowEntry<void()> closeConnections;
  NarrowEntry<bool()> handshakeStart;  // sends the address book first; false when that fails
  // The handshake's steps on this machine: its ticks started (a joiner told
  // by message 34) or stopped, a request (37) answered with probes, a
  // joiner's report (39) on the host.
  NarrowEntry<void(bool running)> handshakeRun;
  NarrowEntry<void(uint32_t from)> handshakeProbe;
  NarrowEntry<void(uint32_t slot)> handshakeDone;
  NarrowEntry<uint32_t()> chunkCaps;   // the local-network carrier's largest guaranteed message
  NarrowEntry<void(uint32_t slot)> seatRequest;  // a joiner's seat request, by the mode's carrier
  // A lobby request; false when it could not be sent.
  NarrowEntry<bool(const std::string& packet)> lobbySend;
  NarrowEntry<void(std::span<const uint8_t> line)> chatListAddLine;
  // The chat edit's line, under the player's name, by the room's session
  // (to everyone, or to the lobby as a command); its own copy comes back to
  // the chat list.
  NarrowEntry<void(const std::string& text, const std::string& name, uint32_t nameColour, uint32_t textColour)> chatSend;
  // The lobby is asked for the statistics of the player in a slot (the
  // chat edit's "/N"); false when it could not be asked.
  NarrowEntry<bool(uint32_t slot)> statsRequest;
  // The local player's own avatar record (1012 bytes, as the lobby last sent
  // it; nullptr without one) and the growth its item `index` needs for its
  // next level.
  NarrowEntry<const uint8_t*()> ownAvatarRecord;
  NarrowEntry<int32_t(uint32_t index)> avatarGrowthNeeded;
  // The Create Game window's hosting: the TCP layer's client slots, or the
  // local-network session with its description, password and the room's
  // map description as the local player's data.
  NarrowEntry<bool()> tcpServerInit;
  NarrowEntry<bool(const std::string& name, const std::string& password, const MapInfo& map)> hostSession;
  // The lobby window opens again (Cancel in the lobby modes), the
  // peer-to-peer window (mode 1), the LAN list (mode 3).
  NarrowEntry<void(uint32_t mode)> backToList;
  // This machine's address on the lobby connection and the room's TCP port.
  NarrowEntry<uint32_t()> lobbyLocalAddress;
  NarrowEntry<uint16_t()> roomPort;
  // The setup's game speed, 0-15.
  NarrowEntry<uint32_t()> gameSpeed;
  // Milliseconds of the system clock, seconds of the calendar.
  NarrowEntry<uint32_t()> timeMs;
  NarrowEntry<uint32_t()> timeSeconds;
};
TABLE_ENTRIES(RoomWindowCalls, box, cancelBox, cancelBoxEnable, cancelBoxEnd, okCancelBox, buttonSound, menuSound, netWindowsReset, netWindowsPrime, netTimeoutsReset, netPlayRoute, netCarrier, resumeGameFromRoom, netMenuClose, carrier, sessionSetup, sessionClose, leave, closeToJoiners, openToJoiners, closeConnections, handshakeStart, handshakeRun, handshakeProbe, handshakeDone, chunkCaps, seatRequest, lobbySend, chatListAddLine, chatSend, statsRequest, ownAvatarRecord, avatarGrowthNeeded, tcpServerInit, hostSession, backToList, lobbyLocalAddress, roomPort, gameSpeed, timeMs, timeSeconds)
extern RoomWindowCalls gRoomWindowCalls;
