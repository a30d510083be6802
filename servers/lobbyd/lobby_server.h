// lobbyd's network side on standalone Asio: the lobby role's TCP connections
// feeding the hub, the address service's UDP answers and the update role's
// paced download, all on one I/O thread, whose writes to many connections at
// once leave from writing threads; password work in worker processes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace asio {
class io_context;
}

struct LobbyConfig;
struct LobbyCatalogue;
class LobbyStore;
class LobbyMesh;

class LobbyServer {
 public:
  // `mesh`: the other processes on the same database, heard on the I/O thread;
  // none when this one is alone.
  LobbyServer(asio::io_context& io, const LobbyConfig& config, LobbyStore& store, const LobbyCatalogue& catalogue,
              std::function<void(const std::string&)> log, LobbyMesh* mesh = nullptr);
  ~LobbyServer();

  // Binds the three ports (0 picks free ones) and starts serving.
  bool Start(std::string* error);
  uint16_t LobbyPort() const;
  uint16_t AddressPort() const;
  uint16_t UpdatePort() const;
  // Stops accepting, sends logged-in clients a notice line and closes every
  // connection once its writes are out; the I/O loop then runs dry.
  void Stop(const std::string& notice);
  // Waits for password work still running.
  void Join();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
