#include "servers/lobbyd/lobby_server.h"

#include <asio.hpp>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "multiplayer/net/lobby_update.h"
#include "servers/lobbyd/lobby_hash_processes.h"
#include "servers/lobbyd/lobby_hub.h"

namespace {

using asio::ip::tcp;
using asio::ip::udp;

std::string Text(const tcp::endpoint& e) { return e.address().to_string() + ":" + std::to_string(e.port()); }

LobbyAddressRecord Record(const asio::ip::address& address, uint16_t port) {
  return LobbyAddressMake(address.is_v4() ? address.to_v4().to_uint() : 0, port);
}

}  // namespace

struct LobbyServer::Impl {
  // One lobby connection: its bytes feed the hub in order as the server reads
  // them (see ReadReady). What the hub sends during a turn of the I/O loop,
  // the replies to the connection's own requests and what others' doings
  // push to it (chat lines, list changes, results of its password work)
  // alike, gathers in one buffer and leaves, in order, in one write at the
  // end of the turn, once the loop has run every handler that was ready (a
  // read that leaves many connections with bytes hands them over at once:
  // see FlushIfMany). A close waits for it.
  struct Connection : LobbyLink, std::enable_shared_from_this<Connection> {
    // The peer's address comes from the accept itself, and its texts are made
    // once here, not at each use.
    Connection(Impl& server, tcp::socket socket, const tcp::endpoint& remote, std::string address)
        : server(server), socket(std::move(socket)), remote(remote), address(std::move(address)), peer(Text(remote)),
          loginDeadline(server.io) {}
    void Begin() {
      // Writes are tried at once and wait only when the socket is full.
      asio::error_code ec;
      socket.non_blocking(true, ec);
      id = server.hub.Open(this);
      server.connections.emplace(id, shared_from_this());
      AwaitLogin(server.config.silentSeconds);
      server.Watch(*this);
    }
    // A connection that has not logged in within its time holds a descriptor
    // for nothing, and is closed even while its login waits for a password
    // check: a check held back by the throttles' delays or queued behind
    // others of the account would otherwise keep it open past the time. Until
    // its first bytes the time is the short one: the game speaks as soon as
    // it is connected, and the long one is for a person filling in the
    // new-account form.
    void AwaitLogin(uint32_t seconds) {
      loginDeadline.expires_after(std::chrono::seconds(seconds));
      loginDeadline.async_wait([self = shared_from_this(), seconds](const asio::error_code& ec) {
        if (ec || self->ended || self->server.hub.LoggedIn(self->id)) return;
        const bool spoken = self->spoken;
        self->server.hub.LogRepeated(self->address, spoken ? "connections not logged in in time closed" : "silent connections closed",
                                     self->peer + (spoken ? ": not logged in within " : ": nothing sent within ") +
                                         std::to_string(seconds) + " s; closed");
        self->End();
      });
    }
    void Received(std::span<const uint8_t> bytes) {
      if (!spoken) {
        spoken = true;
        AwaitLogin(server.config.loginSeconds);
      }
      server.hub.Receive(id, bytes);
    }
    void Send(std::string_view bytes) override {
      if (closing || ended) return;
      // Handed to a writing thread, the connection's bytes are taken when
      // its turn in the batch comes: what comes meanwhile goes with them.
      std::unique_lock<std::mutex> lock(out, std::defer_lock);
      if (writing) lock.lock();
      // A peer that stops reading would keep its output growing here: past
      // the bound it is dropped, without a last word it would not read. The
      // hub may be amid a broadcast, so the end comes after this turn.
      if (pending.size() + bytes.size() > server.config.outputLimit) {
        server.log(peer + ": more than " + std::to_string(server.config.outputLimit) +
                   " bytes waiting to be sent; dropped");
        closing = true;
        pending.clear();
        asio::post(server.io, [self = shared_from_this()] { self->End(); });
        return;
      }
      pending.append(bytes);
      if (queued || waiting || writing) return;
      queued = true;
      server.Queue(shared_from_this());
    }
    // From the server's flush, or once a full socket has room: writes what
    // the socket takes; the rest waits for room. Empty and closing, it shuts.
    void Flush() {
      queued = false;
      if (ended || writing) return;
      if (!pending.empty()) {
        asio::error_code ec;
        size_t n = socket.write_some(asio::buffer(pending), ec);
        if (ec && ec != asio::error::would_block && ec != asio::error::try_again) return End();
        pending.erase(0, n);
        if (!pending.empty()) return AwaitRoom();
      }
      if (closing) Shut();
    }
    void AwaitRoom() {
      waiting = true;
      socket.async_wait(tcp::socket::wait_write, [self = shared_from_this()](const asio::error_code& ec) {
        self->waiting = false;
        if (ec) return self->End();
        self->Flush();
      });
    }
    void Close() override {
      if (closing) return;
      closing = true;
      if (!queued && !waiting && !writing) Flush();   // nothing left to write: shuts now
    }
    void Shut() {
      asio::error_code ec;
      socket.shutdown(tcp::socket::shutdown_both, ec);
      socket.close(ec);
      End();
    }
    void End() {
      if (ended) return;
      ended = true;
      loginDeadline.cancel();
      server.Unwatch(*this);
      asio::error_code ec;
      // A writing thread may still hold the descriptor: it is closed once
      // the bytes are back, and meanwhile only the waits on it end.
      if (writing) socket.cancel(ec);
      else socket.close(ec);
      server.hub.Closed(id);
      server.Forget(server.perAddress, address);
      if (stranger) --server.lobbyStrangers;
      // Last, and by a copy of the id: the entry may hold the last reference.
      const uint64_t key = id;
      server.connections.erase(key);
    }
    LobbyAddressRecord Observed() const override { return Record(remote.address(), remote.port()); }
    std::string Peer() const override { return peer; }
    std::string Address() const override { return address; }

