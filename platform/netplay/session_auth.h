// Internal to platform/netplay: the session password proven without sending
// or keeping it. The host keeps only a key derived from the password with a
// random salt; a joiner derives the same key from the password it was given
// and the salt of the host's challenge, and answers the challenge's nonce
// with a keyed hash of it. A session token, given to members once admitted,
// proves them in the same way to a new host.
#pragma once

#include <array>
#include <cstdint>

#include "platform/netplay/direct_play.h"

namespace plat::auth {

using Key = std::array<uint8_t, 32>;
using Salt = std::array<uint8_t, 16>;
using Nonce = std::array<uint8_t, 32>;
using Proof = std::array<uint8_t, 32>;

bool Init();
void Random(void* out, size_t n);
Key DeriveKey(const char* password, const Salt& salt);
Proof Prove(const Key& key, const Nonce& nonce, const GUID& instance);
bool Verify(const Key& key, const Nonce& nonce, const GUID& instance, const Proof& proof);
void Wipe(void* p, size_t n);

}  // namespace plat::auth
