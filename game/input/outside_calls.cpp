/*
 * Holds the shared outside-calls table; a reset replaces all its entries together.
 */
#include "game/input/outside_calls.h"

InputOutsideCalls gInputOutsideCalls;

void InputOutsideCallsReset() { gInputOutsideCalls = InputOutsideCalls{}; }
