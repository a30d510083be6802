// The game room window's behaviour: what it shows of the room (the slot rows
// with their boxes, download and latency indicators, the boxes and bars of
// the host's choices) and what the player's clicks, the timer and the room's
// messages do — opening, the host's Start, the countdown that hands the room
// over to the game, Cancel, slot and tribe changes, group moves and the
// avatar slots. It implements the room model's view; what lies outside the
// room goes through gRoomWindowCalls. Drawing reads the state kept here.
// Window thread only; one room at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/room/map_download.h"
#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_slot_rules.h"
#include "multiplayer/room/room_window_avatars.h"
#include "multiplayer/room/room_window_calls.h"
#include "multiplayer/room/room_window_geometry.h"
#include "multiplayer/room/room_window_setup.h"

// What one slot's row shows.
struct RoomSlotRow {
  bool exists = false;
  int32_t y = 0;
  std::vector<RoomBoxEntry> slotEntries;
  int32_t slotSelected = -1;
  bool slotEnabled = false;
  std::vector<RoomBoxEntry> tribeEntries;
  int32_t tribeSelected = -1;
  bool tribeShown = false, tribeEnabled = false;
  bool downloadShown = false;
  bool latencyShown = false;
};

// How a room opens: the host with the description it built, a joiner with
// the description and map the host sent and the slot it was given.
struct RoomWindowOpening {
  uint32_t mode = ROOM_MODE_LOCAL;
  bool host = true;
  uint32_t ownId = 1, hostId = 1, version = 0;
  uint32_t ownSlot = 0;  // a joiner's
  PlayerRecord self{};
  // A joiner's: the slots' records the host sent while answering the join,
  // in slot order (an empty one for a slot without a player).
  std::array<PlayerRecord, ROOM_SLOT_COUNT> players{};
  RoomInfo info{};
  MapInfo map{};
  std::string heading;
};

inline constexpr uint32_t ROOM_AVATAR_SLOTS = 8;
inline constexpr uint32_t ROOM_WINDOW_LAYOUT = 367;  // of the UI archive
inline constexpr int32_t ROOM_WINDOW_LAYOUT_HEADING = 11, ROOM_WINDOW_LAYOUT_TRIBE = 13;

// Reads the room layout's heading, slot row and tribe box rectangles into
// gRoomWindowGeometry; false (nothing changed) without a whole layout.
bool RoomWindowReadLayout();

class RoomWindow : public RoomView {
 public:
  explicit RoomWindow(RoomCarrier& carrier) : model_(carrier, *this), download_(model_) {}

  // Opens the room; false when the host's own map does not check (it has
  // then been told and has left).
  bool Open(const RoomWindowOpening& opening);

  // The player's controls.
  void StartPressed();
  void CancelPressed();
  void CountdownCancelPressed();  // the countdown box's Cancel
  void SlotBoxChosen(uint32_t slot, int32_t index);
  void SlotRemoveAnswered(bool ok);  // the answer to the box over a seated player
  void TribeBoxChosen(uint32_t slot, int32_t index);
  void HeadingClicked(uint32_t group);
  void StartResourceChosen(uint32_t entry);
  void SpeedMoved(uint32_t position);
  void RelayValueChosen(uint32_t entry);
  // The chat edit's text (Enter): in the lobby modes "/N" asks for the
  // statistics of the player in slot N-1, any other text is a chat line.
  void ChatSend(const std::string& text);
  // Avatar slot `index` clicked, or the mouse over it (avatar games only).
  void AvatarSlotClicked(uint32_t index);
  void AvatarHovered(uint32_t index);
  // Timer 1, every 1000 ms while the countdown runs; the download's watch.
  void OnTimer();
  void OnDownloadWatch();

  // Room messages from the carrier.
  void Receive(uint32_t sender, std::span<const uint8_t> data) { model_.Dispatch(sender, data); }

