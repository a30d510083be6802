/*
 * Drives the weapon form without a window: a map from control numbers to texts stands for the
 * dialog. Scanning a folder fills the media lists and default orders, and conversion functions
 * carry the texts into the record and back. The preview tests build on the same form and step its
 * animation by hand, one tick at a time, checking the position, the sounds and the drawn pixels.
 * Scans come before edits in these tests, since a scan sets the frame counts and orders anew.
 */
#include "tools/rostermill/core/weapon_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "tools/rostermill/core/tests/roster_scan_fixture.h"
#include "tools/rostermill/core/weapon_preview.h"

namespace {

class WeaponFormTest : public roster_test::ScanTest {
 protected:
  WeaponFormTest() {
    // The weapon record is global, so it is cleared before the form starts and again after the
    // test.
    gRosterWeapon = WeaponRecord{};
    form_.Start();
  }
  ~WeaponFormTest() override { gRosterWeapon = WeaponRecord{}; }

  // A weapon folder Media/<name> with a palette, sprites and sounds.
  void Folder(const std::vector<std::string>& sprites, int sounds, const std::string& name = "W",
              bool palette = true) {
    const std::string dir = "Media/" + name + "/";
    std::filesystem::create_directories(dir_ / dir);
    if (palette) dir_.Write(dir + "w.pnt", record_test::Palette(4));
    int seed = 1;
    // Seeds follow the order of the list, not the sorted file names, and run 1, 2, 3, 0 before
    // they repeat.
    for (const std::string& s : sprites) dir_.Write(dir + s + ".spz", record_test::Sprite(seed++ % 4, 6, 5));
    for (int i = 0; i < sounds; ++i) dir_.Write(dir + "s" + std::to_string(i) + ".wav", record_test::Wave(i));
  }

