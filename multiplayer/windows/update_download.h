// The update program's download over the update connection, apart from any
// window: the begin packet opens the download file, each chunk is appended
// and acknowledged, the end packet checks what arrived. A file replaces the
// update program only when it is exactly the announced size and its
// signature (Ed25519, detached, the last 64 bytes of what the server sends)
// verifies against the public key of the network settings; the replacement
// is a rename, so the old program stays whole until then. A program is run
// only after the same check, with an argument list, never through a shell.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kUpdateKeyBytes = 32;
inline constexpr size_t kUpdateSignatureBytes = 64;
using UpdateKey = std::array<uint8_t, kUpdateKeyBytes>;

// The key from 64 hex digits; nothing for any other text.
std::optional<UpdateKey> UpdateKeyFromHex(std::string_view hex);

// The signature kept beside a verified program.
std::string UpdateSignaturePath(const std::string& program);
// The program and its kept signature verify against the key.
bool UpdateProgramVerified(const std::string& program, const UpdateKey& key);

// The update program's argument list: the program, the update server's
// address and the game version. Nothing when the address is not a host name
// or dotted address with an optional ":port".
std::optional<std::vector<std::string>> UpdateRunArguments(const std::string& program, std::string_view address,
                                                           uint32_t gameVersion);

// Runs the update program through `run` with its argument list, after
// verifying it once more; false, with nothing run, when the address is not
// host[:port], there is no key, the program or its kept signature does not
// verify, or `run` fails.
using UpdateRunner = bool (*)(const std::vector<std::string>& argv);
bool UpdateRunVerified(const std::string& program, const std::optional<UpdateKey>& key, std::string_view address,
                       uint32_t gameVersion, UpdateRunner run);

// What the window does after a packet was taken.
struct UpdateStep {
  enum Kind {
    kAcknowledge,   // send the acknowledgement of `value` bytes
    kPercent,       // show menu text 19 with `value` percent
    kFailed,        // show menu text `value`; the connection is closed
    kReady,         // the verified program is in place: ask to run it
  } kind;
  uint32_t value = 0;
};

inline constexpr uint32_t kUpdateTextPercent = 19;
inline constexpr uint32_t kUpdateTextCannotCreate = 18;
inline constexpr uint32_t kUpdateTextLost = 16;

class UpdateDownload {
 public:
  UpdateDownload(std::string downloadPath, std::string programPath, std::optional<UpdateKey> key);
  ~UpdateDownload();
  UpdateDownload(const UpdateDownload&) = delete;
  UpdateDownload& operator=(const UpdateDownload&) = delete;

  // Takes the whole packets at the head of `waiting`, appending what the
  // window must do to `steps`; returns the bytes taken. A packet that cannot
  // be framed, or a chunk past the announced size, fails the download.
  size_t Take(std::span<const uint8_t> waiting, std::vector<UpdateStep>& steps);
  // The connection closed before the end: the partial download is removed.
  void Closed();
  bool Finished() const { return state_ == kDone || state_ == kFailed; }

 private:
  enum State { kWaitBegin, kReceiving, kRefused, kDone, kFailed };
  void Fail(std::vector<UpdateStep>& steps, uint32_t text);
  void Finish(std::vector<UpdateStep>& steps);
  void Discard();

  std::string download_, program_;
  std::optional<UpdateKey> key_;
  State state_ = kWaitBegin;
  std::FILE* file_ = nullptr;
  uint32_t size_ = 0, received_ = 0;
  int32_t lastPercent_ = -1;
};
