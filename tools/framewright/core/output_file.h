// Writing an output file whole: a new file replaces the old one only once all
// its bytes are on the disk, and an appending write adds its bytes to what the
// file holds (creating it when missing) the same way, so a failed write never
// leaves a partial file behind. Names are Windows-style, below the game folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

bool WriteOutputFile(std::string_view path, std::string_view bytes, bool append);

// The contents of an existing output file; nullopt when there is none, and
// also when it cannot be read (`readable` then tells which).
std::optional<std::string> ReadOutputFile(std::string_view path, bool* readable = nullptr);
