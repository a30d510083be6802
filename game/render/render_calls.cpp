/*
 * Holds the table of frame callbacks; a reset leaves its entries unset.
 */
#include "game/render/render_calls.h"

RenderFrameCalls gRenderFrameCalls;

void RenderFrameCallsReset() { gRenderFrameCalls = RenderFrameCalls{}; }
