// The lobbyd program of this build, which tests start as the server and as its
// password workers. The compile command names it relative to the build
// folder, so the objects come out the same wherever the checkout lies.
#pragma once

#include <string>

#include "testsupport/checkout_paths.h"

inline std::string LobbydProgram() { return testsupport::BuildPath(LOBBYD_PROGRAM).string(); }
