#include "game/input/layout_calls.h"

LayoutCalls gLayoutCalls;

void LayoutCallsReset() { gLayoutCalls = LayoutCalls{}; }
