// The lock that keeps a second copy of the program from starting: held for
// the life of the process, and gone with it. It stands in for a named mutex as
// an abstract Unix socket named from the given bytes (and the user's id, so
// that, like a session's mutex, it is per user): no file is created and the
// kernel frees the name when the process ends, however it ends.
#pragma once

#include <string_view>

namespace plat {

class SingleInstanceLock {
 public:
  enum class Result { Held, AlreadyRunning, Failed };

  SingleInstanceLock() = default;
  ~SingleInstanceLock() { Release(); }
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // Takes the lock named by `name` (any bytes). AlreadyRunning when another
  // process holds it; Failed when no lock could be made.
  Result Acquire(std::string_view name);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plat
