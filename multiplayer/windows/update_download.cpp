/*
 * Turns a stream of update packets into a signed program on disk, and decides whether that program
 * may be started. Take cuts the packets and moves the state from waiting to receiving; Finish then
 * rereads the file, checks it and renames it into place, or Fail removes it. The file handle is
 * open only while receiving. Finish leaves the signature beside the program, and UpdateRunVerified
 * reads that pair again before each run, so the check does not rest on the earlier download.
 */
#include "multiplayer/windows/update_download.h"

#include <sodium.h>

#include <cctype>
#include <fstream>
#include <iterator>

#include "multiplayer/net/lobby_update.h"

namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Stream buffer iterators copy raw bytes without skipping white space. An empty file gives an
  // empty string, which differs from the nullopt of one that cannot be opened.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteWhole(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close(), because buffered bytes may fail to reach the disk only then. A failed
  // open shows here as well.
  return static_cast<bool>(out);
}

bool SignatureValid(std::string_view program, std::string_view signature, const UpdateKey& key) {
  // The verify call reads 64 signature bytes whatever the view's length, so the size is checked
  // first. sodium_init may be called repeatedly; below zero means failure.
  if (signature.size() != kUpdateSignatureBytes || sodium_init() < 0) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(program.data()), program.size(),
                                     key.data()) == 0;
}

// The cast matters: isalnum is undefined for negative char values.
bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

}  // namespace

