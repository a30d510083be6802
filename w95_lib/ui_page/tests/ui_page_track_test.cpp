#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "w95_lib/ui_page/tests/ui_page_fixtures.h"

namespace {

using namespace ui_page_test;

constexpr uint8_t kBackspace = 8, kTab = 9, kReturn = 13;

class UiPageTrackTest : public UiPageTest {
 protected:
  void SetUp() override {
    UiPageTest::SetUp();
    StartSound();
    LoadDemo(page_);
    PointerAt(390, 290);  // over the picture only
  }
  void TearDown() override {
    UiPageFree(page_);
    UiPageTest::TearDown();
  }
  int32_t CancelSlot() const { return page_.soundMark + 0; }
  int32_t PressSlot() const { return page_.soundMark + 1; }
  std::string FieldText() const { return page_.controls[kField].text; }
  // Clicks a control: press and release at a point, one step each.
  Step Click(int32_t x, int32_t y) {
    Button(kMouseLeftDown, x, y);
    Track(page_);
    Button(kMouseLeftUp, x, y);
    return Track(page_);
  }
  int32_t LoadSoundAfterThePage() {
    dir_.Write("extra.wav", Wave(300));
    plat::fs::File f = plat::fs::OpenRead(dir_.path(), "extra.wav");
    return WaveLoadFromHandle(f);
  }
  void Type(const std::string& bytes) {
    for (char c : bytes) {
      Char(static_cast<uint8_t>(c));
      EXPECT_FALSE(Track(page_).activated);
    }
  }

  UiPage page_;
};

TEST_F(UiPageTrackTest, PressAndReleaseOnAControlActivatesIt) {
  Button(kMouseLeftDown, 30, 30);
  Step s = Track(page_);
  EXPECT_FALSE(s.activated);
  EXPECT_EQ(s.state, UI_STATE_PRESSED);
  EXPECT_EQ(page_.pressedControl, kButton);
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_PRESSED);
  EXPECT_TRUE(Playing(PressSlot()));
  EXPECT_FALSE(Playing(CancelSlot()));
  StopAll();

  s = Track(page_);  // no event: the pressed control stays pressed under the pointer
  EXPECT_EQ(s.state, -9);
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_PRESSED);

  Button(kMouseLeftUp, 30, 30);
  s = Track(page_);
  EXPECT_TRUE(s.activated);
  EXPECT_EQ(s.control, kButton);
  EXPECT_EQ(s.state, UI_STATE_NORMAL);
  EXPECT_EQ(page_.pressedControl, -1);
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_NORMAL);
  EXPECT_TRUE(Playing(PressSlot())) << "released in the pressed state";
}

TEST_F(UiPageTrackTest, PressReleasedOutsideTheControlCancels) {
  Button(kMouseLeftDown, 30, 30);
  Track(page_);
  StopAll();
  PointerAt(300, 250);
  Step s = Track(page_);
  EXPECT_EQ(s.state, UI_STATE_NORMAL) << "off the control, the pressed control shows normal";
  EXPECT_EQ(page_.pressedControl, kButton);
  PointerAt(31, 31);
  EXPECT_EQ(Track(page_).state, UI_STATE_PRESSED) << "and pressed again when the pointer comes back";
  PointerAt(300, 250);
  Track(page_);

  Button(kMouseLeftUp, 300, 250);
  s = Track(page_);
  EXPECT_FALSE(s.activated);
  EXPECT_EQ(s.control, kButton);
  EXPECT_EQ(s.state, UI_STATE_NORMAL);
  EXPECT_TRUE(Playing(CancelSlot()));
  EXPECT_FALSE(Playing(PressSlot()));
}

TEST_F(UiPageTrackTest, HoverFollowsThePointerSilently) {
  PointerAt(30, 30);
  Step s = Track(page_);
  EXPECT_FALSE(s.activated);
  EXPECT_EQ(s.state, UI_STATE_HOVER);
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_HOVER);
  EXPECT_EQ(page_.controls[kBackground].state, UI_STATE_DISABLED);
  EXPECT_EQ(page_.controls[kField].state, UI_STATE_NORMAL);
  // Edges are inclusive.
  PointerAt(59, 39);
  EXPECT_EQ(Track(page_).state, -9);
  PointerAt(60, 39);
  EXPECT_EQ(Track(page_).state, UI_STATE_NORMAL);
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_NORMAL);
  EXPECT_FALSE(Playing(CancelSlot()));
  EXPECT_FALSE(Playing(PressSlot()));
  // A release without a press activates nothing.
  Button(kMouseLeftUp, 30, 30);
  EXPECT_FALSE(Track(page_).activated);
  EXPECT_FALSE(Playing(CancelSlot()));
}

