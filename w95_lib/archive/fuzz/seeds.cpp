// Seeds of the archive reader's fuzzer: an empty archive, stored and zlib
// members of several sizes (longer than the fuzzer's read pieces), a coded
// member and free slots, made with the tests' archive builder.
#include "testsupport/fuzz_seeds.h"
#include "w95_lib/archive/tests/archive_bytes.h"

testsupport::FuzzSeeds FuzzerSeeds() {
  using archive_test::BuildArchive;
  using archive_test::NoiseBytes;
  const std::string text = "Members of the archive, stored and packed; packed text shrinks well. ";
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += text;
  return {
      {"empty.qvc", BuildArchive(4, {})},
      {"stored.qvc", BuildArchive(2, {{"FIRST", ARCHIVE_STORED, text}, {"NOISE", ARCHIVE_STORED, NoiseBytes(300)}})},
      {"zlib.qvc", BuildArchive(3, {{"TEXT", ARCHIVE_ZLIB, longText}, {"NOISE", ARCHIVE_ZLIB, NoiseBytes(250, 7)}})},
      {"mixed.qvc", BuildArchive(8, {{"A", ARCHIVE_STORED, "a"},
                                     {"EMPTY", ARCHIVE_STORED, ""},
                                     {"PACKED", ARCHIVE_ZLIB, longText},
                                     {"CODED", ARCHIVE_DBC, NoiseBytes(40, 3)},
                                     {"TAIL", ARCHIVE_STORED, NoiseBytes(97 * 2, 5)}})},
  };
}
