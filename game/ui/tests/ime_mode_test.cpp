#include "game/ui/ime_mode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/input_method.h"
#include "platform/win/messages.h"
#include "w95_lib/app/app_context.h"

namespace {

class ImeModeTest : public ::testing::Test {
 protected:
  ImeModeTest() {
    ImeStateReset();
    gAppContext.mainWindow = 0x100;
  }
  ~ImeModeTest() override {
    plat::ImmInstallForTests(false);
    ImeStateReset();
    gAppContext.mainWindow = 0;
  }
  static uint32_t Conversion() {
    uint32_t conversion = 0, sentence = 0;
    const plat::HIMC context = plat::ImmGetContext(gAppContext.mainWindow);
    EXPECT_TRUE(plat::ImmGetConversionStatus(context, &conversion, &sentence));
    plat::ImmReleaseContext(gAppContext.mainWindow, context);
    return conversion;
  }
};

TEST_F(ImeModeTest, WithoutAnInputMethodNothingChanges) {
  plat::ImmInstallForTests(false);
  gImeNativeMode = 1;
  ImeGetNativeMode();
  EXPECT_EQ(gImeNativeMode, 1u);
  ImeChatOpened();
  ImeChatClosed();
  EXPECT_EQ(gImeNativeMode, 1u);
  EXPECT_EQ(plat::ImmGetContext(gAppContext.mainWindow), 0u);
}

TEST_F(ImeModeTest, PlayRunsAlphanumericAndTheChatLineBringsThePlayersModeBack) {
  // The player's input method is in Hangul mode, with other conversion bits.
  plat::ImmInstallForTests(true, plat::IME_CMODE_NATIVE | 0x8);
  ImeGetNativeMode();  // boot
  EXPECT_EQ(gImeNativeMode, 1u);
  ImeAlphanumeric();  // menus and play: letters stay hotkeys
  EXPECT_EQ(Conversion(), 0x8u);
  ImeChatOpened();
  EXPECT_EQ(Conversion(), 0x9u);
  // The player switches to alphanumeric inside the chat line; closing it
  // remembers that for the next opening.
  const plat::HIMC context = plat::ImmGetContext(gAppContext.mainWindow);
  ASSERT_TRUE(plat::ImmSetConversionStatus(context, 0x8, 0));
  ImeChatClosed();
  EXPECT_EQ(gImeNativeMode, 0u);
  EXPECT_EQ(Conversion(), 0x8u);
  ImeChatOpened();
  EXPECT_EQ(Conversion(), 0x8u);
  ASSERT_TRUE(plat::ImmSetConversionStatus(context, 0x9, 0));
  ImeChatClosed();
  EXPECT_EQ(gImeNativeMode, 1u);
  EXPECT_EQ(Conversion(), 0x8u);
  ImeChatOpened();
  EXPECT_EQ(Conversion(), 0x9u);
}

TEST_F(ImeModeTest, ACompositionIsKeptUntilItsResultArrives) {
  // 0xC7D1: the CP949 bytes of one Hangul syllable.
  ImeComposition(0xC7D1, plat::GCS_COMPSTR);
  EXPECT_EQ(gImeComposing.load(), 1);
  EXPECT_EQ(gImeChar[0].load(), 0xC7);
  EXPECT_EQ(gImeChar[1].load(), 0xD1);
  EXPECT_STREQ(ImeComposingText().bytes, "\xC7\xD1");
  ImeComposition(0xC7D1, plat::GCS_RESULTSTR);
  EXPECT_EQ(gImeComposing.load(), 0);
  EXPECT_STREQ(ImeComposingText().bytes, "");
  // A single-byte character composed shows as itself.
  ImeComposition(0x0041, plat::GCS_COMPSTR);
  EXPECT_STREQ(ImeComposingText().bytes, "A");
}

}  // namespace