TEST_F(UiPageTrackTest, HotCharactersAndKeysActivate) {
  struct Case {
    const char* name;
    uint32_t keyValue;
    int32_t control;  // -1: nothing activated
  } cases[] = {
      {"lower case", uint32_t{'p'} << 8, kButton},
      {"upper case", uint32_t{'P'} << 8, kButton},
      {"scan code", kScanF1, kButton},
      {"disabled", uint32_t{'d'} << 8, -1},
      {"no match", uint32_t{'x'} << 8, -1},
  };
  for (const Case& k : cases) {
    page_.controls[kButton].state = UI_STATE_NORMAL;
    StopAll();
    Key(k.keyValue);
    const Step s = Track(page_);
    EXPECT_EQ(s.activated, k.control >= 0) << k.name;
    EXPECT_EQ(s.control, k.control) << k.name;
    if (k.control >= 0) {
      EXPECT_EQ(s.state, UI_STATE_PRESSED) << k.name;
      EXPECT_TRUE(Playing(PressSlot())) << k.name;
    }
  }
  EXPECT_EQ(page_.controls[kDisabled].state, UI_STATE_DISABLED);
  // The same key again while the control is still pressed lets it go.
  page_.controls[kButton].state = UI_STATE_NORMAL;
  Char('p');
  ASSERT_TRUE(Track(page_).activated);
  Char('p');
  const Step again = Track(page_);
  EXPECT_FALSE(again.activated);
  EXPECT_EQ(again.state, UI_STATE_NORMAL);
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_NORMAL);
}

TEST_F(UiPageTrackTest, TextFieldTakesCharactersUpToItsLimit) {
  Step s = Click(30, 55);
  EXPECT_TRUE(s.activated);
  EXPECT_EQ(s.control, kField);
  EXPECT_EQ(page_.textEntry, 1);
  EXPECT_EQ(FieldText(), "_");

  // Keys without a character, and TAB, change nothing.
  Key(0x1E);
  Track(page_);
  Char(kTab);
  Track(page_);
  EXPECT_EQ(FieldText(), "_");

  // Limit 8: six characters and the caret.
  Type("abcdefgh");
  EXPECT_EQ(FieldText(), "abcdef_");
  Char(kBackspace);
  Track(page_);
  EXPECT_EQ(FieldText(), "abcde_");

  // Hot characters do not fire while typing.
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_NORMAL);
  Type("P");
  EXPECT_EQ(FieldText(), "abcdeP_");
  EXPECT_EQ(page_.controls[kButton].state, UI_STATE_NORMAL);

  // CR goes on to the hot characters.
  page_.controls[kButton].hotChar = kReturn;
  Char(kReturn);
  s = Track(page_);
  EXPECT_TRUE(s.activated);
  EXPECT_EQ(s.control, kButton);
  EXPECT_EQ(FieldText(), "abcdeP_");

  // A press elsewhere ends the typing and takes the caret away.
  Button(kMouseLeftDown, 300, 250);
  Track(page_);
  Button(kMouseLeftUp, 300, 250);
  EXPECT_FALSE(Track(page_).activated);
  EXPECT_EQ(page_.textEntry, 0);
  EXPECT_EQ(FieldText(), "abcdeP");
}

TEST_F(UiPageTrackTest, DoubleByteCharactersEnterAndLeaveWhole) {
  Click(30, 55);
  Type("abcd");
  Type("\xB0\xA1");  // a Hangul syllable: lead and trail byte
  EXPECT_EQ(FieldText(), "abcd\xB0\xA1_");
  Char(kBackspace);
  Track(page_);
  EXPECT_EQ(FieldText(), "abcd_") << "both bytes go";

  // With room for one byte only, a double-byte character is refused whole,
  // even when its trail byte looks like a letter.
  Type("e");
  Type("\x81\x41");
  EXPECT_EQ(FieldText(), "abcde_");
  Type("f");
  EXPECT_EQ(FieldText(), "abcdef_");

  // Backspace down to the caret, and once more: nothing left to remove.
  for (int i = 0; i < 8; ++i) {
    Char(kBackspace);
    Track(page_);
  }
  EXPECT_EQ(FieldText(), "_");
}

