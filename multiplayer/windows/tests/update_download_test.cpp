// The update program's download: acknowledgements and percentages as the
// packets arrive in any split, and the old program left alone unless a
// signed file of the announced size arrived.
#include "multiplayer/windows/update_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "multiplayer/net/lobby_update.h"
#include "multiplayer/windows/tests/update_signer.h"
#include "testsupport/temp_game_dir.h"

namespace {

using updatetest::Signer;
using updatetest::Stream;

// Byte i is 7*i + 1 modulo 256, so the content starts 1, 8, 15 and is the same on each call. Since
// 7 is odd, 256 bytes run through each byte value once, zeros and line ends included, which a
// text-mode read or write could spoil.
std::string Program(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 1);
  return s;
}


// Googletest builds a new fixture for each test, so a test starts with its own folder, its own key
// pair and an old program that has no signature file beside it.
class UpdateDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("Update.exe", "old program"); }
  std::string DownloadPath() const { return (dir / "Update.tmp").string(); }
  std::string ProgramPath() const { return (dir / "Update.exe").string(); }

  // Feeds `stream` in pieces of random sizes, as the connection delivers it.
  std::vector<UpdateStep> Feed(UpdateDownload& d, const std::string& stream, unsigned seed) {
    // Plays the part of the window's receive buffer: bytes that Take does not count stay at the
    // head of `waiting` and are offered again with the next piece. Dropping them would lose a
    // packet split between two pieces.
    std::vector<UpdateStep> steps;
    // The fixed seed makes a failing split repeatable.
    std::mt19937 random(seed);
    std::string waiting;
    for (size_t at = 0; at < stream.size();) {
      // Pieces of 1 to 5000 bytes, cut to what is left, so a piece may end inside a packet header
      // or hold several small packets.
      const size_t n = std::min<size_t>(stream.size() - at, 1 + random() % 5000);
      waiting += stream.substr(at, n);
      at += n;
      const size_t taken = d.Take({reinterpret_cast<const uint8_t*>(waiting.data()), waiting.size()}, steps);
      waiting.erase(0, taken);
    }
    return steps;
  }
  std::string Old() const { return dir.Read("Update.exe"); }

  testsupport::TempGameDir dir;
  Signer signer;
};

TEST_F(UpdateDownloadTest, SignedFileReplacesTheProgramWithProgressAndAcknowledgements) {
  const std::string program = Program(50000);
  const std::string served = signer.Served(program);
  // From the second seed on, the program and its signature from the round before are already in
  // place, so the renames land on existing files.
  for (unsigned seed : {1u, 2u, 3u}) {
    UpdateDownload d(DownloadPath(), ProgramPath(), signer.publicKey);
    // 50000 bytes and a 64-byte signature make 50064, sent as three chunks of 16372 and a last one
    // of 948.
    const auto steps = Feed(d, Stream(served, static_cast<uint32_t>(served.size()), 16372), seed);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().kind, UpdateStep::kAcknowledge);
    EXPECT_EQ(steps.front().value, 0u);
    std::vector<uint32_t> percents, acks;
    for (const UpdateStep& s : steps) {
      if (s.kind == UpdateStep::kPercent) percents.push_back(s.value);
      if (s.kind == UpdateStep::kAcknowledge) acks.push_back(s.value);
    }
    // 0 first, rising, never 100 before the end.
    ASSERT_FALSE(percents.empty());
    // A percentage is worked out before its chunk is added. The four chunks therefore start at 0,
    // 16372, 32744 and 49116 bytes and give 0, 32, 65 and 98.
    EXPECT_EQ(percents.front(), 0u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents.back(), 100u);
    // The signature counts as received bytes too, so the last acknowledgement is 50064 and not
    // 50000.
    EXPECT_EQ(acks.back(), served.size());
    EXPECT_EQ(steps.back().kind, UpdateStep::kReady);
    EXPECT_EQ(Old(), program);
    EXPECT_TRUE(UpdateProgramVerified(ProgramPath(), signer.publicKey));
    // The rename moved the download file away, so no copy stays under the temporary name.
    EXPECT_FALSE(std::filesystem::exists(DownloadPath()));
  }
}

