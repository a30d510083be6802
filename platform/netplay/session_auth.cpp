/*
 * Builds the password exchange and the rejoin signatures from libsodium primitives. The functions
 * keep no state of their own: the caller carries a Handshake from step to step and fills it as the
 * exchange goes on. Both nonces must be in it before MakeShare, and both shares before SessionKey,
 * SignRejoin or VerifyRejoin, because each hashes what is there at the time. If the two sides
 * differ in a single byte of it, their keys differ and ConfirmMatches fails. Init has to succeed
 * before the rest is used.
 */
#include "platform/netplay/session_auth.h"

#include <sodium.h>

#include <cstring>

namespace plat::auth {
namespace {

constexpr char kGeneratorLabel[] = "fenhold session generator";
constexpr char kKeyLabel[] = "fenhold session key";
constexpr char kRejoinLabel[] = "fenhold rejoin";

// Leaves out the shares, since MakeShare needs this hash before they exist; later steps add them.
// The GUID is hashed as it lies in memory, so both machines must lay it out alike.
void HashHandshake(crypto_generichash_state* state, const Handshake& h) {
  crypto_generichash_update(state, reinterpret_cast<const uint8_t*>(&h.instance), sizeof h.instance);
  crypto_generichash_update(state, h.hostNonce.data(), h.hostNonce.size());
  crypto_generichash_update(state, h.memberNonce.data(), h.memberNonce.size());
}

// Hashes the terminating zero too, so that a label cannot run into the data after it and pass for
// a longer one.
void Label(crypto_generichash_state* state, const char* label) {
  crypto_generichash_update(state, reinterpret_cast<const uint8_t*>(label), std::strlen(label) + 1);
}

}  // namespace

// The library states memory in bytes and the costs are in KiB: its minimum of 8192 bytes becomes
// 8, so one pass over 8 KiB is just accepted.
bool CostsAcceptable(const Costs& c) {
  return c.passes >= crypto_pwhash_argon2id_OPSLIMIT_MIN && c.passes <= crypto_pwhash_argon2id_OPSLIMIT_MODERATE &&
         c.memoryKiB >= crypto_pwhash_argon2id_MEMLIMIT_MIN / 1024 &&
         c.memoryKiB <= crypto_pwhash_argon2id_MEMLIMIT_MODERATE / 1024;
}

// sodium_init returns 1 when it has already run, so repeated calls succeed as well.
bool Init() { return sodium_init() >= 0; }

void Random(void* out, size_t n) { randombytes_buf(out, n); }

bool DeriveVerifier(const char* password, const Salt& salt, const Costs& costs, Key* out) {
  if (!CostsAcceptable(costs)) return false;
  const char* p = password ? password : "";
  return crypto_pwhash(out->data(), out->size(), p, std::strlen(p), salt.data(), costs.passes,
                       static_cast<size_t>(costs.memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

bool MakeShare(const Key& verifier, const Handshake& h, Scalar* secret, Share* share) {
  uint8_t wide[crypto_core_ristretto255_HASHBYTES];
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof wide);
  Label(&state, kGeneratorLabel);
  crypto_generichash_update(&state, verifier.data(), verifier.size());
  HashHandshake(&state, h);
  crypto_generichash_final(&state, wide, sizeof wide);
  uint8_t generator[crypto_core_ristretto255_BYTES];
  // Mapping a hash to the group gives a generator whose relation to any other point nobody knows.
  crypto_core_ristretto255_from_hash(generator, wide);
  Wipe(wide, sizeof wide);
  crypto_core_ristretto255_scalar_random(secret->data());
  bool ok = crypto_scalarmult_ristretto255(share->data(), secret->data(), generator) == 0;
  Wipe(generator, sizeof generator);
  return ok;
}

bool SessionKey(const Scalar& secret, const Share& theirs, const Handshake& h, Key* out) {
  uint8_t shared[crypto_scalarmult_ristretto255_BYTES];
  // Fails for bytes that encode no point and for a product that is the identity, which would give
  // a shared value known without the secret.
  if (crypto_scalarmult_ristretto255(shared, secret.data(), theirs.data()) != 0) return false;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, out->size());
  Label(&state, kKeyLabel);
  crypto_generichash_update(&state, shared, sizeof shared);
  HashHandshake(&state, h);
  // The host's share goes first whichever side is computing, or the two would reach different
  // keys.
  crypto_generichash_update(&state, h.hostShare.data(), h.hostShare.size());
  crypto_generichash_update(&state, h.memberShare.data(), h.memberShare.size());
  crypto_generichash_final(&state, out->data(), out->size());
  Wipe(shared, sizeof shared);
  return true;
}

Tag Confirm(const Key& sessionKey, Side side) {
  Tag tag;
  // The side's number is what is authenticated, so a tag echoed back does not pass as the other
  // side's proof.
  uint8_t which = static_cast<uint8_t>(side);
  crypto_auth_hmacsha256(tag.data(), &which, 1, sessionKey.data());
  return tag;
}

bool ConfirmMatches(const Key& sessionKey, Side side, const Tag& tag) {
  Tag expected = Confirm(sessionKey, side);
  return sodium_memcmp(expected.data(), tag.data(), tag.size()) == 0;
}

void MakeRejoinKeys(PublicKey* publicKey, SecretKey* secretKey) {
  crypto_sign_keypair(publicKey->data(), secretKey->data());
}

namespace {
// Covers both shares as well as the nonces, so a signature made for one exchange does not verify
// in another.
std::array<uint8_t, 32> RejoinMessage(DPID id, const Handshake& h) {
  std::array<uint8_t, 32> digest;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, digest.size());
  Label(&state, kRejoinLabel);
  crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(&id), sizeof id);
  HashHandshake(&state, h);
  crypto_generichash_update(&state, h.hostShare.data(), h.hostShare.size());
  crypto_generichash_update(&state, h.memberShare.data(), h.memberShare.size());
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}
}  // namespace

Signature SignRejoin(const SecretKey& secretKey, DPID id, const Handshake& h) {
  std::array<uint8_t, 32> message = RejoinMessage(id, h);
  Signature signature;
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), secretKey.data());
  return signature;
}

bool VerifyRejoin(const PublicKey& publicKey, DPID id, const Handshake& h, const Signature& signature) {
  std::array<uint8_t, 32> message = RejoinMessage(id, h);
  return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), publicKey.data()) == 0;
}

// sodium_memzero is not optimised away, as a plain memset of memory about to go out of scope may
// be.
void Wipe(void* p, size_t n) { sodium_memzero(p, n); }

}  // namespace plat::auth