    Impl& server;
    tcp::socket socket;
    tcp::endpoint remote;
    std::string address, peer;
    uint64_t id = 0;
    // Sent by the hub, not yet taken by the socket; while `writing`, only
    // under `out`, since the writing thread takes them at its turn.
    std::string pending;
    std::mutex out;
    // The bytes a writing thread took, whole while `writing`; the two buffers
    // change places at each take and keep their room, so that a busy
    // connection's writes allocate nothing.
    std::string handed;
    bool queued = false;    // in the flush at the end of this turn
    bool waiting = false;   // for room in a full socket
    bool writing = false;   // bytes of it are with a writing thread
    bool closing = false, ended = false;
    bool spoken = false;     // bytes have come
    bool watched = false;    // in the server's readiness set
    bool stranger = false;   // its address had not logged in before: it holds no reserved place
    asio::steady_timer loginDeadline;
  };

  // One update download: request, begin, chunks paced by acknowledgements,
  // the end packet; then it waits for the game to close.
  struct Download : std::enable_shared_from_this<Download> {
    Download(Impl& server, tcp::socket socket, std::string address)
        : server(server), socket(std::move(socket)), address(std::move(address)), deadline(server.io) {}
    // Each stage (the request, every acknowledgement) has its time; a peer
    // that lets it pass is closed.
    void Await() {
      deadline.expires_after(std::chrono::seconds(server.config.updateStageSeconds));
      deadline.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec && !self->ended) self->Fail("nothing heard in time");
      });
    }
    void Begin() {
      auto self = shared_from_this();
      Await();
      asio::async_read(socket, asio::buffer(request), [self](const asio::error_code& ec, size_t) {
        if (ec) return self->End();
        if (!LobbyIsUpdateRequest(self->request)) return self->Fail("not an update request");
        self->Send(LobbyUpdateBeginPacket(static_cast<uint32_t>(self->server.updateFile.size())));
        self->ReadAck();
      });
    }
    void ReadAck() {
      auto self = shared_from_this();
      Await();   // once the file is out the game closes when it likes, within the same time
      asio::async_read(socket, asio::buffer(ack), [self](const asio::error_code& ec, size_t) {
        if (ec) return self->End();
        std::optional<uint32_t> count = LobbyReadUpdateAck(self->ack);
        if (!count || *count != self->sent) return self->Fail("wrong acknowledgement");
        const std::string& file = self->server.updateFile;
        if (self->finished) return self->ReadAck();   // the game closes when it likes
        if (self->sent == file.size()) {
          self->finished = true;
          self->Send(LobbyUpdateEndPacket());
        } else {
          size_t n = std::min<size_t>(file.size() - self->sent, kLobbyUpdateChunkMax);
          self->Send(LobbyUpdateChunkPacket(std::string_view(file).substr(self->sent, n)));
          self->sent += static_cast<uint32_t>(n);
        }
        self->ReadAck();
      });
    }
    void Send(std::string bytes) {
      auto self = shared_from_this();
      auto data = std::make_shared<std::string>(std::move(bytes));
      asio::async_write(socket, asio::buffer(*data), [self, data](const asio::error_code&, size_t) {});
    }
    void Fail(const char* reason) {
      server.hub.LogRepeated(address, std::string("update connections closed: ") + reason,
                             "update " + Text(remote()) + ": " + reason + "; closing");
      End();
    }
    tcp::endpoint remote() const {
      asio::error_code ec;
      return socket.remote_endpoint(ec);
    }
    void End() {
      if (ended) return;
      ended = true;
      deadline.cancel();
      asio::error_code ec;
      socket.close(ec);
      server.Forget(server.updatesPerAddress, address);
      if (stranger) --server.updateStrangers;
      server.downloads.erase(shared_from_this());
    }

    Impl& server;
    tcp::socket socket;
    std::string address;
    asio::steady_timer deadline;
    bool ended = false;
    std::array<uint8_t, kLobbyUpdateRequestBytes> request{};
    std::array<uint8_t, 12> ack{};
    uint32_t sent = 0;
    bool finished = false;
    bool stranger = false;   // as a lobby connection's
  };

  Impl(asio::io_context& io, const LobbyConfig& config, LobbyStore& store, const LobbyCatalogue& catalogue,
       std::function<void(const std::string&)> log, LobbyMesh* mesh)
      : io(io), config(config), log(std::move(log)), work(io, config.hashThreads, config.hashWorkerProgram, this->log),
        hub(config, store, work, catalogue, this->log, mesh), lobby(io), update(io), address(io), meshSocket(io),
        meshTimer(io), logTimer(io), mesh(mesh) {}

  // Runs `work` on `timer` every `period` until the server stops. A wait that
  // ended just before the stop is not armed again, or the loop would never
  // run dry.
  template <typename Work>
  void Every(asio::steady_timer& timer, std::chrono::milliseconds period, Work work) {
    timer.expires_after(period);
    timer.async_wait([this, &timer, period, work](const asio::error_code& ec) {
      if (ec || stopped) return;
      work();
      Every(timer, period, work);
    });
  }

  // The counts of repeated log lines, written as their intervals end.
  void FlushLogEachSecond() {
    Every(logTimer, std::chrono::seconds(1), [this] { hub.FlushLog(); });
  }

  // The others' events as they arrive, and a look for dead processes every
  // quarter second. The descriptor is a copy, so closing it leaves libpq's.
  void HearMesh() {
    if (!mesh || mesh->Socket() < 0) return;
    meshSocket.assign(dup(mesh->Socket()));
    WaitMesh();
    TickMesh();
  }
  void WaitMesh() {
    meshSocket.async_wait(asio::posix::descriptor_base::wait_read, [this](const asio::error_code& ec) {
      if (ec || stopped) return;
      hub.MeshEvents();
      WaitMesh();
    });
  }
  void TickMesh() {
    Every(meshTimer, std::chrono::milliseconds(250), [this] { hub.MeshEvents(); });
  }

  // Every lobby connection is watched by a readiness set of the server's
  // own, which keeps readiness as the kernel does (level-triggered) and which
  // the loop waits on as one descriptor: a turn reads each ready connection
  // once, into one buffer (the hub keeps what it does not use at once). A
  // read is one system call. Asio (1.22) follows each read of a socket with
  // one more that finds it empty, or re-arms the descriptor for a wait, which
  // made a request two calls on the loop's thread, and that thread's work
  // was most of a busy lobby's round. A closing connection reads no more.
  void Watch(Connection& c) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = c.id;
    if (epoll_ctl(readiness.native_handle(), EPOLL_CTL_ADD, c.socket.native_handle(), &e) != 0) {
      log(c.peer + ": cannot be watched for reads (" + std::strerror(errno) + "); closed");
      return c.End();
    }
    c.watched = true;
  }
  void Unwatch(Connection& c) {
    if (!c.watched) return;
    c.watched = false;
    epoll_ctl(readiness.native_handle(), EPOLL_CTL_DEL, c.socket.native_handle(), nullptr);
  }
  void AwaitReads() {
    readiness.async_wait(asio::posix::descriptor_base::wait_read, [this](const asio::error_code& ec) {
      if (ec || stopped) return;
      ReadReady();
      AwaitReads();
    });
  }
  void ReadReady() {
    const int n = epoll_wait(readiness.native_handle(), ready.data(), static_cast<int>(ready.size()), 0);
    for (int i = 0; i < n; ++i) {
      // A connection that ended earlier in this turn is gone or no longer
      // watched. (The event is packed: its id is copied out, not bound.)
      const uint64_t id = ready[i].data.u64;
      auto it = connections.find(id);
      if (it == connections.end() || !it->second->watched) continue;
      // The hub may end it while it reads what came.
      const std::shared_ptr<Connection> connection = it->second;
      Connection& c = *connection;
      if (c.closing) {
        Unwatch(c);
        continue;
      }
      const ssize_t got = ::recv(c.socket.native_handle(), readBytes.data(), readBytes.size(), MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (got <= 0) {
        c.End();
        continue;
      }
      c.Received({readBytes.data(), static_cast<size_t>(got)});
      FlushIfMany();
    }
  }

  // Connections with bytes to write, each written once at the end of the
  // turn: the flush is posted with the first of them, and Asio runs a
  // handler posted from a handler after those the loop had already found
  // ready. Those queued during a flush go in the next turn's. A flush made
  // earlier in the turn leaves the posted one little or nothing to write.
  void Queue(std::shared_ptr<Connection> c) {
    toFlush.push_back(std::move(c));
    if (toFlush.size() == 1) asio::post(io, [this] { FlushAll(); });
  }
  void FlushAll() {
    flushing.swap(toFlush);
    Write(flushing);
    flushing.clear();
  }
  // After a read: once as many connections wait as a hand-over takes (a line
  // relayed to a crowded lobby), they are handed over at once rather than at
  // the end of the turn, after every other read the loop found ready; the
  // writing threads send them while this one goes on reading. Fewer stay for
  // the end of the turn, so that a connection's replies still leave in one
  // write.
  void FlushIfMany() {
    if (toFlush.size() >= kHandOver) FlushAll();
  }
  // Writes what each of `due` holds.
  void Write(const std::vector<std::shared_ptr<Connection>>& due) {
    if (due.size() >= kHandOver) return HandOver(due);
    for (const auto& c : due) c->Flush();
  }
  // A flush to many connections (a line to a crowded lobby, replies to a
  // burst of requests) is written by the writing threads while this one goes
  // on reading. Each connection is in one batch at a time: what the hub sends
  // it before its turn in the batch comes goes in the same write (a reply
  // read meanwhile leaves with the line pushed before it), what comes later
  // waits for the batch's answer, so that the bytes leave in order. A batch
  // is written in parts, each taken by whichever writing thread is free and
  // handed back on its own: a long batch leaves on several cores at once,
  // and a connection early in it is free for its next flush long before the
  // batch ends. Each part costs a hand-over and a hand-back between threads:
  // parts of 64 leave a line to 200 members about a tenth sooner than parts
  // of 32 did, and smaller ones later still.
  static constexpr size_t kHandOver = 16;
  static constexpr size_t kPart = 64;
  struct Outgoing {
    std::shared_ptr<Connection> connection;
    int descriptor = -1;
    ssize_t sent = 0;
    int error = 0;
  };
  void HandOver(const std::vector<std::shared_ptr<Connection>>& due) {
    auto batch = std::make_shared<std::vector<Outgoing>>();
    for (const auto& c : due) {
      c->queued = false;
      if (c->ended || c->writing || c->waiting) continue;
      if (c->pending.empty()) {
        if (c->closing) c->Shut();
        continue;
      }
      c->writing = true;
      batch->push_back({c, c->socket.native_handle()});
    }
    if (!batch->empty()) WriteFrom(std::move(batch), 0);
  }
  // On a writing thread: the part of the batch from `begin`. The rest goes
  // first, behind the batches handed over meanwhile, so that another thread
  // may take it and the replies of a later flush need not wait for the whole
  // of a long one.
  void WriteFrom(std::shared_ptr<std::vector<Outgoing>> batch, size_t begin) {
    // The guard keeps this loop running until the part is back.
    asio::post(writerIo, [this, batch = std::move(batch), begin, busy = asio::make_work_guard(io)]() mutable {
      const size_t end = std::min(batch->size(), begin + kPart);
      if (end < batch->size()) WriteFrom(batch, end);
      for (size_t i = begin; i < end; ++i) {
        Outgoing& o = (*batch)[i];
        Connection& c = *o.connection;
        {
          std::lock_guard<std::mutex> lock(c.out);
          c.handed.swap(c.pending);
        }
        o.sent = ::send(o.descriptor, c.handed.data(), c.handed.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        o.error = o.sent < 0 ? errno : 0;
      }
      // The batch goes back with each part, so that its last holder, and the
      // last holder of each connection, is this loop's thread, which owns
      // their sockets.
      asio::post(io, [this, batch = std::move(batch), begin, end] { Written(*batch, begin, end); });
    });
  }
  // A part of a batch back: what a full socket did not take waits for room,
  // what came meanwhile goes in the next flush.
  void Written(std::vector<Outgoing>& batch, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      Outgoing& o = batch[i];
      const std::shared_ptr<Connection> connection = std::move(o.connection);
      Connection& c = *connection;
      c.writing = false;
      asio::error_code ec;
      if (c.ended) {
        c.socket.close(ec);
        continue;
      }
      if (o.sent < 0 && o.error != EAGAIN && o.error != EWOULDBLOCK) {
        c.End();
        continue;
      }
      const size_t n = o.sent < 0 ? 0 : static_cast<size_t>(o.sent);
      const bool full = n < c.handed.size();
      if (full) c.pending.insert(0, c.handed, n);
      c.handed.clear();
      if (full) {
        c.AwaitRoom();
      } else if (!c.pending.empty()) {
        c.queued = true;
        Queue(connection);
      } else if (c.closing) {
        c.Shut();
      }
    }
  }
  void Forget(std::map<std::string, uint32_t>& counts, const std::string& address) {
    auto it = counts.find(address);
    if (it != counts.end() && --it->second == 0) counts.erase(it);
  }
  // Takes a place for `address` within its share and the total; false (and
  // logged) when there is none. A quarter of the total is kept for addresses
  // that have logged in before (`strangers` counts the places of the
  // others, `*stranger` says which the new one is): connections from many
  // new addresses cannot keep out the players who were here before.
  bool Admit(std::map<std::string, uint32_t>& counts, const std::string& address, uint32_t share, size_t open,
             size_t total, size_t& strangers, bool* stranger, const std::string& what) {
    *stranger = !hub.KnownAddress(address);
    if (open >= total) {
      hub.LogRepeated(address, what + " refused at their limit",
                      address + ": " + what + " at their limit of " + std::to_string(total) + "; refused");
      return false;
    }
    if (*stranger && strangers >= total - total / 4) {
      hub.LogRepeated(address, what + " refused at the limit for new addresses",
                      address + ": " + what + " from addresses not logged in before at their limit of " +
                          std::to_string(total - total / 4) + "; refused");
      return false;
    }
    uint32_t& count = counts[address];
    if (count >= share) {
      if (count == 0) counts.erase(address);
      hub.LogRepeated(address, "too many " + what + " from one address refused",
                      address + ": too many " + what + " from this address; refused");
      return false;
    }
    ++count;
    if (*stranger) ++strangers;
    return true;
  }
  // The totals each port may hold: the update port's share of the process's
  // descriptors and a reserve (the store, logs, password workers and the
  // sockets refused at once) are kept from the lobby's.
  void SetTotals() {
    rlimit limit{};
    size_t descriptors = SIZE_MAX;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) descriptors = limit.rlim_cur;
    constexpr size_t kReserve = 64;
    const size_t room = descriptors > kReserve ? descriptors - kReserve : 0;
    updatesTotal = std::min<size_t>(config.updatesTotal, room / 8);
    lobbyTotal = std::min<size_t>(config.connectionsTotal, room - updatesTotal);
  }

  void AcceptLobby() {
    // The accept fills in the peer's address, which saves asking for it again.
    lobby.async_accept(incoming, incomingFrom, [this](const asio::error_code& ec) {
      if (ec) return AcceptFailed(ec, [this] { AcceptLobby(); });
      asio::error_code e2;
      tcp::socket socket = std::move(incoming);
      std::string from = incomingFrom.address().to_string();
      bool stranger = false;
      if (!Admit(perAddress, from, config.connectionsPerAddress, connections.size(), lobbyTotal, lobbyStrangers, &stranger,
                 "connections")) {
        socket.close(e2);
      } else {
        auto c = std::make_shared<Connection>(*this, std::move(socket), incomingFrom, std::move(from));
        c->stranger = stranger;
        c->Begin();
      }
      AcceptLobby();
    });
  }

  // A failed accept (no descriptor left, say) leaves the connection waiting
  // in the kernel: the server takes it once the pause is over instead of
  // never listening again. Only the stop ends accepting.
  template <typename Again>
  void AcceptFailed(const asio::error_code& ec, Again again) {
    if (ec == asio::error::operation_aborted || stopped) return;
    hub.LogRepeated("accept", "failed accepts", "accept: " + ec.message() + "; trying again");
    auto pause = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
    acceptPauses.insert(pause);
    pause->async_wait([this, pause, again](const asio::error_code& e) {
      acceptPauses.erase(pause);
      if (!e && !stopped) again();
    });
  }

  void AcceptUpdate() {
    update.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
      if (ec) return AcceptFailed(ec, [this] { AcceptUpdate(); });
      asio::error_code e2;
      const tcp::endpoint remote = socket.remote_endpoint(e2);
      std::string from = e2 ? std::string("?") : remote.address().to_string();
      bool stranger = false;
      if (e2 || !Admit(updatesPerAddress, from, config.updatesPerAddress, downloads.size(), updatesTotal, updateStrangers,
                       &stranger, "update connections")) {
        socket.close(e2);
      } else {
        auto d = std::make_shared<Download>(*this, std::move(socket), std::move(from));
        d->stranger = stranger;
        downloads.insert(d);
        d->Begin();
      }
      AcceptUpdate();
    });
  }

  void ReceiveAddress() {
    address.async_receive_from(asio::buffer(datagram), from, [this](const asio::error_code& ec, size_t n) {
      if (ec == asio::error::operation_aborted) return;
      if (!ec) {
        // Only a well-formed query is answered, to where it came from.
        if (LobbyReadAddressDatagram({datagram.data(), n}, true)) {
          auto answer = std::make_shared<std::string>(LobbyAddressDatagram(Record(from.address(), from.port())));
          address.async_send_to(asio::buffer(*answer), from, [answer](const asio::error_code&, size_t) {});
        }
      }
      ReceiveAddress();
    });
  }

  asio::io_context& io;
  const LobbyConfig& config;
  std::function<void(const std::string&)> log;
  LobbyHashProcesses work;
  LobbyHub hub;
  // The lobby connection being accepted and its peer (before the acceptor,
  // which ends after it).
  tcp::socket incoming{io};
  tcp::endpoint incomingFrom;
  tcp::acceptor lobby, update;
  udp::socket address;
  udp::endpoint from;
  std::array<uint8_t, 64> datagram{};
  std::string updateFile;
  std::map<std::string, uint32_t> perAddress, updatesPerAddress;
  size_t lobbyTotal = 0, updatesTotal = 0;
  size_t lobbyStrangers = 0, updateStrangers = 0;   // places held by addresses not logged in before
  // The lobby connections by their hub ids.
  std::unordered_map<uint64_t, std::shared_ptr<Connection>> connections;
  // The readiness set of the lobby connections, and what a turn found ready
  // and read.
  asio::posix::stream_descriptor readiness{io};
  std::array<epoll_event, 512> ready;
  std::array<uint8_t, 16384> readBytes;   // left unset: each read fills what it hands on
  std::vector<std::shared_ptr<Connection>> toFlush, flushing;
  std::set<std::shared_ptr<Download>> downloads;
  asio::posix::stream_descriptor meshSocket;
  asio::steady_timer meshTimer;
  asio::steady_timer logTimer;
  // The threads that write large flushes, idle between them.
  asio::io_context writerIo;
  asio::executor_work_guard<asio::io_context::executor_type> writerIdle = asio::make_work_guard(writerIo);
  std::vector<std::thread> writers;
  std::set<std::shared_ptr<asio::steady_timer>> acceptPauses;
  LobbyMesh* mesh;
  bool stopped = false;

  ~Impl() {
    writerIdle.reset();
    for (std::thread& w : writers) w.join();
  }
};

