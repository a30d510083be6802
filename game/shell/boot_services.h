// What boot loading calls of modules outside the shell that plug themselves
// in: music service between the steps, the input method's mode and the
// computer players' producer index. Each module fills its entry at start-up;
// an entry left empty does nothing. Tests put recorders here.
#pragma once
#include "platform/records/table_entries.h"

struct BootServices {
  // Serves the music streams; the library's MusicServe unless replaced.
  void (*musicServe)();
  // Reads the input method's native-language mode.
  void (*imeGetNativeMode)();
  // Rebuilds the computer players' lists of who produces what.
  void (*aiBuildProducerIndex)();
};
TABLE_ENTRIES(BootServices, musicServe, imeGetNativeMode, aiBuildProducerIndex)
extern BootServices gBootServices;

// Back to the library's music service and empty entries.
void BootServicesReset();
