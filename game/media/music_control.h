// The music controller's operations as the game calls them: boot starts it
// and sets the menu music, screens name the music type they want, and the
// game thread's end closes its device. The controller itself plugs its
// operations into `gMusicController` at start-up; an operation it has not
// plugged in does nothing, so the game runs silent without it.
#pragma once

#include <cstdint>

// Music types: what should play.
inline constexpr int32_t MUSIC_TYPE_IDLE = 0;
inline constexpr int32_t MUSIC_TYPE_SILENCE = 1;
inline constexpr int32_t MUSIC_TYPE_MENU = 2;

struct MusicControllerCalls {
  void (*startup)() = nullptr;
  void (*applyVolume)() = nullptr;
  void (*setType)(int32_t type) = nullptr;
  void (*shutdown)() = nullptr;
};
extern MusicControllerCalls gMusicController;

// Opens the music device once, with no type set.
void MusicStartup();
// Sets the playing track's volume from the setup's music level.
void MusicApplyVolume();
// Stores the type and acts on it at once.
void MusicSetType(int32_t type);
// Stops the track and closes the device.
void MusicControllerShutdown();
