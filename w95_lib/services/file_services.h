// Whole-file operations for the setup file and the saved games, on names
// below the game folder (game_folder.h). Each returns what its Windows form
// left in the file-call record: the bytes transferred, or -1 when the file
// could not be opened.
//
// A name that comes from outside the program (from a peer, a downloaded map,
// a replay, or read out of a map or saved game) must be given with
// Origin::kOutside: it then never reaches outside the game folder ("..",
// absolute and drive names are refused). The program's own names (the setup
// file, the save slots) use the local form.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/fs/names.h"

// Reads up to `size` bytes of the file into `buffer` and returns the number
// read, or -1 when the file cannot be opened or read (a file that cannot be
// opened leaves the buffer untouched). The file is opened for reading only,
// so read-only files load.
int32_t FileLoad(std::string_view name, void* buffer, uint32_t size, plat::fs::Origin origin = plat::fs::Origin::kLocal);

// Makes `size` bytes from `buffer` the whole content of the file, creating it
// when missing, and returns `size`. The bytes go to a temporary file beside it
// that replaces the file in one step, so a failed save (-1) leaves the old
// file as it was and a successful one leaves no tail of a longer old file.
int32_t FileSave(std::string_view name, const void* buffer, uint32_t size, plat::fs::Origin origin = plat::fs::Origin::kLocal);

// Deletes the file; true when it was deleted.
bool FileDelete(std::string_view name, plat::fs::Origin origin = plat::fs::Origin::kLocal);