// UpdateRunner is a plain function pointer and cannot carry captured state, so the recorder keeps
// its calls in this global. A test clears it before use.
std::vector<std::vector<std::string>> gRuns;
bool RecordRun(const std::vector<std::string>& argv) {
  gRuns.push_back(argv);
  return true;
}

TEST_F(UpdateDownloadTest, OnlyAVerifiedProgramRunsWithACheckedAddress) {
  const std::string served = signer.Served(Program(500));
  UpdateDownload d(DownloadPath(), ProgramPath(), signer.publicKey);
  // This download also leaves the signature file that UpdateRunVerified reads; without it the
  // first run below would be refused.
  ASSERT_EQ(Feed(d, Stream(served, static_cast<uint32_t>(served.size()), 200), 4).back().kind, UpdateStep::kReady);
  gRuns.clear();
  EXPECT_TRUE(UpdateRunVerified(ProgramPath(), signer.publicKey, "10.0.0.9:6112", 1203, RecordRun));
  // There is no colon, so the whole text is taken as the host, and its first space already refuses
  // it.
  EXPECT_FALSE(UpdateRunVerified(ProgramPath(), signer.publicKey, "10.0.0.9 & reboot", 1203, RecordRun));
  EXPECT_FALSE(UpdateRunVerified(ProgramPath(), std::nullopt, "10.0.0.9", 1203, RecordRun));
  // A program changed after its download is never run.
  dir.Write("Update.exe", Program(499) + "x");
  // The replaced file again has 500 bytes and differs in its last byte alone, so the signature has
  // to catch it, not the length.
  EXPECT_FALSE(UpdateRunVerified(ProgramPath(), signer.publicKey, "10.0.0.9", 1203, RecordRun));
  // Of the four calls one reached the runner, with address and version as separate arguments.
  EXPECT_EQ(gRuns, (std::vector<std::vector<std::string>>{{ProgramPath(), "10.0.0.9:6112", "1203"}}));
}

TEST_F(UpdateDownloadTest, AnEmptyChunkWritesNothingAndIsAcknowledgedUnchanged) {
  const std::string served = signer.Served(Program(100));
  // The served file is 164 bytes, split here as 30, 0 and 134. The empty chunk must not be taken
  // for the end, which is a negative length.
  std::string stream = LobbyUpdateBeginPacket(static_cast<uint32_t>(served.size())) +
                       LobbyUpdateChunkPacket(served.substr(0, 30)) + LobbyUpdateChunkPacket("") +
                       LobbyUpdateChunkPacket(served.substr(30)) + LobbyUpdateEndPacket();
  UpdateDownload d(DownloadPath(), ProgramPath(), signer.publicKey);
  std::vector<UpdateStep> steps;
  // The whole stream goes in with one call, so Take has to work through several packets in its own
  // loop.
  d.Take({reinterpret_cast<const uint8_t*>(stream.data()), stream.size()}, steps);
  std::vector<uint32_t> acks;
  for (const UpdateStep& s : steps)
    if (s.kind == UpdateStep::kAcknowledge) acks.push_back(s.value);
  // Acknowledgements carry the running total, so the empty chunk repeats 30.
  EXPECT_EQ(acks, (std::vector<uint32_t>{0, 30, 30, static_cast<uint32_t>(served.size())}));
  EXPECT_EQ(steps.back().kind, UpdateStep::kReady);
}

