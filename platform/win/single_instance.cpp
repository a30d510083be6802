/*
 * Binds a Unix socket to an abstract name and keeps it open as a lock. The kernel refuses a second
 * bind of a name in use, so one call both tests and takes it. The open descriptor in fd_ is the
 * whole state; nothing listens or connects.
 */
#include "platform/win/single_instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace plat {

SingleInstanceLock::Result SingleInstanceLock::Acquire(std::string_view name) {
  // A lock already held is given up first, even if the new one then cannot be taken.
  Release();
  // The abstract name: a NUL, the user's id, a slash and the name's bytes, as
  // many as fit.
  std::string abstractName = std::to_string(static_cast<unsigned long>(getuid())) + "/";
  abstractName.append(name.data(), name.size());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  size_t room = sizeof(address.sun_path) - 1;
  size_t length = std::min(abstractName.size(), room);
  std::memcpy(address.sun_path + 1, abstractName.data(), length);

  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Result::Failed;
  // The size covers just the bytes used, because every byte within it, NULs included, counts as
  // part of an abstract name.
  socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    // Saved before close, which may change errno.
    int error = errno;
    close(fd);
    return error == EADDRINUSE ? Result::AlreadyRunning : Result::Failed;
  }
  fd_ = fd;
  return Result::Held;
}

void SingleInstanceLock::Release() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace plat
