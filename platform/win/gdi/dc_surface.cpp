/*
 * Lends a locked surface as a drawing context. SurfaceGetDC locks and wraps the pixels,
 * SurfaceReleaseDC frees the context and then unlocks, so each successful get needs one release.
 */
#include "platform/win/gdi/dc_surface.h"

namespace plat {

HRESULT SurfaceGetDC(DirectDrawSurface& surface, HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  SurfaceDesc desc;
  const HRESULT result = surface.Lock(nullptr, &desc, DDLOCK_WAIT);
  if (result != DD_OK) return result;
  DcTarget target;
  target.pixels = static_cast<uint16_t*>(desc.surface);
  // The lock gives the pitch in bytes, the target counts 16-bit pixels: 1280 becomes 640.
  target.pitch = desc.pitch / 2;
  target.width = static_cast<int32_t>(desc.width);
  target.height = static_cast<int32_t>(desc.height);
  target.rgb555 = desc.pixelFormat.greenMask == 0x03E0;
  *dc = CreateSurfaceDC(target);
  return DD_OK;
}

HRESULT SurfaceReleaseDC(DirectDrawSurface& surface, HDC dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  DeleteDC(dc);
  return surface.Unlock(nullptr);
}

}  // namespace plat
