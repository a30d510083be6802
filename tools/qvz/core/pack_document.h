// The packer's document: the file list, what it currently shows (a plain
// list, a loaded pack list, or the listing of a bundle or an archive), the
// append or new mode of the pack commands, the document's path (the target
// of the pack commands) and the loaded pack list. The window program is a
// thin shell over it; every command of the packer is an operation here.
//
// Texts and paths are CP949; paths are Windows-style names below the game
// folder (the packer's current folder), absolute ones starting at the root.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/qvz/core/file_list.h"
#include "tools/qvz/core/pack_script.h"
#include "tools/qvz/core/pack_ui.h"

// What the list shows.
enum class DocMode : int {
  kPlain = 0,             // a list of files
  kPackList = 1,          // a pack list was loaded
  kBundleListed = 2,      // the listing of a ".qvz"
  kSmallBundleListed = 3, // the listing of a ".qvs"
  kArchiveListed = 4,     // the listing of a ".qvc"
};

// One message of a run for the terminal, CP949: the place (the pack list and
// its line, when the row came from one), what failed and why, or a note.
struct PackReport {
  std::string text;
  bool failed = true;  // false: a note, such as a member name that was cut
};

// Row statuses and messages.
inline constexpr char kStatusWriting[] = "Writing...";
inline constexpr char kStatusOpenError[] = "Open Error !";
inline constexpr char kStatusReadError[] = "Read Error !";
inline constexpr char kStatusWriteError[] = "Write Error !";
inline constexpr char kMessageNotWriteable[] = "Not Writeable data !";

class PackDocument : public PackScriptSink {
 public:
  explicit PackDocument(PackUi& ui);
  ~PackDocument() override = default;
  PackDocument(const PackDocument&) = delete;
  PackDocument& operator=(const PackDocument&) = delete;

  PackUi& Ui() { return ui_; }
  FileList& Rows() { return rows_; }
  const FileList& Rows() const { return rows_; }
  DocMode Mode() const { return mode_; }
  bool AppendMode() const { return appendMode_; }
  void SetAppendMode(bool append);
  const std::string& Path() const { return path_; }
  void SetPath(std::string path);
  PackScript& Script() { return script_; }
  const PackScript& Script() const { return script_; }

  // Everything that failed, and the notes, since the document was made new
  // or opened, in order: one report per failed row, refused command or
  // noted row. An unattended run ends with a failure status when any failed.
  const std::vector<PackReport>& Reports() const { return reports_; }
  // The texts of the failed reports.
  std::vector<std::string> Failures() const;
  // Rows packed into an archive or a bundle since then.
  int PackedFiles() const { return packedFiles_; }

  // New document: empty list, mode 0, no path. The append mode stays.
  void OnNewDocument();
  // Opens by the file's real extension (compared without regard to case;
  // the path is used as given): ".qvl" loads a pack list, ".qvz" and ".qvs"
  // list a bundle, ".qvc" lists an archive. On success the document's path
  // is the file's.
  bool OpenByExtension(std::string_view path);
  // Writes the rows that name files as a pack list, one per line, and makes
  // it the document's path.
  bool SaveList(std::string_view path);

  // Appends dropped files as rows (the caller sorts afterwards if it wishes).
  void AppendFiles(const std::vector<std::string>& paths);

  // Runs the loaded pack list to its end; false when nothing was loaded.
  bool RunPackScript();

  // Packs every row that names a file into an archive, one member per row,
  // with storage method 0, 1 or 2.
  void PackArchive(uint8_t method);
  // PackArchive with method 2.
  void PackArchiveZip();
  // Packs every row that names a file into a sprite bundle.
  void PackSpriteBundle();

  // Listings; each empties the list first.
  bool ListArchive(std::string_view path);
  bool ViewSpriteBundle(std::string_view path);
  bool ViewSmallSpriteBundle(std::string_view path);

  // Writes every member of the archive as a file into the archive's own
  // folder, decoded as its method says and checked against its checksum;
  // appends one row per member with its outcome. Members whose names are not
  // plain file names are refused.
  void ArchiveExtractAll(std::string_view archivePath);

  // PackScriptSink. The pack list's /wrtnow: the given append mode and
  // output, then the pack command of the output kind over all rows.
  void WriteNow(PackOutput output, const std::string& outputName, bool appendMode, uint8_t method) override;
  size_t Note(std::string text, int line) override;
  void Status(size_t row, std::string status, bool failed, std::string reason) override;

  // A row of the packer's own (a listing line, a total); returns its index.
  size_t AppendNote(std::string text, std::string status = {});
  // Sets a row's status and shows it; a failing status is also reported,
  // with `reason` after it.
  void SetStatus(size_t row, std::string status, bool failed = false, std::string_view reason = {});
  // Records a failure that has no row, and shows its message.
  void Fail(std::string message, std::string_view reason = {});
  // Reports a row: its place, its text, `what` and the reason after it.
  void ReportRow(size_t row, std::string_view what, std::string_view reason, bool failed);
  // The end of a pack in new mode: the archive built beside the target
  // takes its place only when no row failed; otherwise it is removed and the
  // target left as it was.
  void ReplaceWithBuilt(const std::string& built, const std::string& target, int failedRows);

 private:
  // The target of a pack command: the document's path, unless there is none
  // or it is a pack list, then what the Save dialog gives. Empty on Cancel.
  std::string ChooseTarget(PackTarget kind);
  void AppendTotals(int files, int errors, size_t dashes);
  // Lists a bundle whose header has `magic` and whose slots are `slotSize`
  // bytes, one row per slot made by `slotLine`.
  bool ViewBundle(std::string_view path, uint32_t magic, uint32_t slotSize, const char* notBundle,
                  std::string (*slotLine)(uint32_t, const uint8_t*));
  // The end of a script run: its append mode and output become the
  // document's.
  void TakeScriptOutput();

  PackUi& ui_;
  FileList rows_;
  DocMode mode_ = DocMode::kPlain;
  bool appendMode_ = false;
  std::string path_;
  PackScript script_;
  std::vector<PackReport> reports_;
  int packedFiles_ = 0;
};

// The real extension of a path's last component, lower-cased ASCII, dot
// included ("" when none): "walk.qvl.bak" gives ".bak".
std::string PathExtension(std::string_view path);
