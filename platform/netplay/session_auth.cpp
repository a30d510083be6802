#include "platform/netplay/session_auth.h"

#include <sodium.h>

#include <cstring>

namespace plat::auth {

bool Init() { return sodium_init() >= 0; }

void Random(void* out, size_t n) { randombytes_buf(out, n); }

Key DeriveKey(const char* password, const Salt& salt) {
  Key key;
  const char* p = password ? password : "";
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(p), std::strlen(p), salt.data(),
                     salt.size());
  return key;
}

Proof Prove(const Key& key, const Nonce& nonce, const GUID& instance) {
  uint8_t message[sizeof(Nonce) + sizeof(GUID)];
  std::memcpy(message, nonce.data(), nonce.size());
  std::memcpy(message + nonce.size(), &instance, sizeof instance);
  Proof proof;
  crypto_auth_hmacsha256(proof.data(), message, sizeof message, key.data());
  return proof;
}

bool Verify(const Key& key, const Nonce& nonce, const GUID& instance, const Proof& proof) {
  Proof expected = Prove(key, nonce, instance);
  return sodium_memcmp(expected.data(), proof.data(), proof.size()) == 0;
}

void Wipe(void* p, size_t n) { sodium_memzero(p, n); }

}  // namespace plat::auth
