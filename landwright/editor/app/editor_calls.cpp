/*
 * Holds the editor's one call table; a reset drops callbacks installed earlier.
 */
#include "landwright/editor/app/editor_calls.h"

LandwrightCalls gLandwrightCalls;

void LandwrightCallsReset() { gLandwrightCalls = LandwrightCalls{}; }