LobbyServer::LobbyServer(asio::io_context& io, const LobbyConfig& config, LobbyStore& store,
                         const LobbyCatalogue& catalogue, std::function<void(const std::string&)> log,
                         LobbyMesh* mesh)
    : impl_(std::make_unique<Impl>(io, config, store, catalogue, std::move(log), mesh)) {}

LobbyServer::~LobbyServer() = default;

bool LobbyServer::Start(std::string* error) {
  Impl& m = *impl_;
  if (!m.config.updateFile.empty()) {
    std::ifstream in(m.config.updateFile, std::ios::binary);
    if (!in) {
      *error = m.config.updateFile + ": cannot be read";
      return false;
    }
    m.updateFile.assign(std::istreambuf_iterator<char>(in), {});
  }
  asio::error_code ec;
  auto address = asio::ip::make_address(m.config.bind, ec);
  if (ec) {
    *error = "bind address \"" + m.config.bind + "\": " + ec.message();
    return false;
  }
  auto open = [&](tcp::acceptor& a, uint16_t port, const char* role) {
    tcp::endpoint e(address, port);
    a.open(e.protocol(), ec);
    if (!ec) a.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) a.bind(e, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) *error = std::string(role) + " port " + std::to_string(port) + ": " + ec.message();
    return !ec;
  };
  if (!open(m.lobby, m.config.lobbyPort, "lobby") || !open(m.update, m.config.updatePort, "update")) return false;
  // Lobby replies leave at once. A connection the kernel accepts takes the
  // option from its listening socket, which spares a call for each of them.
  asio::error_code noDelay;
  m.lobby.set_option(tcp::no_delay(true), noDelay);
  m.address.open(udp::v4(), ec);
  if (!ec) m.address.bind(udp::endpoint(address, m.config.addressPort), ec);
  if (ec) {
    *error = "address port " + std::to_string(m.config.addressPort) + ": " + ec.message();
    return false;
  }
  const int readiness = epoll_create1(EPOLL_CLOEXEC);
  if (readiness < 0) {
    *error = std::string("lobby connections cannot be watched: ") + std::strerror(errno);
    return false;
  }
  m.readiness.assign(readiness);
  m.SetTotals();
  // Two where the machine has cores to spare: a line to a crowded lobby is
  // as many writes as members.
  const int writers = std::thread::hardware_concurrency() >= 4 ? 2 : 1;
  for (int i = 0; i < writers; ++i)
    m.writers.emplace_back([&m] {
      pthread_setname_np(pthread_self(), "lobbyd-write");   // as profiles and top show it
      m.writerIo.run();
    });
  m.AwaitReads();
  m.AcceptLobby();
  m.AcceptUpdate();
  m.ReceiveAddress();
  m.HearMesh();
  m.FlushLogEachSecond();
  return true;
}

uint16_t LobbyServer::LobbyPort() const { return impl_->lobby.local_endpoint().port(); }
uint16_t LobbyServer::AddressPort() const { return impl_->address.local_endpoint().port(); }
uint16_t LobbyServer::UpdatePort() const { return impl_->update.local_endpoint().port(); }

void LobbyServer::Stop(const std::string& notice) {
  Impl& m = *impl_;
  asio::error_code ec;
  m.lobby.close(ec);
  m.update.close(ec);
  m.address.close(ec);
  m.stopped = true;
  m.meshSocket.close(ec);
  m.readiness.cancel(ec);
  m.meshTimer.cancel();
  m.logTimer.cancel();
  m.hub.FlushLog(true);
  for (auto& pause : m.acceptPauses) pause->cancel();
  m.work.Stop();
  m.hub.Shutdown(notice);
  for (auto d : std::set<std::shared_ptr<Impl::Download>>(m.downloads)) d->End();
}

void LobbyServer::Join() { impl_->work.Join(); }
