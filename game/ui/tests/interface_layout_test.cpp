/*
 * Checks the interface layout against expected pixel values for screens 640, 800 and 1024 wide and
 * for the four tribes. A test first sets the screen's size and pixel format with Screen, then
 * calls Layout with a map size in cells and sometimes a tribe, and reads the outcome from
 * gInterfaceLayout and the view globals. Layout has to run again after each Screen call, because
 * positions, limits and colours are worked out from the screen at that point.
 */
#include "game/ui/layout/interface_layout.h"

#include "game/render/text_overlay.h"
#include "game/ui/tests/layout_fixture.h"
#include "world/services/map_pings.h"

namespace {

class InterfaceLayoutTest : public LayoutFixture {};

// The minimap is square here, so minimapSide stands for both its width and its height. The reach
// is what the lower scroll limit subtracts from the map's height; in the table it changes with the
// tribe but not with the screen size.
struct PanelCase {
  int32_t width, height;
  uint32_t tribe;
  int32_t panelY;
  int32_t minimapX, minimapY, minimapSide;
  int32_t reach;
};

TEST_F(InterfaceLayoutTest, ThePanelAndMinimapFollowTheScreenWidthAndTribe) {
  const PanelCase cases[] = {
      {640, 480, 0, 356, 258, 376, 95, 496},  {640, 480, 1, 362, 258, 376, 95, 487},
      {640, 480, 2, 356, 258, 376, 95, 487},  {640, 480, 3, 364, 258, 376, 95, 480},
      {800, 600, 0, 439, 329, 470, 115, 496}, {800, 600, 1, 436, 329, 474, 115, 487},
      {800, 600, 2, 421, 329, 474, 115, 487}, {800, 600, 3, 452, 329, 474, 115, 480},
      {1024, 768, 0, 446, 329, 474, 115, 496}, {1024, 768, 1, 458, 329, 474, 115, 487},
      {1024, 768, 2, 447, 329, 474, 115, 487}, {1024, 768, 3, 460, 329, 474, 115, 480},
      // A tribe past the four reads tribe 0's records.
      {800, 600, 7, 439, 329, 470, 115, 496},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " tribe " << c.tribe);
    Screen(c.width, c.height);
    // Cells are 32 pixels, so 256 of them make the 8192 used in the limits below. At 640 x 480
    // with tribe 0 the limits are 8192 - 640 = 7552 and 8192 - 496 = 7696.
    Layout(256, 256, c.tribe);
    const InterfaceLayoutState& l = gInterfaceLayout;
    EXPECT_EQ(l.panel.x, 0);
    EXPECT_EQ(l.panel.y, c.panelY);
    // The global panel top has to agree with the layout's own copy.
    EXPECT_EQ(gPanelTop, c.panelY);
    EXPECT_EQ(l.minimapOrigin.x, c.minimapX);
    EXPECT_EQ(l.minimapOrigin.y, c.minimapY);
    EXPECT_EQ(l.minimapWidth, c.minimapSide);
    EXPECT_EQ(l.minimapHeight, c.minimapSide);
    EXPECT_EQ(gViewMaxX, 8192 - c.width);
    EXPECT_EQ(gViewMaxY, 8192 - c.reach);
    // The counters are placed from the right edge: at 800 pixels they start at 660 and 730.
    EXPECT_EQ(l.counters[0].x, c.width - 140);
    EXPECT_EQ(l.counters[1].x, c.width - 70);
    EXPECT_EQ(l.counters[1].y, 5);
    // The pings mark the same rectangle.
    EXPECT_EQ(gMinimapView.left, c.minimapX);
    // Clicks and pings would drift apart from the picture if this rectangle differed from the
    // layout's minimap.
    EXPECT_EQ(gMinimapView.width, c.minimapSide);
  }
}

struct ElementCase {
  int32_t width;
  uint32_t tribe;
  uint32_t id;
  LayoutElement e;  // draw x, y; hot x, y, width, height
};

