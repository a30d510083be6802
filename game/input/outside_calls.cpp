#include "game/input/outside_calls.h"

OutsideCalls gOutsideCalls;

void OutsideCallsReset() { gOutsideCalls = OutsideCalls{}; }
