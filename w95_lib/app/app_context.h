// The application record: filled by the program's start-up, read and written by
// the fatal paths and the movie player of the engine library. Flags that another
// thread reads without a lock are atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

struct AppContext {
  uintptr_t instance = 0;
  plat::HWND mainWindow = 0;
  plat::HWND acceleratorWindow = 0;
  plat::HACCEL acceleratorTable = 0;
  plat::Rect windowRect;
  plat::Rect clientRect;
  plat::Rect displayRect;
  int32_t screenWidth = 800;
  int32_t screenHeight = 600;
  int32_t screenDepth = 16;

  // Fatal boxes: caption, message text, and the failing archive and member.
  std::string caption;
  std::string messageText;
  std::string failingFileName;
  uint32_t failingFileNumber = 0;

  // Movies: a file, or a member of an archive, shown at (movieX, movieY).
  std::string movieFileName;
  std::string movieArchivePath;
  uint32_t movieArchiveMember = 0;
  int32_t movieX = 0;
  int32_t movieY = 0;
  uint32_t movieSurfaceType = 0;
  std::atomic<uint8_t> moviePlaying{0};
  std::atomic<uint8_t> stopRequest{0};
  uint32_t movieFailed = 0;

  std::atomic<bool> active{false};
  bool windowed = false;
  std::atomic<bool> gameThreadRunning{false};
  std::atomic<bool> engineReady{false};
};

extern AppContext gAppContext;

// Returns the record to its state at program start (tests).
void AppContextReset();
