// One archive of the content set in the making. Its members are written as
// files into a folder of their own, then packed in the order they were added
// by a qvz pack list run through the packer's core, as the original tools
// packed the game's archives. Member names are the files' names (at most 12
// bytes are kept), so every member name is a plain file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class ArchiveStage {
 public:
  // `archiveName` is the archive's file name ("VK7_01.QVC"); `method` the
  // storage method of every member (stored or zlib).
  ArchiveStage(std::filesystem::path outDir, std::string archiveName, uint8_t method);
  ~ArchiveStage();
  ArchiveStage(const ArchiveStage&) = delete;
  ArchiveStage& operator=(const ArchiveStage&) = delete;

  // Writes the bytes as the next member, which must be number `member`.
  void Add(uint32_t member, std::string_view fileName, std::string_view bytes);
  // The path of the next member's file, for writers that make files
  // themselves; call Added after the file was written.
  std::filesystem::path PathFor(std::string_view fileName) const;
  void Added(std::string_view fileName);
  // Encodes stereo 16-bit samples as constant-bit-rate MP3 into the next
  // member's file; throws std::runtime_error naming the file when it fails.
  void AddMp3(std::string_view fileName, const std::vector<int16_t>& stereo, uint32_t rate, uint32_t bitRate);

  size_t MemberCount() const { return names_.size(); }
  const std::string& ArchiveName() const { return archiveName_; }

  // Packs the members into the archive and moves it into the output folder,
  // replacing an older one; the staging folder is removed. Throws
  // std::runtime_error naming what failed.
  void Pack();

 private:
  std::filesystem::path outDir_;
  std::filesystem::path stageDir_;
  std::string archiveName_;
  uint8_t method_;
  std::vector<std::string> names_;
};

}  // namespace content
