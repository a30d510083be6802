// The joining machine of the two-process session test. It talks to the test
// in lines: it writes what happened on its standard output and waits for the
// test's go-ahead on its standard input.
//   net_play_peer DISCOVERY_PORT
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/net/net_play.h"

namespace {

// Guards `gHeard`, which the room hook fills while the main thread searches it in WaitFor.
std::mutex gMutex;
std::condition_variable gChanged;
std::vector<std::pair<plat::DPID, std::string>> gHeard;

// std::endl flushes, so the test sees the line at once even through a pipe.
void Say(const std::string& line) {
  std::cout << line << std::endl;
}

// Searches everything heard so far, so a message that came before the wait still counts. Entries
// are never removed: a second wait for the same text and sender succeeds at once. Gives up after
// 10 seconds.
bool WaitFor(const std::string& text, plat::DPID from) {
  std::unique_lock lock(gMutex);
  return gChanged.wait_for(lock, std::chrono::seconds(10), [&] {
    for (const auto& [who, what] : gHeard) {
      if (who == from && what == text) return true;
    }
    return false;
  });
}

// The listing runs in the background and may be empty at first, so it is asked again every 10 ms,
// up to 1000 times: at least 10 seconds before giving up.
bool Find(NetPlayState* state) {
  for (int i = 0; i < 1000; ++i) {
    if (NetPlayEnumSessions(nullptr, state) == plat::DP_OK && !gNetSessionList.empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The temporary shared pointer holds the session object until Send returns.
plat::HRESULT Send(NetPlayState* state, plat::DPID to, const std::string& text) {
  return NetPlayObject(state)->Send(state->localPlayer, to, plat::DPSEND_GUARANTEED, text.data(),
                                 static_cast<uint32_t>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: net_play_peer DISCOVERY_PORT\n";
    return 2;
  }
  // Set before NetPlayInit starts the receive thread, so the hook is in place for the first
  // message. It copies the bytes into a string of its own.
  gLibHooks.RoomReceive = [](NetPlayState*, const uint8_t* m, uint32_t n, uint32_t from, uint32_t) {
    std::lock_guard lock(gMutex);
    gHeard.emplace_back(from, std::string(reinterpret_cast<const char*>(m), n));
    gChanged.notify_all();
  };
  NetPlayState* state = &gNetPlayState;
  if (!NetPlayInit(state)) return 1;
  std::vector<uint8_t> connection =
      plat::MakeConnectionAddress(plat::DPSPGUID_IPX, "127.0.0.1", static_cast<uint16_t>(std::atoi(argv[1])));
  if (NetPlayInitConnection(connection.data(), static_cast<uint32_t>(connection.size()), state) != plat::DP_OK) return 1;
  // Without this route the receive thread would not hand messages to the room's consumer, and
  // WaitFor would time out.
  gNetPlayRoute = kNetRouteRoom;

  if (!Find(state)) return 1;
  Say("found " + gNetSessionList[0].name);
  std::string header(394, 'h');
  // A join with the wrong password comes first; its result is only printed, for the test to judge,
  // and the same listed session is then joined with the right one.
  plat::HRESULT r = NetPlayJoinSession(&gNetSessionList[0], "wrong", "joiner", header.data(), 394, 0, state);
  Say("refused " + std::to_string(static_cast<uint32_t>(r)));
  r = NetPlayJoinSession(&gNetSessionList[0], "pw", "joiner", header.data(), 394, 0, state);
  if (r != plat::DP_OK) return 1;
  plat::DPSESSIONDESC2 desc;
  NetPlaySessionDesc(*state, &desc);
  // The fourth user word holds the host's player id, the address for direct messages to it.
  plat::DPID host = desc.dwUser4;
  Say("joined " + std::to_string(state->localPlayer) + " " + std::to_string(host));

  if (Send(state, host, "hello host") != plat::DP_OK || !WaitFor("hello joiner", host)) return 1;
  Say("heard hello joiner");

  NetPlayDestroyPlayer(state);
  Say("left");

  // Joins again and sends as fast as it can while the host sends too; then
  // shuts down while the host's messages still arrive.
  std::string line;
  // Holds the second join back until the test gives the word; anything else, or the end of input,
  // ends the process with 1.
  if (!std::getline(std::cin, line) || line != "flood") return 1;
  NetPlayClose(state);
  if (!Find(state) || NetPlayJoinSession(&gNetSessionList[0], "pw", "joiner", header.data(), 394, 0, state) != 0) {
    return 1;
  }
  Say("flooding " + std::to_string(state->localPlayer));
  std::string record(36, 'f');
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  // Sends without a pause for 400 ms, or until the first send that fails.
  while (std::chrono::steady_clock::now() < end && Send(state, host, record) == plat::DP_OK) {
  }
  NetPlayShutdown(state);
  Say("done");
  return 0;
}
