// The name the packer gives an archive member: the path itself when it is
// short enough, otherwise the file's own name, cut to what the slot holds.
#pragma once

#include <string>
#include <string_view>

// Longest member name the packer writes; the 12-byte field keeps a NUL.
inline constexpr size_t kPackerNameLength = 11;

// A source path of at most 11 bytes is the name unchanged, folder part
// included. A longer one gives its last component (file name and extension,
// without drive or folders) cut to 11 bytes; the cut never splits a two-byte
// CP949 character, so the name stays a valid CP949 text.
std::string ArchiveEntryName(std::string_view sourcePath);

// True when ArchiveEntryName cuts the file's own name (not only its folders).
bool ArchiveEntryNameCut(std::string_view sourcePath);