  WeaponForm form_;
};

TEST_F(WeaponFormTest, ScanCountsFramesByFirstLetterAndNumbersTheDefaultOrders) {
  Folder({"0", "a"}, 0, "Two");
  form_.WeaponFolderScan("Media\\Two");
  // A reference, so the checks after the second scan read the new values through it.
  const WeaponRecord& r = form_.Record();
  EXPECT_EQ(r.frameCount, 2);
  EXPECT_EQ(r.startFrameCount, 1);
  // The file 0.spz is counted as a frame but belongs to no letter group: two frames in all, one of
  // them a start frame.
  EXPECT_EQ(r.startFrames, 1);
  EXPECT_EQ(r.startOrder[0], 0);  // the file "0", first in the sorted list
  EXPECT_EQ(form_.media.sprites[0].name, "0.spz");
  EXPECT_EQ(r.launchSound, -1);
  EXPECT_EQ(form_.info, "2개의 스프라이트 파일과 0개의 사운드 파일이 발견됨.");
  EXPECT_EQ(form_.values[weapon_id::kStartOrder], "0 ");
  EXPECT_EQ(form_.values[weapon_id::kMoveSounds], "-1 ");

  Folder({"c2", "a1", "b1", "c1", "c3", "a2"}, 3);
  form_.WeaponFolderScan("Media\\W");
  EXPECT_EQ(r.startFrames, 2);
  EXPECT_EQ(r.moveFrames, 1);
  EXPECT_EQ(r.hitFrames, 3);
  // The files were created out of order. Sorted they are a1, a2, b1, c1, c2, c3, so the start
  // frames are 0 and 1, the move frame is 2 and the hit frames are 3 to 5.
  EXPECT_EQ(form_.values[weapon_id::kHitOrder], "3 4 5 ");
  EXPECT_EQ(r.soundCount, 3);
  // With sounds in the folder the launch sound defaults to the first one; the folder without any
  // gave -1.
  EXPECT_EQ(r.launchSound, 0);
}

TEST_F(WeaponFormTest, AFolderWithoutPaletteForgetsThePreviousOne) {
  Folder({"a"}, 0);
  Folder({"a"}, 0, "Bare", false);
  form_.WeaponFolderScan("Media\\W");
  EXPECT_EQ(form_.PaletteFile(), "Media\\W\\w.pnt");
  form_.WeaponFolderScan("Media\\Bare");
  EXPECT_EQ(form_.PaletteFile(), "");
  EXPECT_EQ(form_.media.paletteIndex, -1);
  // Control 1223 holds the weapon's name. It is filled so that the save gets past the name check
  // and stops at the palette.
  form_.values[1223] = "bare";
  WeaponBundleSave(form_);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Media/Bare/bare.wpn"));
  EXPECT_EQ(form_.info, roster_text::kNoPalette);
}

TEST_F(WeaponFormTest, ControlsGoIntoTheRecordFieldByField) {
  Folder({"a"}, 3);
  form_.WeaponFolderScan("Media\\W");
  // Types a text into one control, then checks the number stored at a byte offset of the record
  // and the text shown afterwards.
  struct Case {
    int32_t id;
    const char* typed;
    size_t offset;
    int32_t stored;
    const char* shown;
  };
  // The level is typed from 1 but stored from 0, so "5" is stored as 4. The move values are eight
  // X and Y pairs of 8 bytes, clockwise from North: South is the fifth, at 4 * 8 = 32, and
  // NorthWest the eighth, at 7 * 8 = 56.
  const Case cases[] = {
      {1379, "5", offsetof(WeaponRecord, needLevel), 4, "5"},
      {1379, "1", offsetof(WeaponRecord, needLevel), 0, "1"},
      {1332, "3", offsetof(WeaponRecord, launchSound), -1, "-1"},  // three sounds: 0 to 2
      {1332, "2", offsetof(WeaponRecord, launchSound), 2, "2"},
      {1211, "-4", offsetof(WeaponRecord, moveValues) + 0, -4, "-4"},   // North X
      {1212, "6", offsetof(WeaponRecord, moveValues) + 32, 6, "6"},     // South X
      {1227, "9", offsetof(WeaponRecord, moveValues) + 56, 9, "9"},     // NorthWest X
      {1039, "7", offsetof(WeaponRecord, hitBlit), 7, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    form_.values[c.id] = c.typed;
    // The function returns a refusal when a text is not accepted, so an empty result means that
    // the record was written.
    ASSERT_FALSE(form_.WeaponControlsToRecord());
    int32_t v;
    // Reading by offset lets one table cover all these fields, provided that they are four bytes
    // wide.
    std::memcpy(&v, reinterpret_cast<const char*>(&form_.Record()) + c.offset, 4);
    EXPECT_EQ(v, c.stored);
    EXPECT_EQ(form_.values[c.id], c.shown);
  }
  // Two ticked boxes add their bits: 1 + 8 gives a mask of 9.
  form_.values[1041] = form_.values[1340] = "1";
  form_.values[weapon_id::kHotkey] = "q";
  ASSERT_FALSE(form_.WeaponControlsToRecord());
  EXPECT_EQ(form_.Record().targetMask, 1u | 8u);
  EXPECT_EQ(form_.Record().hotkey, 'Q');
  form_.values[weapon_id::kHotkey] = "";
  ASSERT_FALSE(form_.WeaponControlsToRecord());
  EXPECT_EQ(form_.Record().hotkey, 0);
  EXPECT_EQ(form_.Record().version, 100u);
}

TEST_F(WeaponFormTest, ARefusedValueStoresNothing) {
  const WeaponRecord before = form_.Record();
  // A name of 64 letters, a text that is no number, a sound number out of range and a hotkey of
  // two letters. The 5001 is refused outright, whereas a small number just past the folder's
  // sounds is turned into -1.
  for (auto [id, typed] : {std::pair{1223, std::string(64, 'n')}, {1380, std::string("x1")},
                           {1332, std::string("5001")}, {weapon_id::kHotkey, std::string("ab")}}) {
    // Fills the controls from the unchanged record again, which removes the bad text of the round
    // before.
    form_.WeaponRecordToControls();
    // A good change beside the bad one. It must not reach the record either, so all texts have to
    // be checked before anything is stored.
    form_.values[1205] = "77";
    form_.values[id] = typed;
    const auto refusal = form_.WeaponControlsToRecord();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->id, id);
    EXPECT_EQ(form_.info, refusal->message);
    EXPECT_EQ(std::memcmp(&form_.Record(), &before, sizeof before), 0);
  }
}

TEST_F(WeaponFormTest, OrderAndSoundFieldsParseAsTheHelpTextsSay) {
  struct Case {
    const char* text;
    std::vector<int32_t> order;
  };
  // A word that is no number counts as 0, so "x 5" gives 0 and 5. Commas and dots separate numbers
  // just as spaces do.
  for (const Case& c : {Case{"x 5", {0, 5}}, Case{"1,2.3 4", {1, 2, 3, 4}}, Case{"", {}}}) {
    form_.values[weapon_id::kMoveOrder] = c.text;
    form_.ParseAnimationOrder(WeaponOrder::kMove);
    EXPECT_EQ(WeaponOrderEntries(form_.Record(), WeaponOrder::kMove), c.order) << c.text;
  }
  std::string many;
  // 130 numbers against a limit of 128. The order is cut: entries 0 to 127 are stored, the last
  // two are dropped and a message is shown.
  for (int i = 0; i < 130; ++i) many += std::to_string(i) + " ";
  form_.values[weapon_id::kHitApply] = many;
  form_.ParseAnimationOrder(WeaponOrder::kHitApply);
  EXPECT_EQ(form_.Record().strikeFrameCount, 128);
  EXPECT_EQ(form_.Record().strikeFrames[127], 127);
  EXPECT_EQ(form_.info, "스프라이트 오더의 수가 허용범위를 벗어났습니다.");

  form_.values[weapon_id::kMoveSounds] = "3 2 5 4 -1";
  form_.ParseSoundPairs(WeaponSounds::kMove);
  EXPECT_EQ(WeaponSoundText(form_.Record(), WeaponSounds::kMove), "3 2 5 4 -1 ");
  // Unlike a frame order, a sound list that is too long is refused whole. With 17 entries against
  // a limit of 16 the earlier list stays.
  form_.values[weapon_id::kMoveSounds] = "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";  // 17 numbers
  form_.ParseSoundPairs(WeaponSounds::kMove);
  EXPECT_EQ(WeaponSoundText(form_.Record(), WeaponSounds::kMove), "3 2 5 4 -1 ");
  EXPECT_EQ(form_.info, "Move Snd Order: 항목은 16개까지 (입력 17개). 저장하지 않음.");
  form_.values[weapon_id::kMoveSounds] = "";
  form_.ParseSoundPairs(WeaponSounds::kMove);
  // An empty text is valid and leaves only the end mark.
  EXPECT_EQ(WeaponSoundText(form_.Record(), WeaponSounds::kMove), "-1 ");
}

TEST_F(WeaponFormTest, FlightSpeedFillsTheDirections) {
  struct Case {
    const char* ticked;
    const char* ne[2];
    const char* sw[2];
  };
  // With the box ticked a diagonal is shortened to cover the same distance as a straight flight:
  // 10 / 1.414 is about 7.07, stored as 7. Unticked, both parts keep the full 10. Y grows
  // downwards, so NorthEast is 7, -7 and North has -10.
  for (const Case& c : {Case{"1", {"7", "-7"}, {"-7", "7"}}, Case{"0", {"10", "-10"}, {"-10", "10"}}}) {
    form_.values[weapon_id::kSpeed] = "10";
    form_.values[weapon_id::kRealDistance] = c.ticked;
    form_.ApplyFlightSpeed();
    EXPECT_EQ(form_.values[1226], c.ne[0]);
    EXPECT_EQ(form_.values[1248], c.ne[1]);
    EXPECT_EQ(form_.values[1228], c.sw[0]);
    EXPECT_EQ(form_.values[1252], c.sw[1]);
    EXPECT_EQ(form_.values[1213], "-10");  // North
  }
}

TEST_F(WeaponFormTest, ModesFillTheListsAndTheBundleExtensionFollowsTheSwitch) {
  // The list lines are the table's number, a space and the name.
  gRosterNames.magicNames.LoadText("0 = \"heal\"\n1 = \"fire\"\n");
  form_.SetMagicMode();
  EXPECT_EQ(form_.idLines, (std::vector<std::string>{"0 heal", "1 fire"}));
  EXPECT_EQ(form_.kindLines[1], "공격 계열");
  Folder({"a", "b"}, 1);
  form_.WeaponFolderScan("Media\\W");
  form_.values[1223] = "bolt";
  WeaponBundleSave(form_);
  ASSERT_TRUE(std::filesystem::exists(dir_.path() / "Media/W/bolt.maz")) << form_.info;

  form_.SetWeaponMode();
  // Stands in for the file dialog and picks the magic bundle saved above.
  form_.askPath = [](const char*) { return std::optional<std::string>("Media\\W\\bolt.maz"); };
  WeaponBundleLoad(form_);
  // Loading a .maz file does not switch the mode, so the next save takes its extension from the
  // form and writes a .wpn.
  EXPECT_EQ(form_.Mode(), WeaponBundleKind::kWeapon);
  EXPECT_EQ(form_.values[1223], "bolt");
  WeaponBundleSave(form_);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Media/W/bolt.wpn")) << form_.info;
}

TEST_F(WeaponFormTest, HitFramesPerSizeFollowTheBox) {
  Folder({"c1", "c2", "c3", "c4", "c5", "c6", "c7"}, 0);
  form_.WeaponFolderScan("Media\\W");
  form_.values[weapon_id::kUseTargetSize] = "1";
  form_.UpdateHitFramesPerSize();
  // Hit frames are split over three target sizes: 7 / 3 in whole numbers is 2. With the box
  // cleared all 7 belong to one group.
  EXPECT_EQ(form_.Record().hitSpritesPerSize, 2);
  form_.values[weapon_id::kUseTargetSize] = "0";
  form_.UpdateHitFramesPerSize();
  EXPECT_EQ(form_.Record().hitSpritesPerSize, 7);
}

// The preview.

class WeaponPreviewTest : public WeaponFormTest {
 protected:
  static constexpr int kW = 96, kH = 64;
  BlitSurface Surface() { return BlitSurface{pixels_.data(), kW, kW, kH}; }
  // Starts with a value other than 0, so that a draw which fails to clear the surface is noticed.
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(kW * kH, 0x1234);
};

TEST_F(WeaponPreviewTest, AnEmptyOrderShowsItsTextLeftOfTheMiddle) {
  const auto text = WeaponPreviewDraw(form_, Surface(), nullptr);
  ASSERT_TRUE(text);
  // The surface is 96 wide, so x is 48 - 50 = -2 and the text starts just outside its left edge.
  EXPECT_EQ(text->x, kW / 2 - 50);
  EXPECT_EQ(text->y, kH / 2);
  EXPECT_EQ(text->text, "해당 동작 Sprite 없음");
  EXPECT_TRUE(std::all_of(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p == 0; }));
  // ">|" on the empty order, then a tick back to the start.
  WeaponStepLast(form_);
  // The last step is the length less one, and for an empty order 0 - 1 wraps round to the largest
  // unsigned value.
  EXPECT_EQ(form_.animation.step, 0xFFFFFFFFu);
  WeaponPlay(form_);
  WeaponAnimationTick(form_);
  EXPECT_EQ(form_.animation.step, 1u);  // reset to 0, then one on
}

