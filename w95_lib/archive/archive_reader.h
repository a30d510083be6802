// Reads members of packed archives (archive_format.h) by archive path and
// member index. A member is opened (header and slot read), loaded (a zlib
// member inflated whole into memory), handed out in the order asked and
// closed again.
//
// Two forms with the same behaviour: ArchiveReader objects, for callers that
// keep a member open while other loaders run, and the functions below, which
// share the one process-wide reader gArchiveReader. The functions' reader
// always names the archive and member last asked for, whether the attempt
// succeeded or not; the loaders' fatal path reports it (archive_fatal.h).
//
// Archive paths are Windows-style names resolved below the game folder. A name
// that comes from outside the program (a map named by a peer or the lobby, a
// downloaded map, a replay, a name read from a map or saved game) must be
// given with Origin::kOutside: it then never reaches outside the game folder
// ("..", absolute and drive names are refused). The map download, the map and
// saved-game loaders when a peer names the map, and the replay reader use that
// form; the program's own fixed names (its archives) use the local one. Every
// header and slot is checked against the file before it is used: a file that
// is not an archive, an index not below the used count, a member outside the
// file, inconsistent sizes or an unknown method all fail the open.
//
// No locks: one thread at a time per reader; gArchiveReader belongs to the
// game thread (or a tool's one thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/file.h"
#include "w95_lib/archive/archive_format.h"

class ArchiveReader {
 public:
  ArchiveReader() = default;
  ~ArchiveReader() { Close(); }
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Records the path and index, closes what was open, then opens the archive
  // and reads and checks its header and the member's slot.
  bool OpenEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin = plat::fs::Origin::kLocal);
  // Opens, then readies the member for reading: a stored member is read from
  // the file, a zlib member is inflated into memory (its unpacked size then is
  // what the stream produced, never more than the slot claims). A DBC member
  // loads but cannot be read.
  bool LoadEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin = plat::fs::Origin::kLocal);
  // Delivers the next `count` bytes of the loaded member. A read past the
  // member's end or a failed file read closes the reader and fails; a read of
  // a DBC member fails and leaves it open.
  bool Read(void* destination, uint32_t count);
  // Closes the file and frees the inflated member; nothing when not open.
  void Close();

  // For reading several members of one archive without opening it again
  // (OpenEntry of any of them first): moves to member `index`, reading and
  // checking its slot as OpenEntry does, and reads the whole member into
  // `destination` (room for the slot's unpacked size; the unpacked size is
  // then Entry().unpackedSize). The archive stays open; a failed step closes
  // it.
  bool SelectEntry(uint32_t index);
  bool ReadSelected(void* destination);

  // Whole-member operations: each closes what was open, runs open (or load),
  // reads and close itself, and leaves the reader closed.
  // The unpacked size of the slot, or -1.
  int64_t EntrySize(std::string_view archivePath, uint32_t index, plat::fs::Origin origin = plat::fs::Origin::kLocal);
  bool EntrySizes(std::string_view archivePath, uint32_t index, uint32_t* storedSize, uint32_t* unpackedSize,
                  plat::fs::Origin origin = plat::fs::Origin::kLocal);
  // Reads the whole member into `destination`, which holds its unpacked size.
  bool ReadEntry(std::string_view archivePath, uint32_t index, void* destination, plat::fs::Origin origin = plat::fs::Origin::kLocal);
  // New memory of the unpacked size + `extra` bytes holding the member, the
  // extra bytes zero (extra 1 gives a NUL-terminated text); nullptr on any
  // failure. The unpacked size is Entry().unpackedSize afterwards.
  std::unique_ptr<uint8_t[]> LoadEntryAlloc(std::string_view archivePath, uint32_t index, uint32_t extra,
                                            plat::fs::Origin origin = plat::fs::Origin::kLocal);

  bool IsOpen() const { return open_; }
  // The archive path (a copy of the caller's text) and the member index last
  // asked for; they survive Close.
  const std::string& ArchivePath() const { return path_; }
  uint32_t MemberIndex() const { return index_; }
  // Copies of the archive's header and the member's slot as last read.
  const ArchiveHeader& Header() const { return header_; }
  const ArchiveEntry& Entry() const { return entry_; }
  // While open: the archive file and the file offset of the member's stored
  // bytes, for streams that play a member in place.
  const plat::fs::File& ArchiveFile() const { return file_; }
  long long MemberFileOffset() const { return static_cast<long long>(header_.dataStart) + entry_.offset; }

 private:
  bool Fail();
  // Inflates the open zlib member into `out` (room for the slot's unpacked size).
  bool Inflate(uint8_t* out, uint32_t* produced);

  std::string path_;
  uint32_t index_ = 0;
  bool open_ = false;
  plat::fs::File file_;
  ArchiveHeader header_{};
  ArchiveEntry entry_{};
  std::unique_ptr<uint8_t[]> unpacked_;  // the inflated zlib member
  uint32_t position_ = 0;                // read position within the member
  long long fileSize_ = 0;               // the open archive's size
};

// The function form's reader.
extern ArchiveReader gArchiveReader;

bool ArchiveOpenEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin = plat::fs::Origin::kLocal);
bool ArchiveLoadEntry(std::string_view archivePath, uint32_t index, plat::fs::Origin origin = plat::fs::Origin::kLocal);
bool ArchiveRead(void* destination, uint32_t count);
void ArchiveClose();
int64_t ArchiveEntrySize(std::string_view archivePath, uint32_t index, plat::fs::Origin origin = plat::fs::Origin::kLocal);
bool ArchiveEntrySizes(std::string_view archivePath, uint32_t index, uint32_t* storedSize, uint32_t* unpackedSize,
                       plat::fs::Origin origin = plat::fs::Origin::kLocal);
bool ArchiveReadEntry(std::string_view archivePath, uint32_t index, void* destination, plat::fs::Origin origin = plat::fs::Origin::kLocal);
std::unique_ptr<uint8_t[]> ArchiveLoadEntryAlloc(std::string_view archivePath, uint32_t index, uint32_t extra,
                                                 plat::fs::Origin origin = plat::fs::Origin::kLocal);
// Writes the member's unpacked bytes as the whole content of `outputPath`
// (below the game folder); true when every byte was written. Both names are
// resolved with `origin`: a member extracted under a name that came from
// outside (a map's or a replay's) must use Origin::kOutside.
bool ArchiveExtractEntry(std::string_view archivePath, uint32_t index, std::string_view outputPath,
                         plat::fs::Origin origin = plat::fs::Origin::kLocal);
