// Text members of archives, as the table loaders read them: the member's bytes
// followed by one NUL.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class ArchiveReader;

// Reads member `member` of the archive through `reader`. nullptr when it
// cannot be read, and also when its whole text is "NULL" in any letter case:
// such a member stands for one that is missing.
std::unique_ptr<uint8_t[]> LoadTextMember(ArchiveReader& reader, std::string_view archivePath, uint32_t member);

// The bytes of a text member as the NUL-terminated text they hold.
inline const char* MemberText(const std::unique_ptr<uint8_t[]>& bytes) {
  return reinterpret_cast<const char*>(bytes.get());
}