TEST_F(InterfaceLayoutTest, EveryFixedButtonRecordTurnsCornersIntoASize) {
  // Draw and hot positions coincide in the 640 and 800 rows but not in the 1024 ones: button 404
  // of tribe 0 is drawn at 390, 636 and reacts from 399, 648. At 800 pixels, 407 and 408 share one
  // place, and 409 to 412 follow in steps of 46 pixels, from 616 to 754.
  const ElementCase cases[] = {
      {640, 0, 404, {364, 372, 364, 372, 65, 26}},  {640, 3, 404, {364, 372, 364, 372, 65, 26}},
      {640, 2, 405, {213, 375, 213, 375, 29, 19}},  {640, 1, 406, {178, 372, 178, 372, 31, 24}},
      {640, 1, 408, {178, 372, 178, 372, 31, 24}},  {640, 3, 412, {178, 372, 178, 372, 31, 24}},
      {800, 0, 404, {460, 464, 460, 464, 81, 31}},  {800, 1, 404, {460, 467, 460, 467, 84, 29}},
      {800, 2, 404, {467, 467, 467, 467, 80, 27}},  {800, 3, 404, {457, 468, 457, 468, 86, 26}},
      {800, 0, 405, {273, 464, 273, 464, 40, 31}},  {800, 1, 405, {273, 466, 273, 466, 41, 30}},
      {800, 2, 405, {276, 467, 276, 467, 29, 27}},  {800, 3, 405, {269, 468, 269, 468, 39, 26}},
      {800, 0, 406, {230, 464, 230, 464, 36, 31}},  {800, 1, 406, {229, 467, 229, 467, 39, 29}},
      {800, 2, 406, {227, 467, 227, 467, 44, 27}},  {800, 3, 406, {227, 468, 227, 468, 38, 26}},
      {800, 2, 407, {570, 450, 570, 450, 38, 38}},  {800, 2, 408, {570, 450, 570, 450, 38, 38}},
      {800, 0, 409, {616, 450, 616, 450, 38, 38}},  {800, 1, 410, {662, 450, 662, 450, 38, 38}},
      {800, 3, 411, {708, 450, 708, 450, 38, 38}},  {800, 3, 412, {754, 450, 754, 450, 38, 38}},
      {1024, 0, 404, {390, 636, 399, 648, 57, 24}}, {1024, 1, 404, {396, 641, 401, 652, 50, 17}},
      {1024, 2, 404, {396, 641, 401, 652, 50, 17}}, {1024, 3, 404, {396, 643, 397, 650, 58, 19}},
      {1024, 0, 405, {542, 641, 555, 649, 50, 22}}, {1024, 2, 405, {544, 644, 556, 653, 42, 19}},
      {1024, 3, 405, {542, 646, 554, 651, 44, 18}}, {1024, 0, 406, {384, 722, 392, 736, 60, 20}},
      {1024, 1, 406, {385, 721, 388, 731, 57, 34}}, {1024, 3, 406, {384, 722, 388, 734, 61, 18}},
      {1024, 1, 411, {385, 721, 388, 731, 57, 34}}, {1024, 3, 407, {384, 722, 388, 734, 61, 18}},
  };
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " tribe " << c.tribe << " button " << c.id);
    // Three quarters of the width gives the heights 480, 600 and 768.
    Screen(c.width, c.width * 3 / 4);
    Layout(128, 128, c.tribe);
    const LayoutElement& e = gInterfaceLayout.elements[LayoutElementIndex(c.id)];
    EXPECT_EQ(e.drawX, c.e.drawX);
    EXPECT_EQ(e.drawY, c.e.drawY);
    EXPECT_EQ(e.hotX, c.e.hotX);
    EXPECT_EQ(e.hotY, c.e.hotY);
    EXPECT_EQ(e.hotWidth, c.e.hotWidth);
    EXPECT_EQ(e.hotHeight, c.e.hotHeight);
  }
  // The ids run from 404 to 412. The neighbours on either side give -1, which must not be used as
  // an index into elements.
  EXPECT_EQ(LayoutElementIndex(403), -1);
  EXPECT_EQ(LayoutElementIndex(413), -1);
}

