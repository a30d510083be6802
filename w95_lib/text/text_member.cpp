/*
 * Loads one archive member with a spare byte behind it and turns a null marker text into no
 * result.
 */
#include "w95_lib/text/text_member.h"

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/text/text_chars.h"

std::unique_ptr<uint8_t[]> LoadTextMember(ArchiveReader& reader, std::string_view archivePath, uint32_t member) {
  std::unique_ptr<uint8_t[]> bytes = reader.LoadEntryAlloc(archivePath, member, 1);
  if (bytes && text_chars::IsNullText(MemberText(bytes))) bytes.reset();
  return bytes;
}
