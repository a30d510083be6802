/*
 * Works on files and folders by name: queries, removal, renaming, listing, and reading or writing
 * whole files. Each operation resolves its names under the base folder, either here or through the
 * open functions of file.h, and gives up when that fails. Results of std::filesystem calls that
 * matter to the caller are moved from error codes into errno. ReplaceFile builds on the temporary
 * file, Rename and Remove to swap in new contents in one step.
 */
#include "platform/fs/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/cp949/cp949.h"
#include "platform/fs/fault_injector.h"
#include "platform/fs/file.h"

namespace plat::fs {
namespace fsys = std::filesystem;

namespace {

bool Fail(const std::error_code& ec) {
  errno = ec.value();
  return false;
}

}  // namespace

bool Exists(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return false;
  std::error_code ec;
  // The error_code form keeps exceptions in; a path that cannot be examined counts as not
  // existing.
  return fsys::exists(*path, ec);
}

bool IsFolder(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return false;
  std::error_code ec;
  return fsys::is_directory(*path, ec);
}

long long FileSize(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return -1;
  struct stat st {};
  if (::stat(path->c_str(), &st) != 0) return -1;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  return st.st_size;
}

bool Remove(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return false;
  return ::unlink(path->c_str()) == 0;
}

bool Rename(const fsys::path& base, std::string_view from, std::string_view to, Origin origin) {
  const std::optional<fsys::path> source = Resolve(base, from, origin);
  if (!source) return false;
  std::optional<fsys::path> target = ResolveForCreate(base, to, origin);
  if (!target) return false;
  if (*target == *source) {
    // The target name found the source itself by its case: the rename only
    // changes the case of the name, as it would on a case-blind disk.
    const std::optional<std::string> last = plat::cp949::NameToUtf8(LastComponent(to));
    if (!last) {
      errno = EILSEQ;
      return false;
    }
    target = source->parent_path() / *last;
  }
  if (fault::RenameShouldFail()) {
    errno = EIO;
    return false;
  }
  return std::rename(source->c_str(), target->c_str()) == 0;
}

bool MakeDirectoryPath(const fsys::path& base, std::string_view name, Origin origin) {
  const std::optional<fsys::path> path = ResolveForCreate(base, name, origin);
  if (!path) return false;
  std::error_code ec;
  const fsys::file_status st = fsys::status(*path, ec);
  // A folder that is already there is a success and takes no space, so it returns before the
  // disk-full fault is counted.
  if (fsys::is_directory(st)) return true;
  if (fsys::exists(st)) {
    errno = ENOTDIR;
    return false;
  }
  if (fault::DiskIsFull()) {
    errno = ENOSPC;
    return false;
  }
  fsys::create_directories(*path, ec);
  if (ec) return Fail(ec);
  return true;
}

std::optional<std::vector<DirEntry>> ListDirectory(const fsys::path& base, std::string_view name,
                                                   Origin origin) {
  const std::optional<fsys::path> path = Resolve(base, name, origin);
  if (!path) return std::nullopt;
  std::error_code ec;
  fsys::directory_iterator it(*path, ec);
  if (ec) {
    Fail(ec);
    return std::nullopt;
  }
  std::vector<DirEntry> entries;
  // A failed increment turns the iterator into the end iterator, so the loop just stops; the check
  // of ec after it tells a failure from a finished listing.
  for (; it != fsys::directory_iterator(); it.increment(ec)) {
    std::optional<std::string> cp949 = plat::cp949::NameFromUtf8(it->path().filename().native());
    // Names that cannot be converted are left out of the listing without an error.
    if (!cp949) continue;
    DirEntry entry;
    entry.name = std::move(*cp949);
    // Kept apart from ec so that one unreadable entry does not make the whole listing fail.
    std::error_code entry_ec;
    entry.is_folder = it->is_directory(entry_ec);
    if (!entry.is_folder && it->is_regular_file(entry_ec)) {
      const std::uintmax_t size = it->file_size(entry_ec);
      entry.size = entry_ec ? 0 : static_cast<long long>(size);
    }
    entries.push_back(std::move(entry));
  }
  if (ec) {
    Fail(ec);
    return std::nullopt;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<std::string> ReadWholeFile(const fsys::path& base, std::string_view name, Origin origin) {
  File file = OpenRead(base, name, origin);
  if (!file) return std::nullopt;
  return file.ReadAll();
}

// Empties an existing file before writing, so a failure can leave it empty or cut short;
// ReplaceFile keeps the old contents until the new ones are complete.
bool WriteWholeFile(const fsys::path& base, std::string_view name, std::string_view bytes, Origin origin) {
  File file = CreateFile(base, name, origin);
  if (!file) return false;
  if (!file.WriteAll(bytes)) return false;
  return file.Close();
}

bool ReplaceFile(const fsys::path& base, std::string_view name, std::string_view bytes, Origin origin) {
  std::optional<TempFile> temp = CreateTempBeside(base, name, origin);
  if (!temp) return false;
  // The order matters: the bytes are written, flushed and closed before the rename puts them under
  // the real name. The first step to fail skips the rest, and the old file stays as it was.
  const bool written = temp->file.WriteAll(bytes) && temp->file.Sync() && temp->file.Close() &&
                       Rename(base, temp->name, name, origin);
  if (!written) {
    // Closing and removing the temporary file may change errno, so the error that stopped the work
    // is saved and put back.
    const int error = errno;
    temp->file.Close();
    Remove(base, temp->name, origin);
    errno = error;
  }
  return written;
}

}  // namespace plat::fs
