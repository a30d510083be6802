// Device contexts lent by a DirectDraw surface, as GetDC and ReleaseDC on the
// surface: the surface stays locked while its context is out (for the
// primary that is the desktop's lock), so release it promptly.
#pragma once

#include "platform/display/surface.h"
#include "platform/win/gdi/dc.h"

namespace plat {

// DD_OK and a context over the whole surface, or the lock's failure (a lost
// or busy surface) and a null context.
HRESULT SurfaceGetDC(DirectDrawSurface& surface, HDC* dc);
// Frees the context and unlocks the surface.
HRESULT SurfaceReleaseDC(DirectDrawSurface& surface, HDC dc);

}  // namespace plat