TEST_F(InterfaceLayoutTest, TheGridsOfEachLayout) {
  // Holds mostly the first and last slot of each grid, so a wrong origin, step or order shows
  // without listing every slot.
  struct Grid {
    int32_t width;
    LayoutPoint command0, command15, portrait0, portrait1, portrait13, queue0, queue4, large0, large5;
    LayoutBar bar;
  };
  // At 640 pixels command slots 0 and 15 are 231 and 33 pixels apart, which fits two rows of eight
  // at a step of 33; at 800 the step is 41. Portrait 1 lies below portrait 0 in the first two
  // layouts and above it at 1024. The bar's length is right minus x, as in 175 - 77 = 98.
  const Grid grids[] = {
      {640, {370, 407}, {601, 440}, {12, 407}, {12, 440}, {210, 440}, {74, 440}, {212, 440}, {373, 421}, {588, 421},
       {77, 433, 175, 435, 98, 2, 0}},
      {800, {464, 513}, {751, 554}, {15, 513}, {15, 554}, {261, 554}, {84, 537}, {261, 549}, {468, 530}, {733, 530},
       {129, 537, 255, 539, 126, 2, 0}},
      {1024, {370, 407}, {601, 440}, {12, 73}, {12, 40}, {210, 40}, {74, 440}, {212, 440}, {373, 421}, {588, 421},
       {77, 433, 175, 435, 98, 2, 0}},
  };
  auto same = [](LayoutPoint a, LayoutPoint b) { return a.x == b.x && a.y == b.y; };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.width);
    Screen(g.width, g.width * 3 / 4);
    Layout(128, 128, 2);
    const InterfaceLayoutState& l = gInterfaceLayout;
    EXPECT_TRUE(same(l.commandSlots[0], g.command0));
    EXPECT_TRUE(same(l.commandSlots[15], g.command15));
    EXPECT_TRUE(same(l.portraits[0], g.portrait0));
    EXPECT_TRUE(same(l.portraits[1], g.portrait1));
    EXPECT_TRUE(same(l.portraits[13], g.portrait13));
    EXPECT_TRUE(same(l.queueSlots[0], g.queue0));
    EXPECT_TRUE(same(l.queueSlots[4], g.queue4));
    EXPECT_TRUE(same(l.largeSlots[0], g.large0));
    EXPECT_TRUE(same(l.largeSlots[5], g.large5));
    // Equipment and status panel have the same position at every width, so the values stand here
    // and not in the table.
    EXPECT_TRUE(same(l.equipment[0], LayoutPoint{266, 523}));
    EXPECT_TRUE(same(l.equipment[6], LayoutPoint{289, 570}));
    EXPECT_TRUE(same(l.statusPanel, LayoutPoint{19, 518}));
    EXPECT_EQ(l.progressBar.x, g.bar.x);
    EXPECT_EQ(l.progressBar.y, g.bar.y);
    EXPECT_EQ(l.progressBar.right, g.bar.right);
    EXPECT_EQ(l.progressBar.bottom, g.bar.bottom);
    EXPECT_EQ(l.progressBar.length, g.bar.length);
    EXPECT_EQ(l.progressBar.height, g.bar.height);
  }
}

TEST_F(InterfaceLayoutTest, ColoursFollowThePixelFormat) {
  // The last argument picks the pixel format: false gives six bits of green, true gives five.
  Screen(800, 600, false);
  Layout(64, 64);
  // This is a copy, so it has to be fetched again after the second Layout.
  LayoutColours c = gInterfaceLayout.colours;
  EXPECT_EQ(c.selectionBox, 0xFFFF);
  EXPECT_EQ(c.kind1Dot, 0x149F);
  EXPECT_EQ(c.ownUnit, 0x07C2);
  EXPECT_EQ(c.ownBuilding, 0x05E2);
  EXPECT_EQ(c.tooltipBox, 0x62EB);
  EXPECT_EQ(c.tooltipSecond, 0);
  // Three quarters of the largest green, 63, is 47 when rounded down, and 47 shifted left by 5 is
  // 0x05E0. With five bits, 31 gives 23 and so 0x02E0.
  EXPECT_EQ(gInterfaceLayout.progressBar.colour, 0x05E0);  // green at three quarters
  Screen(800, 600, true);
  Layout(64, 64);
  c = gInterfaceLayout.colours;
  EXPECT_EQ(c.selectionBox, 0x7FFF);
  // Red 2 and blue 31 stay as they were, while green drops from 36 to 18.
  EXPECT_EQ(c.kind1Dot, 0x0A5F);
  EXPECT_EQ(c.ownUnit, 0x03E2);
  EXPECT_EQ(c.ownBuilding, 0x02E2);
  EXPECT_EQ(c.tooltipBox, 0x316B);
  EXPECT_EQ(gInterfaceLayout.progressBar.colour, 0x02E0);
}

