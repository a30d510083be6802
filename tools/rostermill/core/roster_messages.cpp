/*
 * Hands the name to the platform's CP949 converter, keeping message code independent of it.
 */
#include "tools/rostermill/core/roster_messages.h"

#include "platform/cp949/cp949.h"

std::string RosterName(std::string_view cp949) { return plat::cp949::ToUtf8(cp949); }
