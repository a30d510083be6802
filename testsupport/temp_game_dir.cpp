/*
 * Makes a uniquely named folder under the system's temporary directory and reads and writes whole
 * files in it. Failures while making, reading or writing are thrown, so a broken setup stops the
 * test at once.
 */
#include "testsupport/temp_game_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempGameDir::TempGameDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fenhold-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has replaced the X's in place, so the pattern now holds the real name.
  path_ = pattern;
}

TempGameDir::~TempGameDir() {
  std::error_code ignored;
  // The error_code form does not throw on a file system error, which would end the program from a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

void TempGameDir::Write(std::string_view relative, std::string_view bytes) const {
  WriteFileBytes(path_ / relative, bytes);
}

std::string TempGameDir::Read(std::string_view relative) const { return ReadFileBytes(path_ / relative); }

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here as well, since the stream stays in its failed state.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testsupport
