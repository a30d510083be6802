/*
 * Holds the shared layout table; a reset drops whatever start-up or a test filled in.
 */
#include "game/input/layout_calls.h"

InputLayoutCalls gInputLayoutCalls;

void InputLayoutCallsReset() { gInputLayoutCalls = InputLayoutCalls{}; }
