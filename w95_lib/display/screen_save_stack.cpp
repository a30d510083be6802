#include <utility>

#include "w95_lib/display/display.h"

// Front-end screens push before they run a nested page or screen and pop when
// it returns. The stack holds as many copies as the screens nest.

void ScreenPushCopy() {
  DisplayState& d = gDisplayState;
  if (!d.directDraw || !d.backSurface) return;
  plat::SurfaceDesc desc;
  desc.flags = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
  desc.caps = plat::DDSCAPS_SYSTEMMEMORY;
  desc.width = static_cast<uint32_t>(d.width);
  desc.height = static_cast<uint32_t>(d.height);
  std::shared_ptr<plat::DirectDrawSurface> copy;
  const plat::HRESULT created = d.directDraw->CreateSurface(desc, &copy);
  d.lastResult = created;
  if (plat::Failed(created)) return;
  d.lastResult = copy->BltFast(0, 0, d.backSurface.get(), &d.sourceRect, plat::DDBLTFAST_NOCOLORKEY);
  d.saveStack.push_back(std::move(copy));
}

void ScreenPopCopy() {
  DisplayState& d = gDisplayState;
  if (d.saveStack.empty()) return;
  std::shared_ptr<plat::DirectDrawSurface> top = std::move(d.saveStack.back());
  d.saveStack.pop_back();
  if (d.backSurface)
    d.lastResult = d.backSurface->BltFast(0, 0, top.get(), &d.sourceRect, plat::DDBLTFAST_NOCOLORKEY);
}
