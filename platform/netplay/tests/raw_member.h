// A member of a session spoken frame by frame over a plain socket, for tests
// that play a hostile, a silent or an eavesdropped peer: the same exchange as
// the service's, with every frame it sent and heard kept.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/netplay/session_auth.h"
#include "platform/netplay/sockets.h"
#include "platform/netplay/wire.h"

namespace netplaytest {

inline uint32_t LoopbackIp() { return htonl(INADDR_LOOPBACK); }

// The TCP port a host announces in its answer to discovery.
inline uint16_t HostTcpPort(uint16_t discoveryPort) {
  uint16_t bound = 0;
  int fd = plat::sock::OpenUdp(0, &bound);
  plat::GUID any;
  plat::wire::Writer request(plat::wire::kEnumRequest);
  request.U32(plat::wire::kMagic).Guid(any);
  uint16_t port = 0;
  for (int attempt = 0; attempt < 50 && port == 0; ++attempt) {
    plat::sock::SendDatagram(fd, request.Datagram(), LoopbackIp(), discoveryPort);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) != 1) continue;
    uint8_t buffer[1024];
    uint32_t ip;
    uint16_t from;
    long n = plat::sock::ReceiveDatagram(fd, buffer, sizeof buffer, &ip, &from);
    if (n < 1 || buffer[0] != plat::wire::kEnumReply) continue;
    plat::wire::Reader r(buffer + 1, static_cast<size_t>(n) - 1);
    r.U32();
    r.Session();
    port = r.U16();
  }
  plat::sock::Close(fd);
  return port;
}

struct RawMember {
  int fd = -1;
  plat::ByteQueue stream;
  std::vector<std::vector<uint8_t>> sent, heard;
  plat::auth::Handshake handshake;
  plat::auth::Key verifier{};
  plat::auth::Key sessionKey{};
  plat::auth::Salt salt{};
  plat::auth::Costs costs;
  std::vector<plat::wire::PlayerInfo> players;
  plat::DPID hostPlayer = 0;
  plat::DPID id = 0;
  plat::auth::PublicKey publicKey{};
  plat::auth::SecretKey secretKey{};

  RawMember() { plat::auth::MakeRejoinKeys(&publicKey, &secretKey); }
  ~RawMember() { Close(); }
  RawMember(const RawMember&) = delete;
  RawMember& operator=(const RawMember&) = delete;

  void Close() {
    plat::sock::Close(fd);
    fd = -1;
  }
  bool Connect(uint16_t port, uint32_t ip = LoopbackIp()) {
    Close();
    stream.Clear();
    fd = plat::sock::Connect(ip, port, Deadline(5000));
    return fd >= 0;
  }
  static plat::sock::Clock::time_point Deadline(int ms) {
    return plat::sock::Clock::now() + std::chrono::milliseconds(ms);
  }
  bool SendFrame(const std::vector<uint8_t>& frame) {
    sent.push_back(frame);
    return plat::sock::SendAll(fd, frame, Deadline(5000));
  }
  bool Send(const plat::wire::Writer& w) { return SendFrame(w.Frame()); }
  // The next frame (its kind first), or nothing when the host closed or `ms` passed.
  std::vector<uint8_t> Next(int ms = 5000) {
    std::vector<uint8_t> frame;
    if (!plat::sock::ReadFrame(fd, stream, &frame, Deadline(ms))) return {};
    heard.push_back(frame);
    return frame;
  }
  // The next frame that is not a keepalive.
  std::vector<uint8_t> NextMessage(int ms = 5000) {
    for (;;) {
      std::vector<uint8_t> f = Next(ms);
      if (f.empty() || f[0] != plat::wire::kKeepalive) return f;
    }
  }

