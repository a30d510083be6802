// The device-context stand-in in one include: objects, contexts, text, fills
// and lines, DIB drawing, and contexts lent by DirectDraw surfaces.
#pragma once

#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_dib.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/dc_surface.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
