/*
 * Collects an archive's members as files in a staging folder inside the output folder, then has
 * the packer build the archive there. Add, AddMp3 and callers that write to PathFor themselves all
 * end in Added, which appends the name to a shared list. That list gives the next member number
 * and the packing order. Pack comes last, because it removes the staging folder.
 */
#include "content/builder/archive_stage.h"

#include <fstream>
#include <stdexcept>

#include "platform/media/media_writer.h"
#include "tools/qvz/core/pack_list_run.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/services/game_folder.h"

namespace content {

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The explicit flush brings out late write errors, which the stream's destructor would swallow;
  // a failed open or write is caught here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Names become pack-list tokens and member names: plain, short and free of
// the separators a pack list splits on.
void CheckName(std::string_view name) {
  if (name.empty() || name.size() > 12) throw std::runtime_error("bad member file name: " + std::string(name));
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!plain) throw std::runtime_error("bad member file name: " + std::string(name));
  }
}

}  // namespace

ArchiveStage::ArchiveStage(std::filesystem::path outDir, std::string archiveName, uint8_t method)
    : outDir_(std::move(outDir)), archiveName_(std::move(archiveName)), method_(method) {
  // Built from the fields, because the parameters have already been moved from.
  stageDir_ = outDir_ / (".stage_" + archiveName_);
  // Clears leftovers of an interrupted run, so Added cannot accept a stale file.
  std::filesystem::remove_all(stageDir_);
  std::filesystem::create_directories(stageDir_);
}

ArchiveStage::~ArchiveStage() {
  std::error_code ignored;
  // The error-code overload keeps the destructor from throwing; after Pack the folder is already
  // gone, which is no error.
  std::filesystem::remove_all(stageDir_, ignored);
}

void ArchiveStage::Add(uint32_t member, std::string_view fileName, std::string_view bytes) {
  // With two members added, only number 2 is accepted.
  if (member != names_.size()) {
    throw std::runtime_error(archiveName_ + ": " + std::string(fileName) + " is member " + std::to_string(names_.size()) +
                             ", not " + std::to_string(member));
  }
  WriteFile(PathFor(fileName), bytes);
  Added(fileName);
}

std::filesystem::path ArchiveStage::PathFor(std::string_view fileName) const {
  CheckName(fileName);
  return stageDir_ / std::string(fileName);
}

void ArchiveStage::AddMp3(std::string_view fileName, const std::vector<int16_t>& stereo, uint32_t rate,
                          uint32_t bitRate) {
  // Half the sample count is the number of left-right pairs: 8,820 samples make 4,410.
  if (!plat::media::WriteMp3File(PathFor(fileName), stereo.data(), stereo.size() / 2, rate, bitRate)) {
    throw std::runtime_error("cannot encode " + std::string(fileName));
  }
  Added(fileName);
}

void ArchiveStage::Added(std::string_view fileName) {
  // Checked again, since a caller may not have used PathFor.
  CheckName(fileName);
  if (!std::filesystem::is_regular_file(stageDir_ / std::string(fileName))) {
    throw std::runtime_error("member file was not written: " + std::string(fileName));
  }
  names_.emplace_back(fileName);
}

void ArchiveStage::Pack() {
  std::string list = "; " + archiveName_ + " of the sample content set\r\n";
  list += "/new /qvc " + archiveName_ + "\r\n";
  for (const std::string& name : names_) list += name + "\r\n";
  list += method_ == ARCHIVE_ZLIB ? "/zipcomp /wrtnow\r\n" : "/copy /wrtnow\r\n";
  WriteFile(stageDir_ / "pack.qvl", list);

  PackListRun run;
  {
    ScopedGameFolder folder(stageDir_);
    run = RunPackList("pack.qvl");
  }
  if (!run.Succeeded()) {
    std::string why = archiveName_ + ": packing failed";
    for (const std::string& failure : run.failures) why += "\n  " + failure;
    throw std::runtime_error(why);
  }
  // The move must precede the removal, because the finished archive lies inside the staging
  // folder.
  std::filesystem::rename(stageDir_ / archiveName_, outDir_ / archiveName_);
  std::filesystem::remove_all(stageDir_);
}

}  // namespace content
