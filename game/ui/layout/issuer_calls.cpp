/*
 * Holds the shared table of order and ability entries and empties it.
 */
#include "game/ui/layout/issuer_calls.h"

LayoutIssuerCalls gLayoutIssuerCalls;

void LayoutIssuerCallsReset() { gLayoutIssuerCalls = {}; }
