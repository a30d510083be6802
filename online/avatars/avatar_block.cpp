/*
 * Holds avatar records in fixed memory blocks and moves them as raw bytes to and from archives and
 * lobby replies. AvatarBlockLoad reads a member and hands it to AvatarBlockLoadBytes;
 * AvatarInfoReceive strips the reply's head and hands the rest to AvatarInfoStore. The three
 * globals are the shared state, and a restore gives back whatever the last backup copied.
 */
#include "online/avatars/avatar_block.h"

#include <cstring>
#include <memory>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"

AvatarInfo gMyAvatarInfo{};
AvatarBlock gAvatarBlock{};
AvatarBlock gAvatarBlockBackup{};

namespace {

constexpr uint32_t kAvatarMemberGrowth = 20;
constexpr uint8_t kAvatarMemberMethod = 2;
constexpr size_t kAvatarReplyBody = 13;

}  // namespace

void AvatarBlockClear() {
  std::memset(&gAvatarBlock, 0, sizeof gAvatarBlock);
  // Zero would pass as a unit type number, so an empty place needs -1.
  for (AvatarInfo& record : gAvatarBlock.records)
    for (AvatarItem& a : record.avatars) a.unitType = -1;
}

bool AvatarBlockLoadBytes(std::span<const uint8_t> bytes) {
  AvatarBlockClear();
  if (bytes.size() > sizeof gAvatarBlock) return false;
  // Fewer bytes than the block fill its start, and the rest keeps its cleared state.
  std::memcpy(&gAvatarBlock, bytes.data(), bytes.size());
  return true;
}

bool AvatarBlockLoad(std::string_view archivePath, uint32_t member) {
  AvatarBlockClear();
  const int64_t size = ArchiveEntrySize(archivePath, member);
  if (size < 0 || size > static_cast<int64_t>(sizeof gAvatarBlock)) return false;
  std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(archivePath, member, 0);
  // The unpacked size must match the one asked for earlier, because the span below is built from
  // `size`.
  if (!bytes || gArchiveReader.Entry().unpackedSize != static_cast<uint32_t>(size)) return false;
  return AvatarBlockLoadBytes({bytes.get(), static_cast<size_t>(size)});
}

bool AvatarBlockSave(std::string_view archivePath, std::string_view name) {
  return ArchiveAddEntry(archivePath, name, &gAvatarBlock, sizeof gAvatarBlock, kAvatarMemberGrowth,
                         kAvatarMemberMethod);
}

void AvatarBlockBackup() { std::memcpy(&gAvatarBlockBackup, &gAvatarBlock, sizeof gAvatarBlock); }
void AvatarBlockRestore() { std::memcpy(&gAvatarBlock, &gAvatarBlockBackup, sizeof gAvatarBlock); }

bool AvatarInfoReceive(std::span<const uint8_t> packet) {
  // The reply needs 13 bytes and a whole record; a longer one is accepted and its tail ignored.
  if (packet.size() < kAvatarReplyBody + sizeof gMyAvatarInfo) return false;
  return AvatarInfoStore(packet.subspan(kAvatarReplyBody, sizeof gMyAvatarInfo));
}

bool AvatarInfoStore(std::span<const uint8_t> record) {
  if (record.size() < sizeof gMyAvatarInfo) return false;
  std::memcpy(&gMyAvatarInfo, record.data(), sizeof gMyAvatarInfo);
  for (AvatarItem& a : gMyAvatarInfo.avatars) {
    // Records without an avatar keep their slots exactly as sent.
    if (!AvatarExists(a)) continue;
    for (int i = 0; i < MAX_AVATARITEM_SLOT; ++i)
      if (a.items[i] < 1) a.items[i] = 0;
  }
  return true;
}
