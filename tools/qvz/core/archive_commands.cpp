// The archive commands of the packer's document: pack the rows into an
// archive, list an archive, extract its members.
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "tools/common/text_format.h"
#include "tools/qvz/core/archive_entry_name.h"
#include "tools/qvz/core/archive_pack.h"
#include "tools/qvz/core/dbc_decoder.h"
#include "tools/qvz/core/pack_document.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"

namespace {

constexpr size_t kListingDashes = 72;
constexpr size_t kTotalsDashes = 56;

// 100 - stored x 100 / original; an empty member (or archive) saved nothing.
double Ratio(double stored, double original) { return original == 0 ? 0.0 : 100.0 - stored * 100.0 / original; }

const char* MethodText(uint8_t method) {
  switch (method) {
    case ARCHIVE_STORED:
      return "Copy";
    case ARCHIVE_DBC:
      return "DBC";
    case ARCHIVE_ZLIB:
      return "ZIP";
    default:
      return "UNKNOWN";
  }
}

// Reads and checks an archive's header; false when the file is not an archive.
bool ReadArchiveHeader(const plat::fs::File& file, ArchiveHeader* header) {
  uint8_t bytes[ARCHIVE_HEADER_SIZE];
  if (file.ReadAt(0, bytes, sizeof bytes) != static_cast<long long>(sizeof bytes)) return false;
  *header = plat::LoadRecordAt<ArchiveHeader>(bytes);
  return ArchiveHeaderValid(*header, file.Size());
}

// A member name that names a file in the extraction folder and nowhere else.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

// The member's original bytes, decoded as its method says; null when the
// member cannot be read or decoded whole.
std::unique_ptr<uint8_t[]> LoadMember(std::string_view archivePath, uint32_t index, const ArchiveEntry& entry) {
  ArchiveReader reader;
  if (entry.method != ARCHIVE_DBC) {
    std::unique_ptr<uint8_t[]> bytes = reader.LoadEntryAlloc(archivePath, index, 1);
    // A zlib stream that inflates to fewer bytes than the slot says is short.
    if (!bytes || reader.Entry().unpackedSize != entry.unpackedSize) return nullptr;
    return bytes;
  }
  if (!reader.OpenEntry(archivePath, index)) return nullptr;
  std::unique_ptr<uint8_t[]> coded(new (std::nothrow) uint8_t[entry.storedSize + 1]);
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[entry.unpackedSize + 1]);
  if (!coded || !bytes) return nullptr;
  if (reader.ArchiveFile().ReadAt(reader.MemberFileOffset(), coded.get(), entry.storedSize) !=
      static_cast<long long>(entry.storedSize)) {
    return nullptr;
  }
  if (!DbcDecode({coded.get(), entry.storedSize}, {bytes.get(), entry.unpackedSize})) return nullptr;
  return bytes;
}

}  // namespace

void PackDocument::PackArchive(uint8_t method) {
  if (mode_ > DocMode::kBundleListed) {
    Fail(kMessageNotWriteable);
    return;
  }
  const std::vector<size_t> files = rows_.FileRows();
  if (files.empty()) return;
  const uint32_t capacity = static_cast<uint32_t>(files.size());
  ui_.RowsReset();
  const std::string target = ChooseTarget(PackTarget::kArchive);
  if (target.empty()) return;
  // New mode builds the archive beside the target and renames it over the
  // target only when every row went in: a failed row never leaves a partial
  // archive in place of a good one. Append mode adds to the target itself (each add
  // leaves the archive whole).
  const std::string building = appendMode_ ? target : target + ".new";
  if (!appendMode_) plat::fs::Remove(GameFolder(), building);

  int added = 0;
  int errors = 0;
  for (size_t row : files) {
    SetStatus(row, kStatusWriting);
    const std::string source = rows_[row].text;
    errno = 0;
    bool ok = false;
    const char* done = "";
    switch (method) {
      case ARCHIVE_DBC:
        ok = ArchiveAddDbc(building, source, capacity);
        done = "DBC OK";
        break;
      case ARCHIVE_ZLIB:
        ok = ArchiveAddZip(building, source, capacity);
        done = "ZIP OK";
        break;
      default:
        ok = ArchiveAddCopy(building, source, capacity);
        done = "Copy OK";
        break;
    }
    if (ok) {
      ++added;
      std::string status = done;
      if (ArchiveEntryNameCut(source)) {
        // The member's name is what the game's lists must use: say it.
        const std::string note = "member name cut to " + std::to_string(kPackerNameLength) + " bytes: '" +
                                 ArchiveEntryName(source) + "'";
        status += " - " + note;
        ReportRow(row, note, {}, false);
      }
      SetStatus(row, status);
    } else {
      ++errors;
      const char* reason = errno != 0 ? std::strerror(errno) : "the target is not an archive or cannot take it";
      SetStatus(row, kStatusOpenError, true, reason);
    }
  }
  packedFiles_ += added;
  AppendTotals(added + errors, errors, kTotalsDashes);
  if (!appendMode_) ReplaceWithBuilt(building, target, errors);
}

