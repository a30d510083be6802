// The avatars in force: the local player's record as the lobby last sent it
// (changed in place by the avatar and barter windows), and the block of every
// owner's record for a game with its backup copy; clearing, loading, saving,
// backing up and restoring the block.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "multiplayer/net/avatar_records.h"

extern AvatarInfo gMyAvatarInfo;
extern AvatarBlock gAvatarBlock;
extern AvatarBlock gAvatarBlockBackup;

inline constexpr char AVATAR_MEMBER_NAME[] = "AVATAR";

// Zeroes the block; every avatar's unit type -1.
void AvatarBlockClear();
// Clears the block, then reads member `member` of the archive over its start
// when it is at most the block's size. False for a missing member, one
// larger than the block or a failed read (the block stays cleared).
bool AvatarBlockLoad(std::string_view archivePath, uint32_t member);
// The same from bytes already read (a member staged by a load).
bool AvatarBlockLoadBytes(std::span<const uint8_t> bytes);
// Adds the block as member `name` (growth 20 slots, compressed).
bool AvatarBlockSave(std::string_view archivePath, std::string_view name);
void AvatarBlockBackup();
void AvatarBlockRestore();

// Reply 89: the local player's record at byte 13. A packet shorter than that
// is ignored (false). In every existing avatar an item slot below 1 reads 0.
bool AvatarInfoReceive(std::span<const uint8_t> packet);
// The same from the 1012-byte record itself.
bool AvatarInfoStore(std::span<const uint8_t> record);