TEST_F(InterfaceLayoutTest, SmallMapsGetOnePixelACellCentredInTheSquare) {
  Screen(800, 600);
  Layout(64, 64);
  // A reference, so the later Layout calls in this test show through it.
  const InterfaceLayoutState& l = gInterfaceLayout;
  // The spare 115 - 64 = 51 pixels are halved and rounded up to 26.
  EXPECT_EQ(l.minimapOrigin.x, 329 + 26);
  EXPECT_EQ(l.minimapOrigin.y, 470 + 26);
  EXPECT_EQ(l.minimapWidth, 64);
  EXPECT_EQ(l.minimapHeight, 64);
  // The screen measured in cells: 800 / 32 = 25 and 600 / 32 = 18, rounded down.
  EXPECT_EQ(l.viewRectWidth, 25);
  EXPECT_EQ(l.viewRectHeight, 18);

  Layout(128, 64);
  // Each axis is treated by itself. The 128 cells across are squeezed into 115 pixels, while the
  // 64 down keep one pixel each and stay centred. The view rectangle shrinks along with its axis,
  // to 22 pixels.
  EXPECT_EQ(l.minimapOrigin.x, 329);
  EXPECT_EQ(l.minimapWidth, 115);
  EXPECT_EQ(l.minimapOrigin.y, 470 + 26);
  EXPECT_EQ(l.minimapHeight, 64);
  EXPECT_EQ(l.viewRectWidth, 25 * 115 / 128);

  // At 640 x 480 the square is 95 pixels: centred in it, not in 115.
  Screen(640, 480);
  Layout(64, 64);
  // Here 95 - 64 = 31 spare pixels give an offset of 16.
  EXPECT_EQ(l.minimapOrigin.x, 258 + 16);
  EXPECT_EQ(l.minimapOrigin.y, 376 + 16);
}

TEST_F(InterfaceLayoutTest, ViewCentreOnLandsInTheMapAreaWithinTheLimits) {
  Screen(800, 600);
  Layout(128, 128);
  // Centring on the corner would give a negative position, so both axes stop at 0.
  ViewCentreOn(0, 0);
  EXPECT_EQ(gViewX, 0);
  EXPECT_EQ(gViewY, 0);
  // The far corner is cut to the upper limits; across, 4096 - 400 = 3696 is held at 4096 - 800 =
  // 3296.
  ViewCentreOn(128 * 32, 128 * 32);
  EXPECT_EQ(gViewX, gViewMaxX);
  EXPECT_EQ(gViewY, gViewMaxY);
  EXPECT_EQ(gViewMaxY, 128 * 32 - 496);
  ViewCentreOn(2000, 2000);
  EXPECT_EQ(gViewX, 2000 - 400);
  // Vertically the centre is that of the 439 rows above the panel, not of the screen: 2000 - 219 =
  // 1781.
  EXPECT_EQ(gViewY, 2000 - 439 / 2);

  // A map smaller than the screen never scrolls.
  Layout(16, 12);
  // The map is 512 x 384 pixels, so 512 - 800 would be negative; the limits are held at 0.
  EXPECT_EQ(gViewMaxX, 0);
  EXPECT_EQ(gViewMaxY, 0);
  ViewCentreOn(16 * 32, 12 * 32);
  EXPECT_EQ(gViewX, 0);
  EXPECT_EQ(gViewY, 0);
}

TEST_F(InterfaceLayoutTest, TheLayoutReanchorsTheAnnouncementAndClosesTheChatLine) {
  // Static so that the callback can count without a capture, and set to 0 again in case the test
  // is repeated in one process.
  static int closes = 0;
  closes = 0;
  gRenderFrameCalls.chatLineClose = [] { ++closes; };
  // Reads the live panel top, so the announcement is right only if the layout stores gPanelTop
  // before it re-anchors. Tribe 3 has its panel at 452, which puts the target at 432.
  gRenderFrameCalls.panelTop = [] { return gPanelTop; };
  Screen(800, 600);
  Layout(64, 64, 3);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(gAnnouncement.targetY, 452 - 20);
}

}  // namespace