void PackDocument::ReplaceWithBuilt(const std::string& built, const std::string& target, int failedRows) {
  const std::filesystem::path& folder = GameFolder();
  // A pack with a failed row, a missing file or one that could not be
  // written, is not the archive the rows ask for: the one that was there
  // stays, and none is made where there was none.
  if (failedRows > 0) {
    plat::fs::Remove(folder, built);
    Fail(target + (plat::fs::Exists(folder, target) ? ": kept as it was, " : ": not written, ") +
         std::to_string(failedRows) + " of the rows failed");
    return;
  }
  if (!plat::fs::Exists(folder, built)) return;  // no row was added
  if (!plat::fs::Rename(folder, built, target)) {
    const std::string reason = std::strerror(errno);
    plat::fs::Remove(folder, built);
    Fail(target + ": cannot be replaced", reason);
  }
}

void PackDocument::PackArchiveZip() { PackArchive(ARCHIVE_ZLIB); }

bool PackDocument::ListArchive(std::string_view path) {
  OnNewDocument();
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), path);
  if (!file) return false;
  ArchiveHeader header{};
  if (!ReadArchiveHeader(file, &header)) {
    mode_ = DocMode::kPlain;
    Fail("Not QVC file !");
    return false;
  }

  const std::string dashes(kListingDashes, '-');
  AppendNote(dashes);
  AppendNote(" file no     file name     original   compressed    ratio chksum method ");
  AppendNote(dashes);
  double totalOriginal = 0;
  double totalStored = 0;
  for (uint32_t i = 0; i < header.usedCount; ++i) {
    uint8_t bytes[ARCHIVE_ENTRY_SIZE];
    const long long at = ARCHIVE_HEADER_SIZE + static_cast<long long>(i) * ARCHIVE_ENTRY_SIZE;
    if (file.ReadAt(at, bytes, sizeof bytes) != static_cast<long long>(sizeof bytes)) break;
    const ArchiveEntry entry = plat::LoadRecordAt<ArchiveEntry>(bytes);
    std::string name = Printf("%12s", std::string(ArchiveEntryNameOf(entry)).c_str());
    name.resize(12);
    AppendNote(Printf("%8ld  %14s   %10ld   %10ld   %5.0lf%%   %4x  %s", static_cast<long>(i), name.c_str(),
                      static_cast<long>(entry.unpackedSize), static_cast<long>(entry.storedSize),
                      Ratio(entry.storedSize, entry.unpackedSize), static_cast<unsigned>(entry.checksum),
                      MethodText(entry.method)));
    totalOriginal += entry.unpackedSize;
    totalStored += entry.storedSize;
  }
  AppendNote(dashes);
  AppendNote(Printf("%8ld file(s)         %10.0lf   %10.0lf   %5.0lf%%", static_cast<long>(header.usedCount),
                    totalOriginal, totalStored, Ratio(totalStored, totalOriginal)));
  AppendNote(Printf("%8ld of empty dir(s)", static_cast<long>(header.capacity - header.usedCount)));
  const size_t last = AppendNote(dashes);
  ui_.RowsReset();
  ui_.RowChanged(last);
  return true;
}

void PackDocument::ArchiveExtractAll(std::string_view archivePath) {
  const std::string dashes(kListingDashes, '-');
  AppendNote(dashes);
  const size_t head = AppendNote(Printf("Extract %s", std::string(archivePath).c_str()));
  AppendNote(dashes);
  ui_.RowsReset();

  // Members are written beside the archive, and only there.
  const std::optional<std::filesystem::path> folder =
      plat::fs::Resolve(GameFolder(), plat::fs::FolderPart(archivePath));
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), archivePath);
  ArchiveHeader header{};
  if (!folder || !file || !ReadArchiveHeader(file, &header)) {
    SetStatus(head, kStatusOpenError, true);
    AppendTotals(0, 1, kTotalsDashes);
    return;
  }
  file.Close();

  int errors = 0;
  for (uint32_t i = 0; i < header.usedCount; ++i) {
    ArchiveReader slot;
    if (!slot.OpenEntry(archivePath, i)) {
      SetStatus(AppendNote(Printf("%u", i)), kStatusReadError, true);
      ++errors;
      continue;
    }
    const ArchiveEntry entry = slot.Entry();
    slot.Close();
    const std::string name(ArchiveEntryNameOf(entry));
    const size_t row = AppendNote(name);
    ui_.RowsReset();
    if (!IsPlainFileName(name)) {
      SetStatus(row, "Refused name !", true);
      ++errors;
      continue;
    }
    const std::unique_ptr<uint8_t[]> bytes = LoadMember(archivePath, i, entry);
    if (!bytes) {
      SetStatus(row, kStatusReadError, true);
      ++errors;
      continue;
    }
    if (ArchiveChecksum(bytes.get(), entry.unpackedSize) != entry.checksum) {
      SetStatus(row, "Checksum Error !", true);
      ++errors;
      continue;
    }
    const std::string_view content(reinterpret_cast<const char*>(bytes.get()), entry.unpackedSize);
    if (!plat::fs::ReplaceFile(*folder, name, content, plat::fs::Origin::kOutside)) {
      SetStatus(row, kStatusWriteError, true);
      ++errors;
      continue;
    }
    SetStatus(row, "Extract OK");
  }
  AppendTotals(static_cast<int>(header.usedCount), errors, kTotalsDashes);
}
