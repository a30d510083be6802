// The packer's adds: one file at a time becomes the next member of an
// archive, stored, DBC-coded or zlib-compressed, through the shared archive
// writer (w95_lib/archive). The member is named by ArchiveEntryName and its
// checksum is the 16-bit sum of the file's bytes.
//
// `capacity` is the row count of the pack list: a new archive gets that many
// slots, and a full directory grows by that many (the archive is rewritten
// then, so the step is the whole list rather than one slot).
//
// Each add is all or nothing: false when the archive cannot be opened or
// created or is not an archive, the source cannot be opened or read whole, or
// a write fails; the archive is then left as it was. Paths are Windows-style
// names below the game folder (the packer's current folder).
#pragma once

#include <cstdint>
#include <string_view>

bool ArchiveAddCopy(std::string_view archivePath, std::string_view sourcePath, uint32_t capacity);
bool ArchiveAddDbc(std::string_view archivePath, std::string_view sourcePath, uint32_t capacity);
bool ArchiveAddZip(std::string_view archivePath, std::string_view sourcePath, uint32_t capacity);
