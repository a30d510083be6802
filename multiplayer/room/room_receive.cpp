/*
 * Sorts incoming messages by their first word and queues the wanted ones for the window thread.
 * RoomReceiveTo holds gRoomLock while it sorts and posts, and the inbox takes its own lock inside
 * that; Drain and Clear take only the inbox lock.
 */
#include "multiplayer/room/room_receive.h"

#include <cstring>
#include <utility>

#include "multiplayer/room/room_messages.h"
#include "w95_lib/net/net_play.h"

RoomLockState gRoomLock;
RoomInbox gRoomInbox;
std::atomic<bool> gRoomSeated{false};

void RoomLockInit() { gRoomLock.initialised = true; }
void RoomLockDelete() { gRoomLock.initialised = false; }

void RoomInbox::Post(RoomPost post) {
  std::lock_guard guard(lock_);
  posts_.push_back(std::move(post));
}

std::deque<RoomPost> RoomInbox::Drain() {
  std::lock_guard guard(lock_);
  // Leaves an empty queue behind, so the caller handles the entries without the lock and later
  // posts wait for the next Drain.
  return std::exchange(posts_, {});
}

void RoomInbox::Clear() {
  std::lock_guard guard(lock_);
  posts_.clear();
}

void RoomReceive(NetPlayState* state, const uint8_t* message, uint32_t size, uint32_t from, uint32_t) {
  RoomReceiveTo(gRoomInbox, gRoomSeated, state, message, size, from);
}

void RoomReceiveTo(RoomInbox& inbox, const std::atomic<bool>& seated, NetPlayState* state, const uint8_t* message,
                   uint32_t size, uint32_t from) {
  if (message == nullptr || size < 4) return;
  std::lock_guard guard(gRoomLock.mutex);
  uint32_t first;
  std::memcpy(&first, message, 4);
  // Sender 0 marks a system message, which ends here and never enters the inbox.
  if (from == 0) {
    if (first == plat::DPSYS_HOST && state != nullptr) state->host = 1;
    return;
  }
  if (first == ROOM_KIND_CHAT) {
    if (seated) inbox.Post({ROOM_POST_CHAT, from, std::vector<uint8_t>(message, message + size)});
  } else if (first == ROOM_KIND_MESSAGE) {
    inbox.Post({ROOM_POST_MESSAGE, from, std::vector<uint8_t>(message, message + size)});
  }
}