std::optional<UpdateKey> UpdateKeyFromHex(std::string_view hex) {
  // With the length fixed at 64, each substr below yields exactly two digits.
  if (hex.size() != 2 * kUpdateKeyBytes) return std::nullopt;
  UpdateKey key;
  for (size_t i = 0; i < kUpdateKeyBytes; ++i) {
    int value = 0;
    for (char c : hex.substr(2 * i, 2)) {
      int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                              : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    key[i] = static_cast<uint8_t>(value);
  }
  return key;
}

std::string UpdateSignaturePath(const std::string& program) { return program + ".sig"; }

bool UpdateProgramVerified(const std::string& program, const UpdateKey& key) {
  const auto bytes = ReadWhole(program);
  const auto signature = ReadWhole(UpdateSignaturePath(program));
  return bytes && signature && SignatureValid(*bytes, *signature, key);
}

std::optional<std::vector<std::string>> UpdateRunArguments(const std::string& program, std::string_view address,
                                                           uint32_t gameVersion) {
  const size_t colon = address.find(':');
  // Without a colon `colon` is npos and substr returns the whole address. A second colon would
  // fall into the port and fail its digit check.
  const std::string_view host = address.substr(0, colon);
  if (host.empty() || host.size() > 253 || host.front() == '-') return std::nullopt;
  for (char c : host)
    if (!HostChar(c)) return std::nullopt;
  if (colon != std::string_view::npos) {
    const std::string_view port = address.substr(colon + 1);
    // At most five digits keeps the value to 99999, so the sum below cannot overflow.
    if (port.empty() || port.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : port) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
  }
  return std::vector<std::string>{program, std::string(address), std::to_string(gameVersion)};
}

bool UpdateRunVerified(const std::string& program, const std::optional<UpdateKey>& key, std::string_view address,
                       uint32_t gameVersion, UpdateRunner run) {
  const auto argv = UpdateRunArguments(program, address, gameVersion);
  // Evaluated left to right: the key is dereferenced only once it is known to exist, and the
  // runner is called last, after the files have verified.
  return argv && key && UpdateProgramVerified(program, *key) && run && run(*argv);
}

UpdateDownload::UpdateDownload(std::string downloadPath, std::string programPath, std::optional<UpdateKey> key)
    : download_(std::move(downloadPath)), program_(std::move(programPath)), key_(key) {}

UpdateDownload::~UpdateDownload() {
  // An open handle means an unfinished download; after success there is none, and nothing is
  // removed.
  if (file_) Discard();
}

void UpdateDownload::Discard() {
  // Closed before the removal, since Windows does not normally delete an open file. The handle may
  // already be null when Finish has closed it; the file is still removed then.
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::remove(download_.c_str());
}

void UpdateDownload::Fail(std::vector<UpdateStep>& steps, uint32_t text) {
  Discard();
  state_ = kFailed;
  steps.push_back({UpdateStep::kFailed, text});
}

void UpdateDownload::Closed() {
  if (state_ == kReceiving) Discard();
  // A close after success keeps kDone. A refused download ends here as failed, which makes
  // Finished() true.
  if (state_ != kDone) state_ = kFailed;
}

size_t UpdateDownload::Take(std::span<const uint8_t> waiting, std::vector<UpdateStep>& steps) {
  size_t taken = 0;
  while (!Finished()) {
    LobbyUpdatePacket p;
    const LobbyCut cut = LobbyCutUpdate(waiting.subspan(taken), &p);
    // The incomplete packet is not counted, so the caller must keep those bytes and offer them
    // again with more behind them.
    if (cut.status == LobbyCut::kWait) break;
    if (cut.status == LobbyCut::kBad) {
      Fail(steps, kUpdateTextLost);
      break;
    }
    // Counted before the packet is acted on, so a `continue` below still consumes it.
    taken += cut.size;
    if (p.type == kLobbyUpdateBegin) {
      // A second begin is ignored and cannot reset a running download.
      if (state_ != kWaitBegin) continue;
      size_ = static_cast<uint32_t>(p.value);
      received_ = 0;
      // No percentage equals -1, so the first chunk reports its 0.
      lastPercent_ = -1;
      file_ = std::fopen(download_.c_str(), "wb");
      if (!file_) {
        // No acknowledgement: the server never starts sending.
        state_ = kRefused;
        // kRefused does not count as finished: later packets are still taken, but match no branch
        // that acts.
        steps.push_back({UpdateStep::kFailed, kUpdateTextCannotCreate});
        continue;
      }
      state_ = kReceiving;
      steps.push_back({UpdateStep::kAcknowledge, 0});
    } else if (p.type == kLobbyUpdateChunk && state_ == kReceiving) {
      // A negative length marks the end of the file; zero is an ordinary empty chunk.
      if (p.value < 0) {
        Finish(steps);
        continue;
      }
      const uint32_t n = static_cast<uint32_t>(p.value);
      // received_ never exceeds size_, so this subtraction cannot wrap, whereas received_ + n
      // could.
      if (n > size_ - received_) {
        Fail(steps, kUpdateTextLost);
        continue;
      }
      if (n && std::fwrite(p.data.data(), 1, n, file_) != n) {
        Fail(steps, kUpdateTextCannotCreate);
        continue;
      }
      // Uses the count before this chunk, so a chunk that carries data shows at most 99. In 32
      // bits the product would overflow above about 42.9 million bytes.
      const int32_t percent = size_ ? static_cast<int32_t>(uint64_t{received_} * 100 / size_) : 0;
      if (percent != lastPercent_) {
        lastPercent_ = percent;
        steps.push_back({UpdateStep::kPercent, static_cast<uint32_t>(percent)});
      }
      received_ += n;
      steps.push_back({UpdateStep::kAcknowledge, received_});
    }
  }
  return taken;
}

void UpdateDownload::Finish(std::vector<UpdateStep>& steps) {
  // Closing flushes the last buffered bytes, so it must succeed before the file is read back.
  const bool written = std::fclose(file_) == 0;
  file_ = nullptr;
  const auto bytes = written ? ReadWhole(download_) : std::nullopt;
  // A program of at least one byte must stand before the signature: 64 bytes in all are refused,
  // 65 pass.
  const bool whole = bytes && received_ == size_ && bytes->size() == size_ && size_ > kUpdateSignatureBytes;
  const std::string_view all = whole ? std::string_view(*bytes) : std::string_view();
  // For 3064 bytes this is the first 3000, and the signature is the 64 after them. Both views
  // point into `bytes`, not the file, so they stay valid while the download file is rewritten
  // below.
  const std::string_view program = all.substr(0, whole ? all.size() - kUpdateSignatureBytes : 0);
  const std::string_view signature = all.substr(program.size());
  if (!whole || !key_ || !SignatureValid(program, signature, *key_)) {
    Fail(steps, kUpdateTextLost);
    return;
  }
  // The program alone under the download's name, its signature beside the
  // final name, then one rename puts it in place of the old program.
  const std::string signatureTemp = download_ + ".sig";
  // The first step that fails stops the chain, so nothing is renamed unless both files were
  // written.
  if (!WriteWhole(download_, program) || !WriteWhole(signatureTemp, signature) ||
      std::rename(download_.c_str(), program_.c_str()) != 0 ||
      std::rename(signatureTemp.c_str(), UpdateSignaturePath(program_).c_str()) != 0) {
    // Fail removes the download file alone, so the temporary signature has to go here.
    std::remove(signatureTemp.c_str());
    Fail(steps, kUpdateTextCannotCreate);
    return;
  }
  state_ = kDone;
  steps.push_back({UpdateStep::kReady, 0});
}
