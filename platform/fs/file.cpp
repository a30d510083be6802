/*
 * Wraps a POSIX descriptor in a File that owns it, and opens files by names looked up under a base
 * folder. The open functions first turn the name into a disk path, then pass it with their flags
 * to OpenResolved, which makes the File or returns a closed one with errno set. Reads share one
 * loop that copes with short and interrupted reads. Writes and creations ask the fault injector
 * before they touch the disk.
 */
#include "platform/fs/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "platform/fs/fault_injector.h"

namespace plat::fs {
namespace fsys = std::filesystem;

namespace {

// Reads until `count` bytes are in, the file ends or a read fails; a read
// that a signal interrupted is made again. `readOnce(out, want, done)` is one
// read of at most `want` bytes into `out`, `done` bytes into the whole.
template <class ReadOnce>
long long ReadFully(void* buffer, std::size_t count, ReadOnce readOnce) {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = readOnce(out + done, count - done, done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

}  // namespace

File::~File() { Close(); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), disk_path_(std::move(other.disk_path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    disk_path_ = std::move(other.disk_path_);
  }
  return *this;
}

long long File::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  return ReadFully(buffer, count, [&](char* out, std::size_t want, std::size_t) { return ::read(fd_, out, want); });
}

bool File::ReadExact(void* buffer, std::size_t count) {
  const long long n = Read(buffer, count);
  if (n < 0) return false;
  // The short read has already moved the position; a caller that wants to try again must seek back
  // first.
  if (static_cast<std::size_t>(n) != count) {
    errno = EIO;
    return false;
  }
  return true;
}

long long File::ReadAt(long long offset, void* buffer, std::size_t count) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (offset < 0) {
    errno = EINVAL;
    return -1;
  }
  return ReadFully(buffer, count, [&](char* out, std::size_t want, std::size_t done) {
    // pread leaves the file position alone, so each further read must add what is already in: at
    // offset 100, after 40 bytes, the next one starts at 140.
    return ::pread(fd_, out, want, static_cast<off_t>(offset) + static_cast<off_t>(done));
  });
}

std::optional<std::string> File::ReadAll() {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const long long n = Read(chunk, sizeof chunk);
    if (n < 0) return std::nullopt;
    bytes.append(chunk, static_cast<std::size_t>(n));
    // Read comes up short only at the end of the file, so a short chunk is the last. A file of
    // exactly 65536 bytes takes a second read that returns 0.
    if (static_cast<std::size_t>(n) < sizeof chunk) return bytes;
  }
}

bool File::WriteAll(const void* bytes, std::size_t count) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (count == 0) return true;  // takes no space, so no fault applies
  std::size_t limit = count;
  // Asked once per WriteAll, however many system writes follow, so the countdown goes by calls. A
  // short write of 5 bytes stores 2; one of 1 byte stores none and still fails.
  switch (fault::BeforeWrite()) {
    case fault::WriteOutcome::kWhole:
      break;
    case fault::WriteOutcome::kShort:
      limit = count / 2;
      break;
    case fault::WriteOutcome::kDiskFull:
      errno = ENOSPC;
      return false;
  }
  const auto* in = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd_, in + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without this, a write that keeps storing nothing and reports no error would loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (limit < count) {
    errno = EIO;
    return false;
  }
  return true;
}

bool File::Seek(long long offset) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

long long File::Tell() const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  return ::lseek(fd_, 0, SEEK_CUR);
}

long long File::Size() const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::Truncate(long long size) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool File::Sync() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  return ::fsync(fd_) == 0;
}

// Closing a closed File succeeds, so the destructor may follow an explicit Close. The destructor
// drops the result; a caller that needs it must call Close itself.
bool File::Close() {
  if (fd_ < 0) return true;
  // The descriptor is gone after close even when it reports an error; never
  // close it twice.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

namespace {

File OpenResolved(const fsys::path& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return File();
  struct stat st {};
  // A folder can be opened with O_RDONLY, so the type is checked on the descriptor itself. When
  // fstat fails, st is still zeroed and errno gives the reason, which is saved because close may
  // change it.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return File();
  }
  return File(fd, path);
}

// Names from outside never write through a link in their last component:
// the link could be replaced between the check and the open.
int CreateFlags(Origin origin) { return origin == Origin::kOutside ? O_NOFOLLOW : 0; }

}  // namespace

File OpenRead(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return File();
  return OpenResolved(*path, O_RDONLY);
}

File OpenReadWrite(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return File();
  return OpenResolved(*path, O_RDWR | CreateFlags(origin));
}

File CreateFile(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = ResolveForCreate(base, name, origin);
  if (!path) return File();
  // Comes after the name is resolved, so a name that fails there does not use up a step of the
  // countdown.
  if (fault::DiskIsFull()) {
    errno = ENOSPC;
    return File();
  }
  return OpenResolved(*path, O_RDWR | O_CREAT | O_TRUNC | CreateFlags(origin));
}

File CreateNewFile(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = ResolveForCreate(base, name, origin);
  if (!path) return File();
  if (fault::DiskIsFull()) {
    errno = ENOSPC;
    return File();
  }
  return OpenResolved(*path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
}

std::optional<TempFile> CreateTempBeside(const fsys::path& base, std::string_view name, Origin origin) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  // sizeof counts the closing NUL: 37 for the 36 characters, so the last index to pick is 35.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);

  // Asked once before the loop, so retries after a name clash count as a single creation.
  if (fault::DiskIsFull()) {
    errno = ENOSPC;
    return std::nullopt;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp_name(FolderPart(name));
    temp_name += ".fen-";
    for (int i = 0; i < 8; ++i) temp_name += kLetters[pick(random)];
    temp_name += ".tmp";
    const std::optional<fsys::path> path = ResolveForCreate(base, temp_name, origin);
    if (!path) return std::nullopt;
    File file = OpenResolved(*path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
    if (file) return TempFile{std::move(file), std::move(temp_name)};
    // Only a name already taken is worth another draw; other errors would come back each time, so
    // they end the search with errno kept.
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

}  // namespace plat::fs
