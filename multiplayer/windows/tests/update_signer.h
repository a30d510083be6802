// An update signer for tests: a fresh key pair, and a program served as the
// update server serves it (the file followed by its detached signature).
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "multiplayer/net/lobby_update.h"
#include "multiplayer/windows/update_download.h"

namespace updatetest {

struct Signer {
  Signer() {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey.data(), secretKey);
  }
  std::string Served(const std::string& program) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(program.data()), program.size(),
                         secretKey);
    return program + std::string(reinterpret_cast<const char*>(sig), sizeof sig);
  }
  // The public key as the network settings hold it.
  std::string PublicKeyHex() const {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : publicKey) {
      hex += kDigits[b >> 4];
      hex += kDigits[b & 15];
    }
    return hex;
  }
  UpdateKey publicKey{};
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
};

// The server's side of a download: begin, chunks of `chunk` bytes, the end.
inline std::string Stream(const std::string& file, uint32_t announced, size_t chunk) {
  std::string out = LobbyUpdateBeginPacket(announced);
  for (size_t at = 0; at < file.size(); at += chunk) out += LobbyUpdateChunkPacket(file.substr(at, chunk));
  return out + LobbyUpdateEndPacket();
}

}  // namespace updatetest
