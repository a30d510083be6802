// A member's side of joining a host: the password exchange, in which the
// host proves itself first, and the welcome. Runs outside the object's lock,
// on a blocking exchange bounded by the connect time-out.
#include "platform/netplay/direct_play_impl.h"

namespace plat {

using sock::Clock;

JoinResult JoinHost(uint32_t ip, uint16_t port, const GUID& instance, const JoinCredentials& credentials) {
  auto deadline = Clock::now() + std::chrono::milliseconds(GetNetplaySettings().connectTimeoutMs);
  int fd = sock::Connect(ip, port, deadline);
  if (fd < 0) {
    JoinResult out;
    out.result = DPERR_NOCONNECTION;
    return out;
  }
  return JoinOver(fd, instance, credentials, deadline);
}

namespace {

// The host's next frame of the exchange. A host keeps a quiet connection
// alive, also while this machine derives its key, so keepalives may come
// between any two frames.
bool ReadExchangeFrame(int fd, ByteQueue& stream, std::vector<uint8_t>* frame, sock::Clock::time_point deadline) {
  while (sock::ReadFrame(fd, stream, frame, deadline)) {
    if ((*frame)[0] != wire::kKeepalive) return true;
  }
  return false;
}

}  // namespace

bool ReadWelcome(const std::vector<uint8_t>& frame, const GUID& instance, JoinResult* out) {
  if (frame.empty() || frame[0] != wire::kWelcome) return false;
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  out->session = r.Session();
  out->hostPlayer = r.U32();
  uint32_t count = r.U32();
  out->players.clear();
  for (uint32_t i = 0; r.ok() && i < count && i < 256; ++i) out->players.push_back(r.Player());
  return r.AtEnd() && out->session.instance == instance;
}

JoinResult JoinOver(int fd, const GUID& instance, const JoinCredentials& credentials,
                    sock::Clock::time_point deadline) {
  JoinResult out;
  auto fail = [&](HRESULT result) {
    sock::Close(fd);
    auth::Wipe(out.verifier.data(), out.verifier.size());
    out.fd = -1;
    out.result = result;
    return std::move(out);
  };
  std::vector<uint8_t> frame;
  if (!ReadExchangeFrame(fd, out.stream, &frame, deadline) || frame[0] != wire::kChallenge) {
    return fail(DPERR_NOCONNECTION);
  }
  wire::Reader challenge(frame.data() + 1, frame.size() - 1);
  bool passwordRequired = challenge.U8() != 0;
  auth::Handshake h;
  h.instance = challenge.Guid();
  h.hostNonce = challenge.Bytes<auth::Nonce>();
  out.salt = challenge.Bytes<auth::Salt>();
  out.costs.passes = challenge.U32();
  out.costs.memoryKiB = challenge.U32();
  if (!challenge.AtEnd() || !(h.instance == instance)) return fail(DPERR_NOSESSIONS);

  if (credentials.verifier) {
    out.verifier = *credentials.verifier;
  } else if (passwordRequired) {
    // The host's costs bound what it can make this machine spend.
    if (!auth::DeriveVerifier(credentials.password, out.salt, out.costs, &out.verifier)) return fail(DPERR_GENERIC);
  }
  auth::Random(h.memberNonce.data(), h.memberNonce.size());
  auth::Scalar secret;
  if (!auth::MakeShare(out.verifier, h, &secret, &h.memberShare)) return fail(DPERR_GENERIC);
  std::vector<uint8_t> share = wire::Writer(wire::kShare).Bytes(h.memberNonce).Bytes(h.memberShare).Frame();
  bool proved = sock::SendAll(fd, share, deadline) && ReadExchangeFrame(fd, out.stream, &frame, deadline);
  if (proved && frame[0] == wire::kRefused) {
    auth::Wipe(secret.data(), secret.size());
    return fail(DPERR_GENERIC);
  }
  wire::Reader proof(frame.data() + 1, frame.size() - 1);
  h.hostShare = proof.Bytes<auth::Share>();
  auto hostTag = proof.Bytes<auth::Tag>();
  auth::Key key{};
  proved = proved && frame[0] == wire::kProof && proof.AtEnd() && auth::SessionKey(secret, h.hostShare, h, &key);
  auth::Wipe(secret.data(), secret.size());
  if (!proved) return fail(DPERR_NOCONNECTION);
  // The host proves it holds the verifier before this machine proves anything.
  if (!auth::ConfirmMatches(key, auth::Side::kHost, hostTag)) {
    auth::Wipe(key.data(), key.size());
    return fail(DPERR_INVALIDPASSWORD);
  }

  auth::Tag mine = auth::Confirm(key, auth::Side::kMember);
  auth::Wipe(key.data(), key.size());
  wire::Writer answer(credentials.rejoinId ? wire::kRejoin : wire::kHello);
  if (credentials.rejoinId) {
    answer.U32(credentials.rejoinId).Bytes(mine);
    answer.Bytes(auth::SignRejoin(*credentials.rejoinSecret, credentials.rejoinId, h));
  } else {
    answer.Bytes(mine);
  }
  answer.U16(credentials.memberPort);
  if (!sock::SendAll(fd, answer.Frame(), deadline) || !ReadExchangeFrame(fd, out.stream, &frame, deadline)) {
    return fail(DPERR_NOCONNECTION);
  }
  wire::Reader r(frame.data() + 1, frame.size() - 1);
  if (frame[0] == wire::kRefused) {
    HRESULT result = static_cast<HRESULT>(r.U32());
    return fail(r.AtEnd() && result != DP_OK ? result : DPERR_GENERIC);
  }
  if (!ReadWelcome(frame, instance, &out)) return fail(DPERR_GENERIC);
  out.fd = fd;
  return out;
}

}  // namespace plat
