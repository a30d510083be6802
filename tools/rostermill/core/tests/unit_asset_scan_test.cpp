/*
 * Checks how a unit's data folder becomes a catalogue and a filled unit record. Each test writes
 * files with MakeFolder and runs Scan, which loads a palette, sprites and sounds, then sets the
 * counts, direction starts and animation order in record_. File names decide everything: a prefix
 * picks the action or sound slot, the digit after a sprite's prefix picks the direction, and name
 * order picks the frame. Messages show how far a scan got, and gSpriteStore holds the loaded
 * frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tools/rostermill/core/tests/roster_scan_fixture.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

using roster_test::ScanTest;
using Starts = std::array<int32_t, 8>;

// A packed record array copied out, for comparing whole.
template <size_t N>
std::array<int32_t, N> Copy(const int32_t* unaligned) {
  // Copying bytes needs no alignment, which a packed field does not promise; reading through the
  // pointer as int32_t would need it. The source must hold at least N values.
  std::array<int32_t, N> out;
  std::memcpy(out.data(), unaligned, sizeof out);
  return out;
}

// The files of one folder and what the record must say about one action afterwards. The name in
// what becomes part of the test's name, so it may use only letters, digits and underscores.
struct RunCase {
  const char* what;
  std::vector<std::string> files;
  int32_t action;
  int32_t frames;
  Starts starts;
  int32_t aniLength;
};

class CatalogueRuns : public ScanTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CatalogueRuns, CountsStartsAndDefaultOrder) {
  const RunCase& c = GetParam();
  MakeFolder(c.files);
  Scan();
  // Only the last message is checked, since these folders have no sounds and a note about that
  // comes first.
  EXPECT_EQ(messages_.back(), "성공적으로 데이타 폴더가 지정되었습니다. (^.^)");
  EXPECT_EQ(record_.frameCount[c.action], c.frames);
  // A row of directionStart is 8 directions of 4 bytes, hence 32 bytes per action. The address is
  // built from the record's base so that no reference to a packed member is formed.
  EXPECT_EQ(Copy<8>(reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(&record_) +
                                                      offsetof(UnitTypeRecord, directionStart) + c.action * 32)),
            c.starts);
  EXPECT_EQ(record_.aniLength[c.action], c.aniLength);
  for (int32_t j = 0; j < c.aniLength; ++j) EXPECT_EQ(record_.aniSequence[c.action][j], j);
  EXPECT_EQ(record_.spriteFileCount, static_cast<int32_t>(c.files.size()));
}

// A start is the number of frames in the directions before it, and directions after the last one
// with files repeat that one's start: two frames in direction 0 and one in direction 1 give 0, 2,
// 2 and so on. The default animation length is direction 0's frame count, so it is 0 in the gap
// case although three frames exist. The two mak0 cases show that the longer prefix wins: action 11
// gets the file and action 1, whose prefix is m, gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, CatalogueRuns,
    ::testing::Values(
        RunCase{"case_folded", {"g0a.spz", "G0b.SPZ", "g1a.spz"}, 0, 3, {0, 2, 2, 2, 2, 2, 2, 2}, 2},
        RunCase{"five_directions",
                {"a00.spz", "a01.spz", "a02.spz", "a10.spz", "a11.spz", "a12.spz", "a20.spz", "a21.spz", "a22.spz",
                 "a30.spz", "a31.spz", "a32.spz", "a40.spz", "a41.spz", "a42.spz"},
                2, 15, {0, 3, 6, 9, 12, 12, 12, 12}, 3},
        RunCase{"direction_0_gap", {"d1a.spz", "d1b.spz", "d2a.spz"}, 3, 3, {0, 0, 2, 2, 2, 2, 2, 2}, 0},
        RunCase{"mak_is_not_move", {"mak0.spz"}, 11, 1, {0, 0, 0, 0, 0, 0, 0, 0}, 1},
        RunCase{"move_finds_no_direction", {"mak0.spz"}, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ScanTest, FramesOfADirectionAreItsFilesInFoldedOrder) {
  MakeFolder({"g0b.spz", "G0A.spz", "g0c.spz", "g1a.spz"});
  Scan();
  EXPECT_EQ(catalogue_.SpriteFiles(0, 0), (std::vector<std::string>{"G0A.spz", "g0b.spz", "g0c.spz"}));
  EXPECT_EQ(catalogue_.SpriteFiles(0, 1), std::vector<std::string>{"g1a.spz"});
  // Each frame keeps the slot it was loaded into, in the folder's order.
  const CatalogueRun run = catalogue_.FrameRun(0, 0);
  EXPECT_EQ(catalogue_.FrameSlot(run.first), catalogue_.FirstSpriteSlot() + 0);  // G0A lists first in bytes
  EXPECT_EQ(catalogue_.FrameSlot(run.first + 1), catalogue_.FirstSpriteSlot() + 1);
  // A position past the last frame gives -1.
  EXPECT_EQ(catalogue_.FrameSlot(99), -1);
}

TEST_F(ScanTest, SoundSlotsByPrefix) {
  MakeFolder({"g0a.spz"}, {"a1.wav", "attack.wav", "rep.wav", "sel.wav"});
  Scan();
  EXPECT_EQ(catalogue_.SoundFiles(2), (std::vector<std::string>{"a1.wav", "attack.wav"}));
  EXPECT_EQ(catalogue_.SoundFiles(7), std::vector<std::string>{"rep.wav"});
  // Both a1 and attack belong to slot 2, rep to slot 7 and sel to slot 0.
  const std::array<int32_t, 9> counts{1, 0, 2, 0, 0, 0, 0, 1, 0};
  for (int s = 0; s < 9; ++s) EXPECT_EQ(record_.soundCount[s], counts[s]) << s;
  // Slot 2 starts at 0 where the others start at -1, because its soundStep is a count of the steps
  // in attackSoundSteps, none yet.
  const std::array<int32_t, 9> steps{-1, -1, 0, -1, -1, -1, -1, -1, -1};
  for (int s = 0; s < 9; ++s) EXPECT_EQ(record_.soundStep[s], steps[s]) << s;
  EXPECT_EQ(record_.attackSoundSteps[0], -1);
  EXPECT_EQ(record_.soundFileCount, 4);
}

TEST_F(ScanTest, ActionsWithoutFilesKeepTheirTables) {
  // Values a user may have set for an action that has no files in the folder. The scan resets only
  // the frame count, so the order and starts survive.
  record_.aniLength[5] = 4;
  record_.aniSequence[5][0] = 3;
  record_.directionStart[5][1] = 7;
  record_.frameCount[5] = 9;
  MakeFolder({"g0a.spz"});
  Scan();
  EXPECT_EQ(record_.aniLength[5], 4);
  EXPECT_EQ(record_.aniSequence[5][0], 3);
  EXPECT_EQ(record_.directionStart[5][1], 7);
  EXPECT_EQ(record_.frameCount[5], 0);
}

TEST_F(ScanTest, BuildingsLoseTheirFireAndExplosionKinds) {
  record_.unitKind = 2;
  record_.aniSequence[3][0] = 2;
  // The last column of the row, so the check covers the whole width of 64.
  record_.aniSequence[7][63] = 1;
  MakeFolder({"g0a.spz"});
  Scan();
  for (int32_t n = 0; n < 64; ++n) {
    EXPECT_EQ(record_.aniSequence[3][n], -1);
    EXPECT_EQ(record_.aniSequence[7][n], -1);
  }
}

TEST_F(ScanTest, OverlongDirectionKeepsSixtyFourStepsAndSaysSo) {
  std::vector<std::string> files;
  // Starting at 100 keeps every number at three digits, so name order is number order.
  for (int i = 0; i < 70; ++i) files.push_back("g0" + std::to_string(100 + i) + ".spz");
  MakeFolder(files);
  Scan();
  // The frame count is the true 70; only the animation order is capped at its 64 entries.
  EXPECT_EQ(record_.frameCount[0], 70);
  EXPECT_EQ(record_.aniLength[0], 64);
  EXPECT_EQ(record_.aniSequence[0][63], 63);
  EXPECT_NE(std::find_if(messages_.begin(), messages_.end(),
                         [](const std::string& m) { return m.find("64") != std::string::npos; }),
            messages_.end());
}

TEST_F(ScanTest, StopsAndSaysWhatIsMissing) {
  struct Case {
    const char* what;
    std::vector<std::string> messages;
  };
  // No SPR folder at all, then one with a palette but no sprite, then a
  // folder whose SOUND folder is empty.
  catalogue_.Build("Media\\None", record_, messages_);
  // Build starts the message list afresh, which lets each part below compare the whole list
  // without clearing it.
  EXPECT_EQ(messages_, std::vector<std::string>{"팔렛트파일이 없습니다."});
  // The folder name is stored even though the scan stopped at once.
  EXPECT_EQ(plat::FieldText(record_.dataFolder), "Media\\None");
  EXPECT_EQ(catalogue_.PaletteFile(), "");

  // The capital extension still counts as a palette, so this scan gets as far as the sprites.
  dir_.Write("Media/Empty/SPR/x.PNT", record_test::Palette(1));
  catalogue_.Build("Media\\Empty", record_, messages_);
  EXPECT_EQ(messages_, std::vector<std::string>{"스프라이트파일이 없습니다."});
  EXPECT_EQ(gSpriteStore.count, catalogue_.FirstSpriteSlot());

  // A palette that is found but too short has its own message and leaves the index at -1.
  dir_.Write("Media/Bad/SPR/x.pnt", "short");
  catalogue_.Build("Media\\Bad", record_, messages_);
  EXPECT_EQ(messages_, std::vector<std::string>{"팔렛트파일 불러오기 실패. (-_-;)"});
  EXPECT_EQ(catalogue_.PaletteIndex(), -1);

  // One good sprite does not save the scan: a single unreadable file ends it without the success
  // message.
  MakeFolder({"g0a.spz", "broken.spz"}, {}, "Broken");
  dir_.Write("Media/Broken/SPR/broken.spz", "not a sprite");
  catalogue_.Build("Media\\Broken", record_, messages_);
  EXPECT_EQ(messages_, std::vector<std::string>{"스프라이트 파일 불러오기 실패."});

  // Sounds are optional. Their absence is noted, the scan still succeeds, and the old count in
  // slot 4 is cleared.
  MakeFolder({"g0a.spz"});
  record_.soundCount[4] = 3;
  Scan();
  EXPECT_EQ(messages_, (std::vector<std::string>{"소리파일이 없습니다.", "성공적으로 데이타 폴더가 지정되었습니다. (^.^)"}));
  for (int s = 0; s < 9; ++s) EXPECT_EQ(record_.soundCount[s], 0);
}

TEST_F(ScanTest, RescanReplacesTheFramesInTheStore) {
  MakeFolder({"g0a.spz", "g0b.spz"});
  Scan();
  // Two frames after the first scan must still be two after the second; appending would give four.
  const int32_t after = gSpriteStore.count;
  Scan();
  EXPECT_EQ(gSpriteStore.count, after);
  EXPECT_EQ(after, catalogue_.FirstSpriteSlot() + 2);
}

TEST(RosterNameOrder, LettersFoldedThenBytes) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // Letters compare as lower case, which puts "_" before "a" and "z". Names equal after folding
  // are ordered by their bytes, so "G0A" comes before "g0a" and never ties with it. Equal names
  // give false, as sorting requires.
  const Case cases[] = {{"a", "B", true}, {"B", "a", false}, {"G0A", "g0a", true}, {"g0a", "G0A", false},
                        {"g0", "g0a", true}, {"_x", "a", true}, {"Z", "_", false}, {"abc", "abc", false}};
  for (const Case& c : cases) EXPECT_EQ(RosterNameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