TEST_F(UiPageTrackTest, ALeadByteWithoutItsTrailNeverStaysInTheText) {
  // CR and ESC go on to the hot keys; the end of the typing removes the
  // caret. Whichever comes between a lead byte and its trail, the lead byte
  // leaves the text and the next byte typed is a character of its own.
  struct Case {
    const char* name;
    std::function<void()> interrupt;
    const char* after;  // the text after the interruption and then "z"
  };
  const auto key = [this](uint8_t c) {
    return [this, c] {
      Char(c);
      Track(page_);
    };
  };
  const Case cases[] = {
      {"CR", key(kReturn), "abz_"},
      {"ESC", key(27), "abz_"},
      {"the end of the typing", [this] { Click(300, 250); }, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiPageFree(page_);
    LoadDemo(page_);
    Click(30, 55);
    Type("ab\xB0");
    c.interrupt();
    if (page_.textEntry) Type("z");
    EXPECT_EQ(FieldText(), c.after);
    EXPECT_EQ(page_.textLeadState, 0);
  }
}

TEST_F(UiPageTrackTest, TextFieldStopsAtTheEndOfItsText) {
  UiControl& field = page_.controls[kField];
  field.textLimit = 100000;  // as a crafted page may hold it
  std::memset(field.text, 'x', 509);
  field.text[509] = '\0';
  Click(30, 55);
  EXPECT_EQ(std::strlen(field.text), 510u);
  Type("yz");
  EXPECT_EQ(std::strlen(field.text), 511u);
  EXPECT_EQ(std::string(field.text + 509), "y_");
  Type("\xB0\xA1");
  EXPECT_EQ(std::strlen(field.text), 511u);

  // A text that already fills the field gives its last character to the caret.
  Button(kMouseLeftDown, 300, 250);
  Track(page_);
  Button(kMouseLeftUp, 300, 250);
  Track(page_);
  std::memset(field.text, 'x', 511);
  Click(30, 55);
  EXPECT_EQ(std::strlen(field.text), 511u);
  EXPECT_EQ(field.text[510], '_');
}

// Runs tracking steps without events for `ms` milliseconds of the manual
// clock (each step sleeps 1 ms) and returns the slider values seen after each.
std::vector<int32_t> Hold(UiPage& page, int32_t control, int ms) {
  std::vector<int32_t> values;
  for (int i = 0; i < ms; ++i) {
    int32_t index = -1, state = -9;
    UiPageTrack(page, index, state);
    values.push_back(page.controls[static_cast<size_t>(control)].sliderValue);
  }
  return values;
}

// The steps at which the value changed.
std::vector<int> Changes(const std::vector<int32_t>& values, int32_t start) {
  std::vector<int> at;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] != (i == 0 ? start : values[i - 1])) at.push_back(static_cast<int>(i));
  }
  return at;
}

TEST_F(UiPageTrackTest, SliderArrowStepsOncePerTrackLengthOverRange) {
  UiControl& s = page_.controls[kSlider];
  Button(kMouseLeftDown, 135, 88);  // the increase arrow: x from 131 to 140
  Track(page_);
  EXPECT_EQ(s.sliderAction, UI_SLIDER_INCREASE);
  EXPECT_EQ(page_.sliderActive, 1);
  EXPECT_EQ(page_.sliderPart, UI_SLIDER_INCREASE);
  EXPECT_EQ(s.sliderValue, 0);

  // Track of 100 pixels, range 10: a step once more than 10 ms have passed.
  const std::vector<int32_t> values = Hold(page_, kSlider, 120);
  const std::vector<int> changes = Changes(values, 0);
  ASSERT_EQ(changes.size(), 9u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 11);
  EXPECT_EQ(values.back(), 9) << "stops at range - 1";

  // Off the slider the hold pauses; back on it goes on.
  s.sliderValue = 5;
  PointerAt(300, 250);
  EXPECT_EQ(Hold(page_, kSlider, 30).back(), 5);
  EXPECT_EQ(s.sliderAction, 0);
  PointerAt(135, 88);
  EXPECT_EQ(Hold(page_, kSlider, 2).back(), 6) << "the time off counted towards the next step";
  EXPECT_EQ(s.sliderAction, UI_SLIDER_INCREASE);

  Button(kMouseLeftUp, 135, 88);
  Track(page_);
  EXPECT_EQ(page_.sliderActive, 0);
  EXPECT_EQ(s.sliderAction, 0);
  EXPECT_EQ(Hold(page_, kSlider, 30).back(), 6);

  // The decrease arrow, x from 20 to 29, steps down to 0.
  Button(kMouseLeftDown, 25, 88);
  Track(page_);
  EXPECT_EQ(s.sliderAction, UI_SLIDER_DECREASE);
  EXPECT_EQ(Hold(page_, kSlider, 100).back(), 0);
}

