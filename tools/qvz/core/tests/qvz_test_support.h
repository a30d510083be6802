// What the packer's core tests share: a temporary current folder, a window
// stand-in that records what the document asked of it, and readers of the
// raw bytes of archives and bundles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "tools/qvz/core/pack_ui.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/services/game_folder.h"

namespace qvztest {

class RecordingUi : public PackUi {
 public:
  void RowsReset() override { ++resets; }
  void RowChanged(size_t row) override { changed.push_back(row); }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  std::optional<std::string> AskPackTarget(PackTarget kind) override {
    asked.push_back(kind);
    return target;
  }
  void AppendModeChanged() override { ++appendModeChanges; }
  void PathChanged() override { ++pathChanges; }

  int resets = 0;
  std::vector<size_t> changed;
  std::vector<std::string> messages;
  std::vector<PackTarget> asked;
  std::optional<std::string> target;  // what the Save dialog answers
  int appendModeChanges = 0;
  int pathChanges = 0;
};

// A test whose current folder is a fresh temporary folder.
class QvzFolderTest : public ::testing::Test {
 protected:
  QvzFolderTest() : scope_(dir_.path()) {}

  void Write(std::string_view name, std::string_view bytes) const { dir_.Write(name, bytes); }
  std::string Read(std::string_view name) const { return dir_.Read(name); }
  bool Exists(std::string_view name) const { return std::filesystem::exists(dir_ / name); }

  testsupport::TempGameDir dir_;

 private:
  ScopedGameFolder scope_;
};

inline ArchiveHeader HeaderOf(const std::string& archive) {
  return plat::LoadRecordAt<ArchiveHeader>(archive.data());
}
inline ArchiveEntry SlotOf(const std::string& archive, uint32_t index) {
  return plat::LoadRecordAt<ArchiveEntry>(archive.data() + ARCHIVE_HEADER_SIZE + index * ARCHIVE_ENTRY_SIZE);
}
// The stored bytes of member `index`.
inline std::string StoredBytesOf(const std::string& archive, uint32_t index) {
  const ArchiveHeader header = HeaderOf(archive);
  const ArchiveEntry entry = SlotOf(archive, index);
  return archive.substr(header.dataStart + entry.offset, entry.storedSize);
}

// Bytes of deterministic kinds.
inline std::string TextBytes(size_t count) {
  static const char kWords[] =
      "the archive packer writes members stored, coded or compressed; each row of the list becomes one "
      "member, named after its file, with a checksum of its bytes.\r\n";
  std::string out;
  while (out.size() < count) out += kWords;
  out.resize(count);
  return out;
}
inline std::string RandomBytes(size_t count, uint32_t seed) {
  std::string out(count, '\0');
  for (char& c : out) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

}  // namespace qvztest
