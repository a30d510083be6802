// What boot loading calls of modules outside the shell that plug themselves
// in: music service between the steps, the input method's mode, the terrain
// images and fog shades, and the computer players' producer index. Each
// module fills its entry at start-up; an entry left empty does nothing (the
// terrain images then count as loaded). Tests put recorders here.
#pragma once

struct BootServices {
  // Serves the music streams; the library's MusicServe unless replaced.
  void (*musicServe)();
  // Reads the input method's native-language mode.
  void (*imeGetNativeMode)();
  // Loads the terrain images and the fog shade patterns; false on failure.
  bool (*loadTerrainImages)();
  // Rebuilds the computer players' lists of who produces what.
  void (*aiBuildProducerIndex)();
};
extern BootServices gBootServices;

// Back to the library's music service and empty entries.
void BootServicesReset();
