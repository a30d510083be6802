/*
 * Holds the result screen's table of follow-up calls and empties it by assigning a fresh one.
 */
#include "game/frontend/results/result_screen.h"

ResultCalls gResultCalls;

void ResultCallsReset() { gResultCalls = ResultCalls{}; }
