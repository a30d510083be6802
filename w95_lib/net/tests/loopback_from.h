// A loopback client bound to a loopback address of the test's choosing
// (127.0.0.2 and so on), so that a server sees several machines.
#pragma once

#include <cstdint>

#include "testsupport/loopback.h"

namespace nettest {

testsupport::Socket ConnectLoopbackFrom(const char* fromAddress, uint16_t port);

}  // namespace nettest
