// An open file and the ways to open one by its Windows-style name.
//
// Failures are reported as false, -1 or a closed File, with errno set; no
// exception leaves these functions. Writes go through the fault injector
// (fault_injector.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/names.h"

namespace plat::fs {

class File {
 public:
  File() = default;
  // Takes ownership of an open descriptor.
  File(int fd, std::filesystem::path disk_path) : fd_(fd), disk_path_(std::move(disk_path)) {}
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return fd_ >= 0; }
  explicit operator bool() const { return is_open(); }
  // Where the file lies on disk (UTF-8).
  const std::filesystem::path& disk_path() const { return disk_path_; }

  // Reads up to `count` bytes at the current position, fewer only at the end
  // of the file. Returns the bytes read, or -1.
  long long Read(void* buffer, std::size_t count);
  // Reads exactly `count` bytes; false at an early end of file.
  bool ReadExact(void* buffer, std::size_t count);
  // Reads up to `count` bytes at `offset` without moving the position.
  long long ReadAt(long long offset, void* buffer, std::size_t count) const;
  // Everything from the current position to the end.
  std::optional<std::string> ReadAll();

  // Writes every byte or reports failure; a write that stored only part of
  // the bytes is a failure (the part stays in the file).
  bool WriteAll(const void* bytes, std::size_t count);
  bool WriteAll(std::string_view bytes) { return WriteAll(bytes.data(), bytes.size()); }

  bool Seek(long long offset);  // from the start of the file
  long long Tell() const;       // -1 on failure
  long long Size() const;       // -1 on failure
  bool Truncate(long long size);
  bool Sync();  // flushes the file's data to the disk
  // Closes the file, reporting whether the system accepted the close.
  bool Close();

 private:
  int fd_ = -1;
  std::filesystem::path disk_path_;
};

// Opens an existing file for reading.
File OpenRead(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// Opens an existing file for reading and writing, keeping its contents.
File OpenReadWrite(const std::filesystem::path& base, std::string_view name,
                   Origin origin = Origin::kLocal);

// Creates a file, or empties the existing file the name resolves to, for
// reading and writing. Its folder must exist.
File CreateFile(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// Creates a file that must not exist yet (no existing file is ever replaced,
// even one that appears between a name check and this call); fails with EEXIST
// otherwise. Its folder must exist.
File CreateNewFile(const std::filesystem::path& base, std::string_view name, Origin origin = Origin::kLocal);

// A new file with a unique name beside `name` (in the same folder), made for
// writing a replacement of `name` and renaming it over `name` when complete.
// `name` is the temporary file's own name, usable with Rename and Remove.
struct TempFile {
  File file;
  std::string name;
};
std::optional<TempFile> CreateTempBeside(const std::filesystem::path& base, std::string_view name,
                                         Origin origin = Origin::kLocal);

}  // namespace plat::fs
