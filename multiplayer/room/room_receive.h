// What arrives for the room from its carriers, handed to the window thread:
// the room lock, and the inbox of chat lines and room messages that the
// DirectPlay receive thread (and the TCP reads) fill and the room window
// drains. Each entry owns its copy, so entries left when the room closes are
// simply freed.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct NetPlayState;

// Guards the room's sends and receives. It lives as long as the process, so
// that deleting it never pulls it from under the receive thread.
struct RoomLockState {
  std::recursive_mutex mutex;
  std::atomic<bool> initialised{false};
};
extern RoomLockState gRoomLock;
void RoomLockInit();    // a second call does nothing
void RoomLockDelete();  // marks it unused; the mutex itself stays

inline constexpr uint32_t ROOM_POST_CHAT = 1281, ROOM_POST_MESSAGE = 1284;

struct RoomPost {
  uint32_t message;  // ROOM_POST_CHAT or ROOM_POST_MESSAGE
  uint32_t sender;   // the connection id it came from (0: local)
  std::vector<uint8_t> bytes;
};

class RoomInbox {
 public:
  void Post(RoomPost post);
  std::deque<RoomPost> Drain();
  void Clear();

 private:
  std::mutex lock_;
  std::deque<RoomPost> posts_;
};
extern RoomInbox gRoomInbox;

// This machine holds a slot: chat is taken only then.
extern std::atomic<bool> gRoomSeated;

// The consumer of DirectPlay messages while the room is the route (receive
// thread): DPSYS_HOST makes this machine the host; a chat line (first word
// 0) is posted only while seated, a room message (2) always; anything else
// is dropped.
void RoomReceive(NetPlayState* state, const uint8_t* message, uint32_t size, uint32_t from, uint32_t to);
// The same for one machine's inbox and seated flag (the game's are the
// globals above; a test plays several machines in one process).
void RoomReceiveTo(RoomInbox& inbox, const std::atomic<bool>& seated, NetPlayState* state, const uint8_t* message,
                   uint32_t size, uint32_t from);
