/*
 * Tests the settings block against a real file in a temporary game folder: the bytes of the
 * defaults, the boot sequence, short and missing files, failed writes and the clamped speed table.
 * The fixture resets the global block around each of its tests, and OnDisk reads the file back
 * apart from that block, so memory and disk can be checked separately.
 */
#include "game/shell/setup/setup_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/fault_injector.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

class SetupDataTest : public ::testing::Test {
 protected:
  // gSetupData is a global, so a change left by one test would otherwise reach the next.
  void SetUp() override { SetupDataReset(); }
  void TearDown() override { SetupDataReset(); }

  SetupData OnDisk() const {
    const std::string bytes = dir_.Read(kSetupFileName);
    SetupData d{};
    // A file of the wrong size fails the test here, before its fields are compared.
    EXPECT_EQ(bytes.size(), sizeof(SetupData));
    plat::LoadRecord(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), d);
    return d;
  }

  testsupport::TempGameDir dir_;
  // Built from dir_'s path, so it must stay declared after dir_; it is also destroyed first.
  ScopedGameFolder folder_{dir_.path()};
  plat::fs::ScopedFaults faults_;
};

TEST_F(SetupDataTest, DefaultsAreTheNewFilesBytes) {
  const SetupData d = SetupDataDefaults();
  const std::string_view bytes = plat::RecordBytes(d);
  auto u32 = [&](size_t at) { return plat::ReadLE<uint32_t>(bytes.data() + at); };
  // The length 16 is given outright: 15 characters of id, then the end-of-text byte.
  EXPECT_EQ(bytes.substr(0, 16), std::string_view("VK7 SETUP DATA \x1A", 16));
  EXPECT_EQ(u32(16), 2u);
  EXPECT_EQ(u32(20), 0u);
  EXPECT_EQ(u32(28), 8u);
  EXPECT_EQ(u32(32), 0u);
  EXPECT_EQ(u32(36), 1u);
  EXPECT_EQ(u32(44), 1u);
  EXPECT_EQ(u32(48), 800u);
  EXPECT_EQ(u32(52), 600u);
  EXPECT_EQ(u32(56), 0x20u);
  EXPECT_EQ(u32(60), 0x9FFFu);
  EXPECT_EQ(u32(64), 0u);
  EXPECT_EQ(u32(68), 1u);
  EXPECT_EQ(u32(72), 0u);
  // Every byte the game does not name is 0.
  const std::string rest(bytes.substr(76));
  EXPECT_EQ(rest.find_first_not_of('\0'), std::string::npos);
  // The server list ends inside the block.
  EXPECT_EQ(offsetof(SetupData, servers) + kSetupServerEntries * sizeof(SetupServerEntry), 8080u);
}

TEST_F(SetupDataTest, FirstStartWritesRunOneAndTheNextTwo) {
  EXPECT_TRUE(SetupDataBootLoad());
  EXPECT_EQ(OnDisk().runCount, 1u);
  EXPECT_EQ(gSetupData.runCount, 1u);

  // Only memory goes back to the defaults; the file still holds run 1, which the second boot reads
  // and raises to 2.
  SetupDataReset();  // a new process
  EXPECT_FALSE(SetupDataBootLoad());
  EXPECT_EQ(OnDisk().runCount, 2u);
  EXPECT_EQ(std::string_view(OnDisk().id, 15), kSetupId);
}

TEST_F(SetupDataTest, FileIsTakenAsItIsWithoutIdCheck) {
  SetupData stored = SetupDataDefaults();
  // Exactly 15 characters fill the id field and leave no room for a NUL.
  std::memcpy(stored.id, "something else!", 15);
  stored.runCount = 41;
  stored.gameSpeed = 15;
  stored.reserved76[3] = 0xAB;  // unnamed bytes survive
  plat::SetFieldText(stored.loginName, "player");
  dir_.Write(kSetupFileName, plat::RecordBytes(stored));

  EXPECT_FALSE(SetupDataBootLoad());
  const SetupData d = OnDisk();
  EXPECT_EQ(std::string_view(d.id, 15), "something else!");
  EXPECT_EQ(d.runCount, 42u);
  EXPECT_EQ(d.reserved76[3], 0xAB);
  EXPECT_EQ(plat::FieldText(d.loginName), "player");
  EXPECT_EQ(TickIntervalForSpeed(gSetupData.gameSpeed), 142u);
}

