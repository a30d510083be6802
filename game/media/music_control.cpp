#include "game/media/music_control.h"

MusicControllerCalls gMusicController;

void MusicStartup() {
  if (gMusicController.startup) gMusicController.startup();
}

void MusicApplyVolume() {
  if (gMusicController.applyVolume) gMusicController.applyVolume();
}

void MusicSetType(int32_t type) {
  if (gMusicController.setType) gMusicController.setType(type);
}

void MusicControllerShutdown() {
  if (gMusicController.shutdown) gMusicController.shutdown();
}