TEST_F(UiPageTrackTest, SliderThumbFollowsThePointer) {
  UiControl& s = page_.controls[kSlider];
  Button(kMouseLeftDown, 60, 88);
  Track(page_);
  EXPECT_EQ(s.sliderAction, UI_SLIDER_THUMB);
  EXPECT_EQ(s.sliderValue, 3) << "(60 - 30) x 10 / (100 - 10)";
  PointerAt(120, 88);
  EXPECT_EQ(Hold(page_, kSlider, 1).back(), 9) << "10, clamped";
  PointerAt(20, 88);
  EXPECT_EQ(Hold(page_, kSlider, 1).back(), 0) << "-1, clamped";
  Button(kMouseLeftUp, 20, 88);
  Track(page_);

  // The thumb zone lies strictly between the top and bottom edges.
  Button(kMouseLeftDown, 60, 80);
  Track(page_);
  EXPECT_EQ(page_.sliderActive, 0);
  EXPECT_EQ(s.sliderAction, 0);
  EXPECT_EQ(s.sliderValue, 0);
}

TEST_F(UiPageTrackTest, VerticalSliderIsHeldAlongY) {
  UiControl& c = page_.controls[kColumn];
  Button(kMouseLeftDown, 166, 66);
  Track(page_);
  EXPECT_EQ(c.sliderAction, UI_SLIDER_THUMB);
  EXPECT_EQ(c.sliderValue, 2) << "(66 - 30) x 5 / (100 - 10)";
  PointerAt(166, 125);
  EXPECT_EQ(Hold(page_, kColumn, 1).back(), 4);
  Button(kMouseLeftUp, 166, 125);
  Track(page_);

  // The increase arrow at the bottom: track 100, range 5, a step after 20 ms.
  c.sliderValue = 0;
  Button(kMouseLeftDown, 166, 135);
  Track(page_);
  EXPECT_EQ(c.sliderAction, UI_SLIDER_INCREASE);
  const std::vector<int32_t> values = Hold(page_, kColumn, 100);
  const std::vector<int> changes = Changes(values, 0);
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[1] - changes[0], 21);
  EXPECT_EQ(values.back(), 4);
}

TEST_F(UiPageTrackTest, SlidersWithoutRoomOrRangeDoNotMove) {
  struct Case {
    const char* name;
    int32_t range;
    int32_t thumb;  // page sprite of the thumb
  } cases[] = {{"no range", 0, kSpriteThumb}, {"negative range", -3, kSpriteThumb},
               {"thumb fills the track", 10, kSpriteTrack}};
  for (const Case& k : cases) {
    UiControl& s = page_.controls[kSlider];
    s.sliderRange = k.range;
    s.spriteThumb = k.thumb;
    s.sliderValue = 1;
    Button(kMouseLeftDown, 60, 88);
    Track(page_);
    PointerAt(100, 88);
    Hold(page_, kSlider, 3);
    EXPECT_EQ(s.sliderValue, 1) << k.name;
    Button(kMouseLeftUp, 100, 88);
    Track(page_);
    Button(kMouseLeftDown, 135, 88);
    Track(page_);
    Hold(page_, kSlider, 150);
    EXPECT_EQ(s.sliderValue, k.range > 0 ? 9 : 1) << k.name;
    Button(kMouseLeftUp, 135, 88);
    Track(page_);
  }
}

TEST_F(UiPageTrackTest, SoundsThePageDidNotLoadStaySilent) {
  ASSERT_EQ(LoadSoundAfterThePage(), page_.soundMark + 2);
  UiControl& b = page_.controls[kButton];
  for (int32_t n : {2, 99, -7}) {
    b.soundPress = n;
    Button(kMouseLeftDown, 30, 30);
    Track(page_);
    EXPECT_FALSE(Playing(page_.soundMark + 2)) << n;
    Button(kMouseLeftUp, 30, 30);
    Track(page_);
  }
  // Without the sounds flag nothing plays.
  b.soundPress = 1;
  b.flags &= ~UI_CONTROL_SOUNDS;
  Button(kMouseLeftDown, 30, 30);
  Track(page_);
  EXPECT_FALSE(Playing(PressSlot()));
}

TEST_F(UiPageTrackTest, EveryStepRunsTheMusicAndSleepsOneMillisecond) {
  static int ticks = 0;
  ticks = 0;
  gLibHooks.MusicTick = [] { ++ticks; };
  const uint32_t start = clock_->Peek();
  Track(page_);
  Char('x');
  Track(page_);
  Track(page_);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock_->Peek() - start, 3u);
}

}  // namespace