TEST_F(SetupDataTest, ShortFileKeepsItsBytesAndCountsAsNotRead) {
  SetupData stored = SetupDataDefaults();
  stored.runCount = 7;
  stored.gameSpeed = 3;
  // The game speed starts at byte 28, so 30 bytes hold only its two low bytes.
  dir_.Write(kSetupFileName, plat::RecordBytes(stored).substr(0, 30));  // up to half of the game speed
  gSetupData.scrollSpeed = 9;

  EXPECT_FALSE(SetupDataRead());
  EXPECT_EQ(gSetupData.runCount, 7u);
  // The low bytes 03 00 come from the file and the upper two from the defaults, which are 0 there,
  // so the speed still reads as 3.
  EXPECT_EQ(plat::RecordBytes(gSetupData).substr(28, 4), std::string_view("\x03\x00\x00\x00", 4));
  EXPECT_EQ(gSetupData.scrollSpeed, 9u);  // beyond the file: as it was

  // Boot treats it as a first run, with what the file held.
  SetupDataReset();
  // The short read still brings in run count 7; boot reports a first run, writes the whole block
  // and counts on to 8.
  EXPECT_TRUE(SetupDataBootLoad());
  EXPECT_EQ(OnDisk().runCount, 8u);
}

TEST_F(SetupDataTest, MissingFileLeavesTheBlock) {
  gSetupData.gameSpeed = 4;
  EXPECT_FALSE(SetupDataRead());
  EXPECT_EQ(gSetupData.gameSpeed, 4u);
}

TEST_F(SetupDataTest, FailedWriteKeepsTheOldFileAndIsLogged) {
  ASSERT_TRUE(SetupDataBootLoad());
  // The file as boot left it, with the default game speed; the change to 2 below exists only in
  // memory.
  const std::string before = dir_.Read(kSetupFileName);
  gSetupData.gameSpeed = 2;

  struct Fault {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*arm)();
  };
  for (const Fault& f : {Fault{"short write", [] { plat::fs::InjectShortWrite(); }},
                         Fault{"rename", [] { plat::fs::InjectRenameFailure(); }},
                         Fault{"disk full", [] { plat::fs::InjectDiskFull(); }}}) {
    SCOPED_TRACE(f.name);
    f.arm();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SetupDataWrite());
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Disarmed before the file is read back, so that the fault cannot touch the check or the next
    // round.
    plat::fs::ClearFaults();
    EXPECT_NE(log.find("_SETUP.DAT"), std::string::npos) << log;
    EXPECT_EQ(dir_.Read(kSetupFileName), before);
    EXPECT_EQ(gSetupData.gameSpeed, 2u);  // this run keeps its settings
  }
  // With no fault armed the same change reaches the disk, so the failures above came from the
  // faults.
  EXPECT_TRUE(SetupDataWrite());
  EXPECT_EQ(OnDisk().gameSpeed, 2u);
}

TEST_F(SetupDataTest, TheSpriteSetWordIsTheBlocksWordAt56) {
  uint32_t* word = SetupSpriteSetWord();
  EXPECT_EQ(*word, kSetupStandardUnitSprites);
  *word = 0;
  // Read back through the block's bytes, which shows that the pointer aliases the block and is no
  // copy.
  EXPECT_EQ(plat::ReadLE<uint32_t>(plat::RecordBytes(gSetupData).data() + 56), 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(word) % alignof(uint32_t), 0u);
}

TEST(TickIntervalTest, SpeedsClampToTheTable) {
  const struct {
    // Speeds 15 and 16 both give 142, and the largest 32-bit value checks that the clamp holds at
    // the top of the range.
    uint32_t speed, ms;
  } cases[] = {{0, 45}, {8, 71}, {15, 142}, {16, 142}, {40, 142}, {0xFFFFFFFFu, 142}};
  for (const auto& c : cases) EXPECT_EQ(TickIntervalForSpeed(c.speed), c.ms) << c.speed;
}

}  // namespace
