// Feeds arbitrary bytes as a doodad file: its record is taken as the page's
// (as a load does once the version checks) and the canvas is rendered with
// every overlay, stepped, played and clicked, without reading or writing
// outside the record, the order or the canvas.
#include <cstdint>
#include <cstring>

#include "tools/rostermill/core/doodad_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DoodadPage page;
  page.Start(size > 916 ? 20 + data[916] % 90 : 66, size > 917 ? 20 + data[917] % 90 : 50);
  std::memcpy(&page.record, data, std::min(size, sizeof page.record));
  page.media.spriteBase = 0;
  page.media.sprites.push_back({"a.spz", 0});
  page.RecordToControls();
  for (int step = 0; step < 4; ++step) {
    page.Render();
    page.Tick();
    page.StepBack();
    page.StepBack();
  }
  page.StepLast();
  page.Render();
  for (int32_t x : {-40, 0, 1, 31, 32, 500}) page.ToggleCell(x, x / 2);
  page.ControlsToRecord();
  page.Play();
  page.Tick();
  page.Stop();
  page.media.sprites.clear();
  return 0;
}
