// Appends members to packed archives (archive_format.h), creating an archive
// when the file is missing or empty and growing its directory when every slot
// is taken. Members already there are never changed or moved: a new member's
// bytes go to the end of the file and its slot is the next free one.
//
// Every add is all or nothing. An add that fits the directory appends in place
// and enters the member by writing its slot and then the header; a failure
// before that point cuts the file back to its old length. An add that creates
// the archive or must grow its directory builds the whole new archive in a
// temporary file beside it (same folder, unique name) and, when the member is
// complete, flushes it and renames it over the archive in one step; any
// failure removes the temporary file. So a failed add leaves the archive byte
// for byte as it was, and an interrupted one leaves it readable.
//
// Calling order: BeginEntry, any number of WriteEntryData, EndEntry, Close.
// The archive stays open between EndEntry and Close (or the next BeginEntry);
// a member begun but not ended when the writer closes is discarded. A failed
// write or end discards the member and closes the writer.
//
// Archive and file paths are Windows-style names resolved below the game
// folder. A name that comes from outside the program (a map downloaded from a
// peer or the lobby, a replay's name, a name read from a map or saved game)
// must be given with Origin::kOutside, which never reaches outside the game
// folder ("..", absolute and drive names are refused; the temporary file of a
// growth is made beside the archive with the same confinement). The map
// download and the replay writer use that form; the program's own saves and
// tools' archives named by their users use the local one. One thread writes
// at a time; the function form shares gArchiveWriter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/file.h"
#include "platform/fs/read_buffer.h"
#include "w95_lib/archive/archive_format.h"

struct z_stream_s;

class ArchiveWriter {
 public:
  ArchiveWriter() = default;
  ~ArchiveWriter() { Close(); }
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Closes any open archive, opens (or starts) `archivePath` and reserves the
  // next slot for a member named by the first 12 bytes of `name`, growing a
  // full directory by `growthStep` slots (a new archive gets `growthStep`
  // slots). `method` ARCHIVE_ZLIB compresses; every other value stores. False
  // when the archive cannot be opened or created, an existing file is not an
  // archive, or the directory cannot grow (a growth step of 0 cannot).
  bool BeginEntry(std::string_view archivePath, std::string_view name, uint32_t growthStep, uint8_t method,
                  plat::fs::Origin origin = plat::fs::Origin::kLocal);
  // Appends `count` bytes to the member: as they are, or, for a zlib member,
  // as one zlib stream of their own (so a zlib member is written in one call).
  // Adds them to the unpacked size and the checksum.
  bool WriteEntryData(const void* data, uint32_t count);
  // Enters the member into the directory.
  bool EndEntry();
  // Closes the archive, discarding a member not yet ended.
  void Close();

  // For members encoded by the caller (a packer's own coding, or zlib bytes
  // copied from another archive): appends bytes as they are to the stored
  // bytes only, and sets what the slot says of the decoded member.
  bool WriteStoredData(const void* data, uint32_t count);
  void SetEntryContent(uint32_t unpackedSize, uint16_t checksum, uint8_t method);

  bool IsOpen() const { return open_; }
  const std::string& ArchivePath() const { return path_; }
  const ArchiveHeader& Header() const { return header_; }
  const ArchiveEntry& Entry() const { return entry_; }
  uint32_t Slot() const { return slot_; }

 private:
  bool Append(const void* data, size_t count);
  // Compresses `count` bytes into one zlib stream, byte for byte what zlib's
  // compress makes; *packed is the stream's length. nullptr on failure.
  const uint8_t* Compress(const void* data, uint32_t count, size_t* packed, std::unique_ptr<uint8_t[]>& large);
  bool StageGrownArchive(const plat::fs::File* archive, long long size, uint32_t growthStep);
  // Discards the member in progress (cutting the file back, or removing the
  // temporary file) and closes; always returns false.
  bool Abandon();

  std::filesystem::path base_;
  plat::fs::Origin origin_ = plat::fs::Origin::kLocal;  // how path_ and the temporary name resolve
  std::string path_;
  plat::fs::File file_;
  bool open_ = false;
  bool inEntry_ = false;
  bool staged_ = false;      // file_ is a temporary file that replaces the archive at EndEntry
  std::string stagedName_;   // its name
  ArchiveHeader header_{};   // the header as on disk (or as staged)
  ArchiveEntry entry_{};
  uint32_t slot_ = 0;
  long long entryStart_ = 0;  // file length when the member began
  long long end_ = 0;         // file length now
  // Kept from one member to the next: the compressor's state (reset for each
  // member, as a new one would start) and room for its output up to 4 MiB. A
  // save writes twenty members; fresh memory for each cost as much as
  // compressing them.
  struct DeflateEnd {
    void operator()(z_stream_s* stream) const;
  };
  std::unique_ptr<z_stream_s, DeflateEnd> deflater_;
  plat::fs::KeptBuffer packed_{size_t{4} << 20};
};

// The function form's writer.
extern ArchiveWriter gArchiveWriter;

bool ArchiveBeginEntry(std::string_view archivePath, std::string_view name, uint32_t growthStep, uint8_t method,
                       plat::fs::Origin origin = plat::fs::Origin::kLocal);
bool ArchiveWriteEntryData(const void* data, uint32_t count);
bool ArchiveEndEntry();
void ArchiveWriterClose();

// Begin, one write, end, close.
bool ArchiveAddEntry(std::string_view archivePath, std::string_view name, const void* data, uint32_t count,
                     uint32_t growthStep, uint8_t method, plat::fs::Origin origin = plat::fs::Origin::kLocal);
// Adds the whole file `filePath` as a new member named by the first 12 bytes
// of that path (growth step 20). Methods 0 and 1 store it, copied in chunks;
// 2 compresses it; other methods fail. Both names resolve with `origin`.
bool ArchiveAddFile(std::string_view archivePath, std::string_view filePath, uint8_t method, plat::fs::Origin origin = plat::fs::Origin::kLocal);
// Adds a copy of member `sourceIndex` of `sourceArchive` as a new member named
// by the first 12 bytes of the source archive's path (growth step 20), loading
// it through gArchiveReader. Method 0 stores the decoded bytes; 2 copies a
// zlib member's stream as it is and compresses a stored one. Method 1, other
// methods and DBC sources (which cannot be decoded) fail before anything is
// written. Both archive names resolve with `origin`.
bool ArchiveAddFromArchive(std::string_view archivePath, std::string_view sourceArchive, uint32_t sourceIndex,
                           uint8_t method, plat::fs::Origin origin = plat::fs::Origin::kLocal);
