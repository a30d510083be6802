// Seeds of the session-wire fuzzer: each side's conversation as the service
// writes it, with valid points, players and relays, so that inputs reach
// past the length and kind checks.
#include "platform/netplay/session_auth.h"
#include "platform/netplay/wire.h"
#include "testsupport/fuzz_seeds.h"

namespace {

using namespace plat;

// Puts the two control bytes the harness reads in front of the encoded frames: Stream(1, 3, ...)
// gives side 1 with the stream fed three bytes at a time, and a piece of 0 feeds it whole.
std::string Stream(uint8_t side, uint8_t piece, const std::vector<wire::Writer>& frames) {
  std::string out{static_cast<char>(side), static_cast<char>(piece)};
  for (const wire::Writer& w : frames) {
    std::vector<uint8_t> f = w.Frame();
    out.append(f.begin(), f.end());
  }
  return out;
}

}  // namespace

// The instance number 7 and the verifier filled with 0x5A repeat what the harness sets up on its
// host, so a change to either has to be made in both places.
testsupport::FuzzSeeds FuzzerSeeds() {
  auth::Init();
  auth::Handshake h;
  h.instance.data1 = 7;
  auth::Key verifier{};
  verifier.fill(0x5A);
  auth::Scalar secret;
  // The share has to be a real point: SessionKey fails on an invalid encoding, and the host would
  // refuse the seed before it reached the frames that follow.
  auth::MakeShare(verifier, h, &secret, &h.memberShare);
  auth::PublicKey publicKey;
  auth::SecretKey secretKey;
  auth::MakeRejoinKeys(&publicKey, &secretKey);
  auth::Tag tag{};
  wire::SessionInfo session;
  session.instance = h.instance;
  session.name = "Room";
  // Player 9 ties the from_host seed together: it is announced, then sends a relay to player 2,
  // the harness's local member, and is removed at the end.
  wire::PlayerInfo player{9, "new", {1, 2, 3}, 0x0100007F, 4000, publicKey};

  // Seeds with a nonzero piece, such as 7, 3 or 5, make the receiver put frames together from
  // several reads.
  return {
      {"host_handshake",
       Stream(0, 0,
              {wire::Writer(wire::kShare).Bytes(h.memberNonce).Bytes(h.memberShare),
               wire::Writer(wire::kHello).Bytes(tag).U16(4000)})},
      {"host_rejoin_split",
       Stream(0, 7,
              {wire::Writer(wire::kShare).Bytes(h.memberNonce).Bytes(h.memberShare),
               wire::Writer(wire::kRejoin).U32(3).Bytes(tag).Bytes(auth::SignRejoin(secretKey, 3, h)).U16(4000)})},
      {"member_requests",
       Stream(1, 0,
              {wire::Writer(wire::kKeepalive), wire::Writer(wire::kSend).U32(0).Raw("to all", 6),
               wire::Writer(wire::kSend).U32(1).Raw("to host", 7), wire::Writer(wire::kSend).U32(3).Raw("to 3", 4),
               wire::Writer(wire::kCreatePlayer).Text("again").Blob(nullptr, 0).Bytes(publicKey),
               wire::Writer(wire::kDestroyPlayer)})},
      {"member_bad_kind", Stream(1, 3, {wire::Writer(wire::kSend).U32(0).Raw("x", 1), wire::Writer(99)})},
      {"from_host",
       Stream(2, 0,
              {wire::Writer(wire::kPlayerAdded).Player(player), wire::Writer(wire::kRelay).U32(9).U32(2).Raw("hi", 2),
               wire::Writer(wire::kRelay).U32(0).U32(2).Raw("sys", 3), wire::Writer(wire::kSessionDesc).Session(session),
               wire::Writer(wire::kCreated).U32(5).U32(0), wire::Writer(wire::kPlayerRemoved).U32(9)})},
      {"from_host_split", Stream(2, 5, {wire::Writer(wire::kRelay).U32(1).U32(0).Raw("all of you", 10)})},
      {"to_joiner",
       Stream(3, 0,
              {wire::Writer(wire::kChallenge)
                   .U8(0)
                   .Guid(h.instance)
                   .Bytes(h.hostNonce)
                   .Bytes(auth::Salt{})
                   .U32(1)
                   .U32(8),
               wire::Writer(wire::kProof).Bytes(h.memberShare).Bytes(tag)})},
      {"welcome", std::string{3, 0} + [&] {
         // The harness passes these bytes to ReadWelcome directly and not through TakeFrame, so
         // they are written in datagram form.
         std::vector<uint8_t> w =
             wire::Writer(wire::kWelcome).Session(session).U32(1).U32(1).Player(player).Datagram();
         return std::string(w.begin(), w.end());
       }()},
  };
}
