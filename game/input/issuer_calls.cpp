#include "game/input/issuer_calls.h"

IssuerCalls gIssuerCalls;

void IssuerCallsReset() { gIssuerCalls = IssuerCalls{}; }
