// Whole-file operations for the setup file and the saved games, on names
// below the game folder (game_folder.h). Each returns what its Windows form
// left in the file-call record: the bytes transferred, or -1 when the file
// could not be opened.
#pragma once

#include <cstdint>
#include <string_view>

// Reads up to `size` bytes of the file into `buffer` and returns the number
// read, or -1 when the file cannot be opened or read (a file that cannot be
// opened leaves the buffer untouched). The file is opened for reading only,
// so read-only files load.
int32_t FileLoad(std::string_view name, void* buffer, uint32_t size);

// Makes `size` bytes from `buffer` the whole content of the file, creating it
// when missing, and returns `size`. The bytes go to a temporary file beside it
// that replaces the file in one step, so a failed save (-1) leaves the old
// file as it was and a successful one leaves no tail of a longer old file.
int32_t FileSave(std::string_view name, const void* buffer, uint32_t size);

// Deletes the file; true when it was deleted.
bool FileDelete(std::string_view name);
