#include <sys/mman.h>

#include "platform/fs/file.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/ui_page/ui_page_parts.h"

// The sound channels load a WAVE from an open file at its position. A page's
// WAVE chunk has been read into memory, so it goes to them as an anonymous
// in-memory file holding exactly the chunk: the WAVE's own sizes are then
// checked against the chunk and can never reach the bytes after it.
int32_t UiPageLoadWave(std::span<const uint8_t> bytes) {
  const int fd = memfd_create("ui-page-wave", MFD_CLOEXEC);
  if (fd < 0) return -1;
  plat::fs::File file(fd, "ui-page-wave");
  if (!file.WriteAll(bytes.data(), bytes.size()) || !file.Seek(0)) return -1;
  return WaveLoadFromHandle(file);
}
