// Internal to platform/netplay: the session password and the players' rejoin
// keys, proven without sending either.
//
// The host keeps only a verifier derived from the password with argon2id and
// a random salt of the session; a joiner derives the same verifier from the
// password it was given and the salt and costs of the host's challenge. The
// two then run a password-authenticated key exchange over ristretto255: each
// side sends a point made from a fresh secret on a generator that only the
// verifier and both sides' fresh nonces give, so the points say nothing
// about the password to anyone watching, and a side without the verifier
// ends with a different key. The host proves its key first; the joiner checks
// it before it proves its own, so a machine posing as the host learns whether
// one guessed password was right, and nothing it could test guesses against
// afterwards.
//
// Each member makes a signing key pair for its player; the host ties the
// public half to the player's id and lists it. A member that comes back to a
// new host signs that connection's exchange with the secret half, which never
// leaves the member.
#pragma once

#include <array>
#include <cstdint>

#include "platform/netplay/direct_play.h"

namespace plat::auth {

using Key = std::array<uint8_t, 32>;
using Salt = std::array<uint8_t, 16>;
using Nonce = std::array<uint8_t, 32>;
using Share = std::array<uint8_t, 32>;
using Scalar = std::array<uint8_t, 32>;
using Tag = std::array<uint8_t, 32>;
using PublicKey = std::array<uint8_t, 32>;
using SecretKey = std::array<uint8_t, 64>;
using Signature = std::array<uint8_t, 64>;

// argon2id's work: passes over memory, and memory in KiB.
struct Costs {
  uint32_t passes = 0;
  uint32_t memoryKiB = 0;
};
// What a joiner accepts from a host's challenge: at least the library's
// minimum, at most its moderate costs, so that no host can make a joiner
// spend unbounded time or memory.
bool CostsAcceptable(const Costs& costs);

bool Init();
void Random(void* out, size_t n);

// The verifier of a password (null counts as empty); false when the costs are
// not acceptable or the memory cannot be had.
bool DeriveVerifier(const char* password, const Salt& salt, const Costs& costs, Key* out);

// What both sides of one exchange agree on, in the order it is hashed.
struct Handshake {
  GUID instance;
  Nonce hostNonce{};
  Nonce memberNonce{};
  Share hostShare{};
  Share memberShare{};
};

enum class Side : uint8_t { kHost = 1, kMember = 2 };

// A fresh secret and its point on the generator of the verifier and nonces.
bool MakeShare(const Key& verifier, const Handshake& h, Scalar* secret, Share* share);
// The key of the exchange; false when the other's point is not a valid one.
bool SessionKey(const Scalar& secret, const Share& theirs, const Handshake& h, Key* out);
// One side's proof that it reached the key; compared in constant time.
Tag Confirm(const Key& sessionKey, Side side);
bool ConfirmMatches(const Key& sessionKey, Side side, const Tag& tag);

void MakeRejoinKeys(PublicKey* publicKey, SecretKey* secretKey);
// A member's claim of its player at a new host, bound to this connection's exchange.
Signature SignRejoin(const SecretKey& secretKey, DPID id, const Handshake& h);
bool VerifyRejoin(const PublicKey& publicKey, DPID id, const Handshake& h, const Signature& signature);

void Wipe(void* p, size_t n);

}  // namespace plat::auth
