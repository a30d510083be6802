/*
 * Holds the shared issuer table; a reset overwrites it with a default-built one.
 */
#include "game/input/issuer_calls.h"

InputIssuerCalls gInputIssuerCalls;

void InputIssuerCallsReset() { gInputIssuerCalls = InputIssuerCalls{}; }
