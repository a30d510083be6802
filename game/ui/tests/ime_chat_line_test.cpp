// The character being composed drawn behind the chat line's text, as the
// text overlay shows the chat line.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/render/render_calls.h"
#include "game/render/text_overlay.h"
#include "game/ui/ime_mode.h"
#include "platform/win/messages.h"
#include "testsupport/golden.h"
#include "w95_lib/gdi/tests/gdi_fixture.h"
#include "w95_lib/text/text_tables.h"
#include "world/state/map_header_block.h"

namespace {

// Kept at file level so that the bytes outlive the chatLine callback, even if the view it returns
// only points at them.
ImeCompositionText gShown;

class ImeChatLineTest : public gditest::GdiFixture {
 protected:
  void SetUp() override {
    GdiFixture::SetUp();
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "to " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(gMessageLines.LoadText(lines));
    TextOverlayReset();
    RenderFrameCallsReset();
    ImeStateReset();
    gMapHeaderBlock.tick = 4;  // the caret off
    gRenderFrameCalls.panelTop = [] { return 400; };
    gRenderFrameCalls.chatLine = [] {
      gShown = ImeComposingText();
      return ChatLineView{true, 0, "gg \xC7\xD1", gShown.bytes};
    };
  }
  void TearDown() override {
    RenderFrameCallsReset();
    TextOverlayReset();
    ImeStateReset();
    gMessageLines.Free();
    GdiFixture::TearDown();
  }
  // Rows 370 to 399, the 30 directly above the panel top of 400 set in SetUp.
  static testsupport::RgbImage ChatRows() {
    const std::vector<uint16_t> rows = Region(0, 370, 200, 30);
    return testsupport::FromPixels16(rows, 200, 30, testsupport::PixelLayout::Rgb565);
  }
};

TEST_F(ImeChatLineTest, TheComposedCharacterShowsBehindTheTypedText) {
  ImeComposition(0xB0A1, plat::GCS_COMPSTR);
  DrawTextOverlay();
  EXPECT_TRUE(testsupport::MatchesGoldenPng("ime_composing", ChatRows(),
                                            std::filesystem::path(FEN_UI_GOLDEN_DIR) / "ime_composing.png"));
  // Once the character is committed nothing is drawn behind the text.
  PaintBack([](int, int) { return kUntouched; });
  // The back is repainted before each further draw, so nothing of the composing picture remains in
  // the rows compared below.
  ImeComposition(0xB0A1, plat::GCS_RESULTSTR);
  DrawTextOverlay();
  const testsupport::RgbImage committed = ChatRows();
  PaintBack([](int, int) { return kUntouched; });
  // The reference picture comes from a callback with an empty composing string. Equal images
  // therefore show that the committed character has left the overlay, without a second golden
  // file.
  gRenderFrameCalls.chatLine = [] { return ChatLineView{true, 0, "gg \xC7\xD1", ""}; };
  DrawTextOverlay();
  EXPECT_TRUE(testsupport::ImagesEqual("committed", committed, ChatRows()));
}

}  // namespace
