// The main of a program that is one dialog: "--help" prints the usage, any
// other argument is a wrong command line (status 2), no display says that
// one is needed (status 1); otherwise the application is made and
// `initInstance` runs the dialog modally, and the program ends with it
// (status 0).
#pragma once

#include <functional>

namespace plat::appkit {

int DialogProgramMain(int argc, char** argv, const char* program, const char* usage,
                      const std::function<void()>& initInstance);

}  // namespace plat::appkit