  // Reads the challenge, sends a share and checks the host's proof; with
  // `given` the verifier is that one, else derived from the password.
  bool Exchange(const char* password, const plat::auth::Key* given = nullptr) {
    std::vector<uint8_t> challenge = Next();
    if (challenge.empty() || challenge[0] != plat::wire::kChallenge) return false;
    plat::wire::Reader r(challenge.data() + 1, challenge.size() - 1);
    bool required = r.U8() != 0;
    handshake.instance = r.Guid();
    handshake.hostNonce = r.Bytes<plat::auth::Nonce>();
    salt = r.Bytes<plat::auth::Salt>();
    costs.passes = r.U32();
    costs.memoryKiB = r.U32();
    if (!r.AtEnd()) return false;
    verifier = given ? plat::auth::Key(*given) : plat::auth::Key{};
    if (!given && required && !plat::auth::DeriveVerifier(password, salt, costs, &verifier)) return false;
    plat::auth::Random(handshake.memberNonce.data(), handshake.memberNonce.size());
    plat::auth::Scalar secret;
    plat::auth::MakeShare(verifier, handshake, &secret, &handshake.memberShare);
    if (!Send(plat::wire::Writer(plat::wire::kShare).Bytes(handshake.memberNonce).Bytes(handshake.memberShare))) {
      return false;
    }
    std::vector<uint8_t> proof = NextMessage();
    if (proof.empty() || proof[0] != plat::wire::kProof) return false;
    plat::wire::Reader p(proof.data() + 1, proof.size() - 1);
    handshake.hostShare = p.Bytes<plat::auth::Share>();
    auto tag = p.Bytes<plat::auth::Tag>();
    return p.AtEnd() && plat::auth::SessionKey(secret, handshake.hostShare, handshake, &sessionKey) &&
           plat::auth::ConfirmMatches(sessionKey, plat::auth::Side::kHost, tag);
  }

  // The host's answer to a hello or a rejoin: DP_OK with the welcome read, or the refusal.
  plat::HRESULT Answer() {
    std::vector<uint8_t> f = NextMessage();
    if (f.empty()) return plat::DPERR_NOCONNECTION;
    plat::wire::Reader r(f.data() + 1, f.size() - 1);
    if (f[0] == plat::wire::kRefused) return static_cast<plat::HRESULT>(r.U32());
    if (f[0] != plat::wire::kWelcome) return plat::DPERR_GENERIC;
    r.Session();
    hostPlayer = r.U32();
    uint32_t count = r.U32();
    players.clear();
    for (uint32_t i = 0; i < count && r.ok(); ++i) players.push_back(r.Player());
    return r.AtEnd() ? plat::DP_OK : plat::DPERR_GENERIC;
  }
  plat::HRESULT Hello(uint16_t memberPort = 0) {
    Send(plat::wire::Writer(plat::wire::kHello)
             .Bytes(plat::auth::Confirm(sessionKey, plat::auth::Side::kMember))
             .U16(memberPort));
    return Answer();
  }
  plat::HRESULT Rejoin(plat::DPID claimed, const plat::auth::SecretKey& key) {
    Send(plat::wire::Writer(plat::wire::kRejoin)
             .U32(claimed)
             .Bytes(plat::auth::Confirm(sessionKey, plat::auth::Side::kMember))
             .Bytes(plat::auth::SignRejoin(key, claimed, handshake))
             .U16(0));
    return Answer();
  }
  // Joins with the password and creates a player; its id, or 0.
  plat::DPID Join(uint16_t tcpPort, const char* password, const std::string& name = "raw") {
    if (!Connect(tcpPort) || !Exchange(password) || Hello() != plat::DP_OK) return 0;
    Send(plat::wire::Writer(plat::wire::kCreatePlayer).Text(name).Blob(nullptr, 0).Bytes(publicKey));
    for (std::vector<uint8_t> f; !(f = NextMessage()).empty();) {
      if (f[0] != plat::wire::kCreated) continue;
      plat::wire::Reader r(f.data() + 1, f.size() - 1);
      id = r.U32();
      return r.U32() == 0 ? id : 0;
    }
    return 0;
  }
};

}  // namespace netplaytest