TEST_F(WeaponPreviewTest, SizedHitsDrawTheSizesGroup) {
  Folder({"a1", "a2", "b1", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"}, 0);
  form_.WeaponFolderScan("Media\\W");
  form_.values[weapon_id::kUseTargetSize] = "1";
  ASSERT_FALSE(form_.WeaponControlsToRecord());
  // Nine hit frames, c1 to c9, make three per size. The position is the order's entry plus size *
  // 3, so entry 3 gives 3, 6 or 9.
  form_.UpdateHitFramesPerSize();
  struct Case {
    const char* order;
    int32_t size;
    std::vector<int64_t> positions;
  };
  for (const Case& c : {Case{"3 4 5", 0, {3, 4, 5}}, Case{"3 4 5", 1, {6, 7, 8}}, Case{"3 4 5", 2, {9, 10, 11}},
                        Case{"9 10 11", 2, {15, 16, 17}}}) {
    form_.values[weapon_id::kHitOrder] = c.order;
    WeaponChooseSize(form_, c.size);
    for (int64_t want : c.positions) {
      EXPECT_EQ(WeaponPreviewPosition(form_), want);
      WeaponStepNext(form_);
    }
  }
  // The last case reaches 9 + 2 * 3 = 15, but the folder has sprites 0 to 11 only. A position past
  // the list has slot -1 rather than another frame.
  EXPECT_EQ(form_.media.SpriteSlot(15), -1);
}

TEST_F(WeaponPreviewTest, SoundsPlayAtTheirStepsOnEveryPass) {
  Folder({"b1", "b2", "b3", "b4", "b5", "b6"}, 5);
  form_.WeaponFolderScan("Media\\W");
  // Pairs of step and sound: sound 2 at step 3 and sound 4 at step 5, ended by -1.
  form_.values[weapon_id::kMoveSounds] = "3 2 5 4 -1";
  WeaponChooseView(form_, 1);
  WeaponPlay(form_);
  std::vector<std::pair<uint32_t, std::string>> heard;
  // Twelve ticks are two passes over the six move frames, so both sounds must be heard twice.
  for (int t = 0; t < 12; ++t) {
    // Read before the tick, because the tick plays the sounds of the current step and then moves
    // on. The remainder brings a step from the second pass back into 0 to 5.
    const uint32_t step = form_.animation.step % 6;
    for (const std::string& s : WeaponAnimationTick(form_)) heard.emplace_back(step, s);
  }
  using P = std::pair<uint32_t, std::string>;
  EXPECT_EQ(heard, (std::vector<P>{{3, "Media\\W\\s2.wav"}, {5, "Media\\W\\s4.wav"}, {3, "Media\\W\\s2.wav"},
                                   {5, "Media\\W\\s4.wav"}}));
}

TEST_F(WeaponPreviewTest, AFirstSoundBeyondTheListIsDroppedAtTheFirstTick) {
  Folder({"a1"}, 2);
  form_.WeaponFolderScan("Media\\W");
  // Set directly in the record, since the control conversion would already have turned a number
  // beyond the two sounds into -1.
  form_.Record().launchSound = 5;
  WeaponPlay(form_);
  EXPECT_TRUE(WeaponAnimationTick(form_).empty());
  EXPECT_EQ(form_.Record().launchSound, -1);
  form_.Record().launchSound = 1;
  // The launch sound belongs to the first step, so the animation has to go back to step 0 before
  // it can be heard.
  WeaponStop(form_);
  WeaponPlay(form_);
  EXPECT_EQ(WeaponAnimationTick(form_), std::vector<std::string>{"Media\\W\\s1.wav"});
}

TEST_F(WeaponPreviewTest, PausePlayAndStop) {
  Folder({"a1", "a2", "a3", "a4"}, 0);
  form_.WeaponFolderScan("Media\\W");
  WeaponPause(form_);  // before Play: only the flag
  EXPECT_FALSE(form_.animation.timer);
  WeaponPlay(form_);
  WeaponAnimationTick(form_);
  WeaponAnimationTick(form_);
  WeaponPause(form_);
  // The tick during the pause must not advance the step, which stays at 2. Play then goes on from
  // there to 3 and does not start over.
  WeaponAnimationTick(form_);
  EXPECT_EQ(form_.animation.step, 2u);
  WeaponPlay(form_);
  WeaponAnimationTick(form_);
  EXPECT_EQ(form_.animation.step, 3u);
  WeaponStop(form_);
  EXPECT_EQ(form_.animation.step, 0u);
  EXPECT_FALSE(form_.animation.timer || form_.animation.playing);
}

TEST_F(WeaponPreviewTest, HitFrameInEveryDrawMode) {
  Folder({"c1"}, 0);
  form_.WeaponFolderScan("Media\\W");
  Picture555 background{kW, kH / 2, std::vector<uint16_t>(kW * kH / 2)};
  // Gives the background changing colours, so that modes which mix the sprite with what lies below
  // produce visibly different results.
  for (size_t i = 0; i < background.pixels.size(); ++i) background.pixels[i] = static_cast<uint16_t>(i * 37);
  std::vector<uint16_t> strip;
  for (int mode = 0; mode < 10; ++mode) {
    form_.values[weapon_id::kHitDraw] = std::to_string(mode);
    ASSERT_FALSE(form_.WeaponControlsToRecord());
    WeaponChooseView(form_, 2);
    // Nothing is returned because there is a frame to draw; only an empty order gives a text.
    EXPECT_FALSE(WeaponPreviewDraw(form_, Surface(), &background));
    EXPECT_EQ(form_.info, "동작 ANI : 1/1");
    // Stacks the ten pictures into one image of 96 by 640 pixels. Mode n starts at row n * 64, so
    // a difference at row 200 belongs to mode 3.
    strip.insert(strip.end(), pixels_.begin(), pixels_.end());
  }
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "weapon_hit_modes", testsupport::FromPixels16(strip, kW, kH * 10, testsupport::PixelLayout::Rgb555),
      testsupport::SourcePath(FEN_ROSTER_GOLDEN_DIR) / "weapon_hit_modes.png"));
}

}  // namespace
