// The game's folder: every file name of the library (archives, the setup file,
// saved games) is resolved below it. It is the working directory unless the
// program or a test sets another folder; tests set a temporary folder instead
// of changing directory. Set it before other threads use files.
#pragma once

#include <filesystem>

const std::filesystem::path& GameFolder();
void SetGameFolder(std::filesystem::path folder);

// Sets the game folder for a scope (one test) and restores the previous one.
class ScopedGameFolder {
 public:
  explicit ScopedGameFolder(std::filesystem::path folder) : previous_(GameFolder()) {
    SetGameFolder(std::move(folder));
  }
  ~ScopedGameFolder() { SetGameFolder(std::move(previous_)); }
  ScopedGameFolder(const ScopedGameFolder&) = delete;
  ScopedGameFolder& operator=(const ScopedGameFolder&) = delete;

 private:
  std::filesystem::path previous_;
};
