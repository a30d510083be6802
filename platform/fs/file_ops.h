// Whole-file and folder operations on Windows-style names below a base folder.
//
// Failures are reported as false, -1 or std::nullopt with errno set (see
// names.h for the errors of name resolution); no exception leaves these
// functions. Renames, writes and the creation of files and folders go through
// the fault injector (fault_injector.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/names.h"

namespace plat::fs {

// True when the name resolves to an existing file or folder.
bool Exists(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// True when the name resolves to an existing folder.
bool IsFolder(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// The size of a file in bytes, or -1.
long long FileSize(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// Removes a file (not a folder).
bool Remove(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// Renames a file or folder, atomically replacing an existing file at `to`
// (resolved as for creation, so "A.SAV" replaces an existing "a.sav"). Both
// names are resolved with the same origin.
bool Rename(const std::filesystem::path& base, std::string_view from, std::string_view to,
            Origin origin = Origin::kLocal);

// Makes sure every component of `name` exists as a folder, creating the
// missing ones with their given names and reusing existing folders whatever
// the case of their names ("SAVE\Slot" reuses "Save"). An empty name is the
// base. True when the whole path is a folder afterwards.
bool MakeDirectoryPath(const std::filesystem::path& base, std::string_view name,
                       Origin origin = Origin::kLocal);

struct DirEntry {
  std::string name;  // CP949
  bool is_folder = false;
  long long size = 0;  // files only
};

// The entries of a folder sorted by the bytes of their names, without "." and
// "..". Entries whose names on disk have no exact CP949 form are left out:
// no name of the system could open them.
std::optional<std::vector<DirEntry>> ListDirectory(const std::filesystem::path& base, std::string_view name,
                                                   Origin origin = Origin::kLocal);

// Reads a whole file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& base, std::string_view name,
                                         Origin origin = Origin::kLocal);

// Creates or empties the file and writes `bytes` to it. On failure the file
// may hold part of the bytes; use ReplaceFile where the old contents must
// survive a failure.
bool WriteWholeFile(const std::filesystem::path& base, std::string_view name, std::string_view bytes,
                    Origin origin = Origin::kLocal);

// Replaces the file's contents with `bytes` all at once: writes a temporary
// file beside it, flushes it to the disk and renames it over the file. On
// failure the old file is left as it was and the temporary file is removed.
bool ReplaceFile(const std::filesystem::path& base, std::string_view name, std::string_view bytes,
                 Origin origin = Origin::kLocal);

}  // namespace plat::fs
