#include "tools/qvz/core/archive_entry_name.h"

#include <cstdint>

#include "platform/cp949/cp949.h"

namespace {

// What follows the drive and the last folder separator ('\' or '/').
std::string_view FileNamePart(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ArchiveEntryName(std::string_view sourcePath) {
  if (sourcePath.size() <= kPackerNameLength) return std::string(sourcePath);
  const std::string_view name = FileNamePart(sourcePath);
  // Walk whole characters so a lead byte is never left without its trail.
  size_t end = 0;
  while (end < name.size()) {
    const size_t step = plat::cp949::IsLeadByte(static_cast<uint8_t>(name[end])) && end + 1 < name.size() ? 2 : 1;
    if (end + step > kPackerNameLength) break;
    end += step;
  }
  return std::string(name.substr(0, end));
}

bool ArchiveEntryNameCut(std::string_view sourcePath) {
  return sourcePath.size() > kPackerNameLength && FileNamePart(sourcePath).size() > kPackerNameLength;
}
