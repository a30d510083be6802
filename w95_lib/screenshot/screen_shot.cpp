#include "w95_lib/screenshot/screen_shot.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/fs/file_ops.h"
#include "w95_lib/display/display_state.h"

uint32_t gScreenShotCounter = 0;

void ScreenShotReset() { gScreenShotCounter = 0; }

bool SaveScreenShot(const std::filesystem::path& folder) {
  const DisplayState& d = gDisplayState;
  const auto* pixels = reinterpret_cast<const uint16_t*>(d.backPixels);
  if (pixels == nullptr || d.width <= 0 || d.height <= 0) return false;
  std::unique_ptr<uint8_t[]> picture;
  for (;;) {
    // The first name from the counter on that is not taken; the counter ends
    // one past the name used.
    char name[16];
    do {
      std::snprintf(name, sizeof name, "%08u.jpg", gScreenShotCounter);
      ++gScreenShotCounter;
    } while (plat::fs::Exists(folder, name));

    if (!picture) {
      const size_t bytes = static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 3;
      picture.reset(new (std::nothrow) uint8_t[bytes]);
      if (!picture) return false;
      ScreenToRgb24(picture.get(), pixels, d.width, d.height);
    }
    if (JpegWriteFile(folder, name, picture.get(), d.width, d.height)) return true;
    // Someone took the name in the meantime: go on with the next one.
    if (errno != EEXIST) return false;
  }
}
