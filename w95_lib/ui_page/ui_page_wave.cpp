#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/ui_page/ui_page_parts.h"

// A page's WAVE chunk has been read into memory whole; its own sizes are
// checked against the chunk and can never reach the bytes after it.
int32_t UiPageLoadWave(std::span<const uint8_t> bytes) { return WaveLoadFromMemory(bytes); }