  RoomModel& Model() { return model_; }
  const RoomModel& Model() const { return model_; }
  MapDownload& Download() { return download_; }
  const RoomSlotRow& Row(uint32_t slot) const { return rows_[slot]; }
  const RoomCountdown& Countdown() const { return countdown_; }
  bool Open() const { return open_; }
  bool Started() const { return started_; }
  uint32_t LeaveReason() const { return leaveReason_; }
  // The avatar blocks of the eight slots (1012 bytes each).
  uint8_t* AvatarBlock(uint32_t slot) { return avatars_.data() + slot * ROOM_AVATAR_BLOCK_SIZE; }
  bool AvatarSelected(uint32_t index) const { return index < avatarSelected_.size() && avatarSelected_[index]; }
  int32_t HoveredAvatar() const { return hoveredAvatar_; }  // -1 outside avatar games
  // The avatar info panel's lines: none without an existing hovered item.
  std::vector<std::string> AvatarInfoLines() const;

  // The group move (message 17) of the own slot: nothing in a local game or
  // within a second of the last one.
  void SendSlotMove(uint32_t group, uint32_t slot);
  // The selected avatar items: a joiner sends them to all, the host keeps
  // them in its own avatar block.
  void SendAvatarItems();
  // The start block from what the room shows.
  void BuildSetup();
  void StartCountdown();
  void CancelCountdown(uint32_t slot);

  // The model's view.
  void RowRefresh(uint32_t slot) override;
  void SlotLostExpected(uint32_t slot) override;
  void TribeSelect(uint32_t slot, uint32_t tribe) override;
  void BoxValue(uint32_t type, uint32_t value) override;
  void Box(uint32_t colour, const std::string& text) override;
  void ChatLine(std::span<const uint8_t> line) override;
  void CountdownStart() override { StartCountdown(); }
  void CountdownCancel(uint32_t slot) override { CancelCountdown(slot); }
  bool MapCheckBegin() override;
  void SessionClose() override;
  void Leave() override;
  int32_t OwnScreenSize() override { return -1; }
  void AvatarStore(uint32_t slot, std::span<const uint8_t> items) override;
  void AvatarSwap(uint32_t a, uint32_t b) override;
  void HandshakeStart() override;
  void HandshakeStop() override;
  void HandshakeAsk(uint32_t from, uint32_t to) override;
  void HandshakeDone(uint32_t slot) override;
  // The handshake is complete on the host: the start block goes out.
  void HandshakeComplete();
  void MapChunk(uint32_t offset, std::span<const uint8_t> bytes) override;
  void MapProgress(uint32_t slot, uint32_t percent) override;
  void MapNext(uint32_t slot, uint32_t offset) override;

 private:
  void RowsCreate();
  void SlotSetState(uint32_t slot, uint32_t state);
  void Close();
  uint32_t Now() { return gRoomWindowCalls.timeMs(); }
  bool StatsAsked(const std::string& text);

  RoomModel model_;
  MapDownload download_;
  RoomCountdown countdown_;
  RoomSlotMoveLimit moveLimit_;
  std::array<RoomSlotRow, ROOM_SLOT_COUNT> rows_{};
  std::vector<uint8_t> avatars_ = std::vector<uint8_t>(ROOM_SLOT_COUNT * ROOM_AVATAR_BLOCK_SIZE);
  bool open_ = false, started_ = false, handshake_ = false;
  uint32_t leaveReason_ = ROOM_LEFT_BY_HOST;
  int32_t pendingRemoval_ = -1;
  std::array<bool, ROOM_AVATAR_ITEM_COUNT> avatarSelected_{};
  int32_t hoveredAvatar_ = -1;
  uint32_t pendingState_ = 0;
};

// The one room of the program: opened by the Create Game window (host) and
// the join windows; false when it could not open.
bool RoomWindowOpen(const RoomWindowOpening& opening);
RoomWindow* RoomWindowCurrent();
// The last room opened, open or not (nullptr before the first).
RoomWindow* RoomWindowLast();
void RoomWindowClose();
// The game start's questions about the last room: the local player's slot
// (0 without a room) and a slot's player name (empty without one).
int32_t RoomWindowLocalSlot();
const char* RoomWindowPlayerName(int32_t slot);
