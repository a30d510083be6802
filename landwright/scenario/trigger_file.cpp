/*
 * Turns a trigger block into file bytes and back. Saving puts a fixed header before the raw block
 * and hands both to the file replacement; loading checks the size on disk, reads the file and
 * passes its bytes to the same step that takes bytes already in memory. The block is written to
 * after the header and the length have passed, so a refusal leaves it as it was.
 */
#include "landwright/scenario/trigger_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/fs/file_ops.h"

namespace {

constexpr char kTriggerFileMagic[kTriggerFileHeaderSize] = {'V', 'K', '7', ' ', 'T', 'R', 'I', 'G', 'G',
                                                            'E', 'R', ' ', 'f', 'i', 'l', 'e', 0x1A, 0x00};

void SetReason(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
}

}  // namespace

std::string TriggerFileBytes(const TriggerBlock& block) {
  // The length is given because the header ends in a 0x00 byte that belongs to the file.
  std::string bytes(kTriggerFileMagic, kTriggerFileHeaderSize);
  bytes.append(reinterpret_cast<const char*>(&block), sizeof block);
  return bytes;
}

bool TriggerFileTake(std::string_view bytes, TriggerBlock& block, std::string* reason) {
  // Tested before the length, so a trigger file cut off after its header is reported by its size,
  // and a file of another kind by its header.
  if (bytes.size() < kTriggerFileHeaderSize || std::memcmp(bytes.data(), kTriggerFileMagic, kTriggerFileHeaderSize)) {
    SetReason(reason, "not a trigger file (its header is not \"VK7 TRIGGER file\")");
    return false;
  }
  if (bytes.size() != kTriggerFileSize) {
    SetReason(reason, "a trigger file of " + std::to_string(bytes.size()) + " bytes, not " +
                          std::to_string(kTriggerFileSize));
    return false;
  }
  std::memcpy(&block, bytes.data() + kTriggerFileHeaderSize, sizeof block);
  for (TriggerRecord& r : block.triggers) {
    r.fired = 0;
    r.firedTick = 0;
  }
  return true;
}

bool TriggerFileLoad(const std::filesystem::path& folder, std::string_view name, TriggerBlock& block,
                     std::string* reason) {
  const long long size = plat::fs::FileSize(folder, name);
  if (size < 0) {
    SetReason(reason, std::strerror(errno));
    return false;
  }
  if (static_cast<unsigned long long>(size) > kTriggerFileSize) {  // not read at all
    SetReason(reason, "a trigger file of " + std::to_string(size) + " bytes, not " + std::to_string(kTriggerFileSize));
    return false;
  }
  // A file that is too short is still read; TriggerFileTake refuses it by the bytes really read.
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(folder, name);
  if (!bytes) {
    SetReason(reason, std::strerror(errno));
    return false;
  }
  return TriggerFileTake(*bytes, block, reason);
}

bool TriggerFileSave(const std::filesystem::path& folder, std::string_view name, const TriggerBlock& block,
                     std::string* reason) {
  if (!plat::fs::ReplaceFile(folder, name, TriggerFileBytes(block))) {
    SetReason(reason, std::strerror(errno));
    return false;
  }
  return true;
}