TEST_F(UpdateDownloadTest, FailuresLeaveTheOldProgramAsItWas) {
  const std::string program = Program(3000);
  const std::string served = signer.Served(program);
  std::string badSignature = served;
  // Flips one bit in the last byte of the signature; the length stays right.
  badSignature.back() ^= 1;
  std::string otherProgram = served;
  // Flips one bit inside the program, under a signature made for the unchanged bytes.
  otherProgram[5] ^= 1;
  const uint32_t size = static_cast<uint32_t>(served.size());
  std::string cut = Stream(served, size, 1000);
  cut.resize(cut.size() - 12);   // the end packet never comes
  // Eleven bytes against ten announced: refused at the chunk, before any end packet.
  std::string overlong = LobbyUpdateBeginPacket(10) + LobbyUpdateChunkPacket(served.substr(0, 11));
  // The length is given because the literal holds zero bytes, at which a plain C string would
  // stop.
  std::string unframable = LobbyUpdateBeginPacket(size) + std::string("\x05\0\0\0\x0d\0\0\0\0\0\0\0", 12);
  struct Case {
    const char* what;
    std::string stream;
    bool closed;                 // the connection closes after the stream
    std::optional<UpdateKey> key;
  } cases[] = {
      {"bad signature", Stream(badSignature, size, 1000), false, signer.publicKey},
      {"changed program", Stream(otherProgram, size, 1000), false, signer.publicKey},
      {"short file", Stream(served.substr(0, size - 1), size, 1000), false, signer.publicKey},
      {"signature only", Stream(served.substr(program.size()), 64, 1000), false, signer.publicKey},
      {"more than announced", overlong, false, signer.publicKey},
      {"unframable packet", unframable, false, signer.publicKey},
      {"no key in the settings", Stream(served, size, 1000), false, std::nullopt},
      {"cut stream, then close", cut, true, signer.publicKey},
  };
  // The cases share one folder, so damage done by one case would also show in those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateDownload d(DownloadPath(), ProgramPath(), c.key);
    const auto steps = Feed(d, c.stream, 7);
    // Closed() takes no step list, so a cut stream shows no failure step. What can be checked is
    // that no kReady came and that the partial file is gone.
    if (c.closed) {
      for (const UpdateStep& s : steps) EXPECT_NE(s.kind, UpdateStep::kReady);
      d.Closed();
    } else {
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.back().kind, UpdateStep::kFailed);
      EXPECT_EQ(steps.back().value, kUpdateTextLost);
    }
    EXPECT_EQ(Old(), "old program");
    EXPECT_FALSE(std::filesystem::exists(DownloadPath()));
    // The old program has no kept signature, so it does not verify even though it is intact.
    EXPECT_FALSE(UpdateProgramVerified(ProgramPath(), signer.publicKey));
  }
}

TEST_F(UpdateDownloadTest, AnUncreatableFileIsReportedAndNeverAcknowledged) {
  const std::string served = signer.Served(Program(100));
  UpdateDownload d((dir / "missing-folder" / "Update.tmp").string(), ProgramPath(), signer.publicKey);
  const auto steps = Feed(d, Stream(served, static_cast<uint32_t>(served.size()), 40), 1);
  // The missing folder makes the open fail. The packets that follow are taken without adding
  // steps, so the refusal stays the single one.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, UpdateStep::kFailed);
  EXPECT_EQ(steps[0].value, kUpdateTextCannotCreate);
  EXPECT_EQ(Old(), "old program");
}

// Port 65536 passes the five-digit limit and fails the range check, while "host:" and "host:0"
// fail as an empty and a zero port. A leading '-' is refused because a program could read it as an
// option.
TEST(UpdateRun, ArgumentsOnlyForAHostAndPort) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"update.example.net", true}, {"10.0.0.7:6112", true}, {"host-1:1", true},
      {"", false}, {"host:", false}, {"host:0", false}, {"host:65536", false}, {"-oProxy", false},
      {"a b", false}, {"host;reboot", false}, {"$(x)", false}, {"host:12a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const auto argv = UpdateRunArguments("Update.exe", c.address, 1203);
    EXPECT_EQ(argv.has_value(), c.ok);
    if (argv) {
      EXPECT_EQ(*argv, (std::vector<std::string>{"Update.exe", c.address, "1203"}));
    }
  }
}

TEST(UpdateRun, KeyIsSixtyFourHexDigits) {
  EXPECT_TRUE(UpdateKeyFromHex(std::string(64, 'a')));
  const auto key = UpdateKeyFromHex("00ff" + std::string(60, '1'));
  ASSERT_TRUE(key);
  // The second digit pair "ff" gives 15 * 16 + 15 = 255.
  EXPECT_EQ((*key)[1], 0xFF);
  EXPECT_FALSE(UpdateKeyFromHex(std::string(63, 'a')));
  // The length is right here, so it is the digit check that refuses it.
  EXPECT_FALSE(UpdateKeyFromHex(std::string(62, 'a') + "zz"));
}

}  // namespace
