// The Qt side of the window system: one top-level Qt window that shows the
// whole desktop, full screen, letterboxed and scaled, and hands the window
// system its input, its wake-ups and its native message boxes. This header
// holds no Qt type, so that the program's own code stays free of Qt.
#pragma once

#include <functional>

namespace plat {

// Starts Qt and the window system on the calling thread, runs `program` (the
// program's start-up, pump and exit) and ends both again; returns what the
// program returned.
int RunWithQtDesktop(int& argc, char** argv, const std::function<int()>& program);

}  // namespace plat
