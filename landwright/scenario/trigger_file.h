// The trigger file (".kqv"): an 18-byte header, "VK7 TRIGGER file", 0x1A and
// 0x00, then the whole trigger block as it lies in memory, 1,607,558 bytes
// in all. It carries the teams and locations as well as the triggers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "scripting/triggers/trigger_block.h"

inline constexpr size_t kTriggerFileHeaderSize = 18;
inline constexpr size_t kTriggerFileSize = kTriggerFileHeaderSize + TRIGGER_BLOCK_SIZE;

// The file's bytes for `block`.
std::string TriggerFileBytes(const TriggerBlock& block);

// Takes a trigger file's bytes into `block`, every record's fired flag and
// fired tick cleared. Bytes of another header or length are refused, with
// the reason in `reason`, and the block is left as it was.
bool TriggerFileTake(std::string_view bytes, TriggerBlock& block, std::string* reason);

// The file `name` (CP949) in folder `folder`: read and taken, or written
// through a temporary file renamed over it, every write checked. False with
// the reason in `reason`; a refused load changes nothing, a failed save
// leaves any old file as it was.
bool TriggerFileLoad(const std::filesystem::path& folder, std::string_view name, TriggerBlock& block,
                     std::string* reason);
bool TriggerFileSave(const std::filesystem::path& folder, std::string_view name, const TriggerBlock& block,
                     std::string* reason);
