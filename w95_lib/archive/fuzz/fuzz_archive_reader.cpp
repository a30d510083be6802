// Arbitrary bytes as an archive file, read through every operation of the
// reader: whole members, members in pieces, objects and the function form.
// Nothing may crash, leak or read out of bounds, and every member the reader
// accepts must deliver exactly its unpacked size.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetGameFolder(testsupport::FuzzFolder());
  testsupport::FuzzWriteFile(testsupport::FuzzFolder() / "fuzz.qvc", testsupport::FuzzBytes(data, size));

  // Members 0-7, and one index far out. The first goes through the name in
  // another case (a folder scan, slow), the rest through the exact name.
  for (uint32_t index : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 0xFFFFFFFFu}) {
    uint32_t stored = 0, unpacked = 0;
    const bool exists = ArchiveEntrySizes(index == 0 ? "FUZZ.QVC" : "fuzz.qvc", index, &stored, &unpacked);
    testsupport::FuzzCheck(exists == (ArchiveEntrySize("fuzz.qvc", index) >= 0));
    if (!exists) continue;

    std::unique_ptr<uint8_t[]> whole = ArchiveLoadEntryAlloc("fuzz.qvc", index, 1);
    if (whole) {
      const uint32_t length = gArchiveReader.Entry().unpackedSize;
      testsupport::FuzzCheck(length <= unpacked);
      testsupport::FuzzCheck(whole[length] == 0);
      std::vector<uint8_t> copy(length + 1);
      testsupport::FuzzCheck(ArchiveReadEntry("fuzz.qvc", index, copy.data()));
    }

    // In pieces, on an object beside the function form.
    ArchiveReader reader;
    if (reader.LoadEntry("fuzz.qvc", index)) {
      const uint32_t length = reader.Entry().unpackedSize;
      std::vector<uint8_t> piece(97);
      uint32_t done = 0;
      while (reader.IsOpen() && done + piece.size() <= length) {
        if (!reader.Read(piece.data(), static_cast<uint32_t>(piece.size()))) break;
        if (whole) testsupport::FuzzCheck(std::equal(piece.begin(), piece.end(), whole.get() + done));
        done += static_cast<uint32_t>(piece.size());
      }
      if (reader.IsOpen() && reader.Entry().method != ARCHIVE_DBC) {
        testsupport::FuzzCheck(reader.Read(piece.data(), length - done));
        testsupport::FuzzCheck(!reader.Read(piece.data(), 1));
        testsupport::FuzzCheck(!reader.IsOpen());
      }
    }
  }
  ArchiveClose();
  return 0;
}
