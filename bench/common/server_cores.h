// Keeps a server started in a benchmark off the client's core, as a server
// runs on a machine of its own: while a ServerCores lives, the thread that
// made it runs on the cores it may use but the first, so that the threads it
// starts (the server's) inherit them; Client() then moves it to the first
// core alone. With a single core everything stays where it was. The thread's
// cores are given back when the ServerCores ends.
#pragma once

#include <pthread.h>
#include <sched.h>

namespace bench {

class ServerCores {
 public:
  ServerCores() {
    if (pthread_getaffinity_np(pthread_self(), sizeof all_, &all_) != 0 || CPU_COUNT(&all_) < 2) return;
    CPU_ZERO(&client_);
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (!CPU_ISSET(c, &all_)) continue;
      CPU_SET(c, &client_);
      break;
    }
    cpu_set_t server = all_;
    CPU_XOR(&server, &all_, &client_);
    split_ = pthread_setaffinity_np(pthread_self(), sizeof server, &server) == 0;
  }
  ~ServerCores() {
    if (split_) pthread_setaffinity_np(pthread_self(), sizeof all_, &all_);
  }
  ServerCores(const ServerCores&) = delete;
  ServerCores& operator=(const ServerCores&) = delete;

  // The calling thread, the client, to the first core.
  void Client() const {
    if (split_) pthread_setaffinity_np(pthread_self(), sizeof client_, &client_);
  }

 private:
  cpu_set_t all_{};
  cpu_set_t client_{};
  bool split_ = false;
};

}  // namespace bench
