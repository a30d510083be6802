/*
 * Checks how passes work through the trigger block: TriggerPass(0) runs the tick actions,
 * TriggerPass(1) the texts and glides, and a trigger is marked fired when its keep is 0 after the
 * action. The tests set gMapHeaderBlock.tick by hand, because a text lasts a number of ticks and
 * repeated frame passes within one tick must not shorten it. Fake services and a fake renderer
 * record voices, view positions and frames. The last test stands outside the fixture and checks
 * when the block counts in the shared checksum.
 */
#include <gtest/gtest.h>

#include <string>

#include "scripting/trigger_pass/tests/trigger_fixture.h"
#include "scripting/trigger_pass/trigger_display.h"
#include "world/state/shared_checksum.h"

using namespace trigger_test;

namespace {

class TriggerPassTest : public ::testing::Test {
 protected:
  TriggerPassTest() { TriggerWorld(); }
};

TEST_F(TriggerPassTest, DeadMembersLeaveTheirTeamsFirstAndTheOthersStayInTheirSlots) {
  const uint32_t a = PlaceUnit(0, 10, 10), b = PlaceUnit(0, 20, 20), c = PlaceUnit(0, 30, 30);
  Team(0, {a, b, c});
  Kill(b);
  // Three members would have to be dead for this to hold; b's slot is empty first.
  Trigger(0, 22, {0, 0}, 26, {0});
  TriggerPass(0);
  const TriggerTeam& t = gTriggerBlock.teams[0];
  EXPECT_EQ(t.memberCount, 2);
  EXPECT_EQ(t.members[0], static_cast<int32_t>(a / UNIT_RECORD_SIZE));
  // The slot is zeroed in place and c does not move up. With a count of 2 and c in slot 2, a loop
  // over the first memberCount slots would miss c, so code that walks a team has to skip zeros
  // instead.
  EXPECT_EQ(t.members[1], 0);
  EXPECT_EQ(t.members[2], static_cast<int32_t>(c / UNIT_RECORD_SIZE));
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 0) << "a condition never sees a dead member";
}

TEST_F(TriggerPassTest, EachActionRunsInItsOwnPhaseOnly) {
  gMapHeaderBlock.tick = 9;
  TriggerRecord& tickAction = Trigger(0, 0, {}, 26, {0});
  TriggerRecord& neither = Trigger(1, 0, {}, 121);
  TriggerRecord& frameAction = Trigger(2, 0, {}, 1);
  SetText(frameAction.action, 0, "hello");
  TriggerPass(1);
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 0);
  // A text holds its trigger by setting keep to 1 while it is shown, so fired is still 0 further
  // down although the action has run.
  EXPECT_EQ(frameAction.keep, 1) << "the text runs in the frame pass";
  TriggerPass(0);
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 1);
  EXPECT_EQ(tickAction.fired, 1);
  EXPECT_EQ(tickAction.firedTick, 9u);
  EXPECT_EQ(frameAction.fired, 0);
  EXPECT_EQ(neither.fired, 0);
  TriggerPass(0);
  EXPECT_EQ(gTriggerBlock.specialCounts[0], 1) << "a fired trigger is done";
}

TEST_F(TriggerPassTest, KeepIsReadAfterTheAction) {
  // Action 41 zeroes the running trigger's keep, so the 1 written below is gone by the time the
  // pass looks at it and the trigger is marked after one run.
  TriggerRecord& clears = Trigger(0, 0, {}, 41, {30});  // clears its own keep
  clears.keep = 1;
  TriggerRecord& kept = Trigger(1, 0, {}, 26, {1});
  kept.keep = 1;
  TriggerRecord& disabled = Trigger(2, 0, {}, 26, {2});
  disabled.enabled = 0;
  TriggerPass(0);
  TriggerPass(0);
  EXPECT_EQ(clears.fired, 1);
  EXPECT_EQ(kept.fired, 0);
  EXPECT_EQ(gTriggerBlock.specialCounts[1], 2) << "a kept trigger runs on every pass";
  EXPECT_EQ(gTriggerBlock.specialCounts[2], 0);
}

TEST_F(TriggerPassTest, AFramePassChangesTheBlockOnceATickHoweverManyFramesAreDrawn) {
  TriggerRecord& text = Trigger(0, 0, {}, 1);  // empty text: 80 ticks
  for (int frames : {0, 1, 3}) {
    // The reset works on the same global block, so the reference taken before the loop still names
    // record 0.
    TriggerWorld();
    Trigger(0, 0, {}, 1);
    for (uint32_t tick = 1; tick <= 80; ++tick) {
      gMapHeaderBlock.tick = tick;
      TriggerFramePassOfTick();
      for (int f = 0; f < frames; ++f) {
        TriggerPass(1);  // a renderer's extra pass in the same tick
        TriggerFrameDraw();
      }
      ASSERT_EQ(text.inUse, 1) << "tick " << tick << ", " << frames << " frames a tick";
    }
    // Shown at tick 1 for 80 ticks, the text is still up at tick 80 and ends at tick 81, with 0, 1
    // or 3 extra passes a tick alike.
    gMapHeaderBlock.tick = 81;
    TriggerFramePassOfTick();
    EXPECT_EQ(text.inUse, 0) << frames << " frames a tick";
    EXPECT_EQ(text.fired, 1);
    EXPECT_EQ(gTriggerPassCounts.framePasses, 81u);
    // Passes repeated within a tick are counted apart: 3 frames in each of 80 ticks give 240,
    // while the 81 first passes stay 81.
    EXPECT_EQ(gTriggerPassCounts.repeatedFramePasses, 80u * frames);
  }
}

TEST_F(TriggerPassTest, ATextHoldsWhileNoTickPassesAndANewerTextEndsIt) {
  TriggerRecord& first = Trigger(0, 0, {}, 1);
  SetText(first.action, 0, "0123456789");  // 80 + 5 ticks
  gMapHeaderBlock.tick = 1;
  TriggerPass(1);
  for (int i = 0; i < 500; ++i) TriggerPass(1);  // paused: the tick stands still
  EXPECT_EQ(first.inUse, 1);
  EXPECT_EQ(first.keep, 1);
  TriggerRecord& second = Trigger(1, 0, {}, 34, {0, 0, 0, 0, 0});
  // The text of action 34 starts at byte 20, behind its five 4-byte numbers.
  SetText(second.action, 20, "next");
  gMapHeaderBlock.tick = 2;
  TriggerPass(1);
  EXPECT_EQ(first.fired, 1) << "the older text's trigger is done at once";
  EXPECT_EQ(second.keep, 1);
  for (uint32_t tick = 3; tick <= 2 + 82; ++tick) {
    gMapHeaderBlock.tick = tick;
    TriggerPass(1);
  }
  EXPECT_EQ(second.inUse, 0) << "80 + 4 / 2 ticks";
}

TEST_F(TriggerPassTest, SkipAndVoiceChangeOnlyWhatIsShown) {
  static int playing = 0, stopped = 0;
  // Statics keep their values when the test is repeated in one process, so they are zeroed on each
  // run.
  playing = stopped = 0;
  gTriggerServices.soundAvailable = [] { return true; };
  gTriggerServices.dialogVoicePlay = [](int32_t) { playing = 1; };
  gTriggerServices.dialogVoiceStop = [](int32_t) { playing = 0, ++stopped; };
  gTriggerServices.dialogVoiceIsPlaying = [](int32_t) { return playing != 0; };
  // The fourth number turns the voice on and the fifth is the voice to play.
  TriggerRecord& r = Trigger(0, 0, {}, 34, {0, 0, 0, 1, 7});
  gMapHeaderBlock.tick = 1;
  TriggerPass(1);
  EXPECT_EQ(playing, 1);
  // The drawing takes up the request, not the pass: it stops the voice and puts the request back
  // to 0, while the trigger's record goes on counting its ticks.
  TextSkipRequest = 1;
  TriggerFrameDraw();
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(TextSkipRequest, 0);
  EXPECT_EQ(r.inUse, 1) << "the trigger runs its ticks whatever was skipped";
  for (uint32_t tick = 2; tick <= 81; ++tick) {
    gMapHeaderBlock.tick = tick;
    TriggerPass(1);
  }
  EXPECT_EQ(r.inUse, 0);
}

TEST_F(TriggerPassTest, AGlideDrawsItsStepsAndTheOuterTriggerIsMarkedAfterIt) {
  FakeRenderer::Install(true);
  Location(0, 3000, 2000, 3100, 2100);
  TriggerRecord& glide = Trigger(0, 0, {}, 0, {0});
  TriggerRecord& later = Trigger(1, 0, {}, 0, {0});
  later.keep = 1;
  gMapHeaderBlock.tick = 4;
  TriggerPass(1);
  // 320 and 240 lead from the view's corner to its middle, which must end on the location's
  // centre: (3000 + 3100) / 2 = 3050 and (2000 + 2100) / 2 = 2050.
  EXPECT_EQ(FakeRenderer::viewX + 320, 3050);
  EXPECT_EQ(FakeRenderer::viewY + 240, 2050);
  EXPECT_GT(FakeRenderer::frames, 2);
  EXPECT_LE(FakeRenderer::frames, 2 * 41) << "at most 40 halving steps and the last";
  EXPECT_EQ(glide.fired, 1);
  EXPECT_EQ(glide.firedTick, 4u);
  // The glide's frames ran the pass again: the later glide met the running
  // glide's guard, which ended it though its trigger kept itself.
  EXPECT_EQ(later.keep, 0);
  EXPECT_EQ(later.fired, 1);
  EXPECT_EQ(gTriggerPassCounts.framePasses, 1u);
  EXPECT_EQ(gTriggerPassCounts.glideFramePasses, static_cast<uint64_t>(FakeRenderer::frames));
  // Passes nested inside the glide must also leave no current trigger behind, or a later call
  // could clear the keep of a trigger that is not running.
  EXPECT_EQ(gTriggerCurrent, -1);
}

TEST_F(TriggerPassTest, AKeptGlideWhoseConditionHoldsGlidesOnce) {
  for (bool drawn : {true, false}) {
    TriggerWorld();
    if (drawn) FakeRenderer::Install(false);
    Location(0, 3000, 2000, 3100, 2100);
    TriggerRecord& glide = Trigger(0, 0, {}, 0, {0});
    glide.keep = 1;  // as the trigger wizard writes it
    gMapHeaderBlock.tick = 1;
    TriggerFramePassOfTick();
    EXPECT_EQ(glide.fired, 1) << (drawn ? "drawn" : "undrawn");
    EXPECT_EQ(glide.keep, 0);
    // The frame count is noted and the view moved to 0, so a second glide would show both as extra
    // frames and as a view that left 0.
    const uint64_t glideFrames = gTriggerPassCounts.glideFramePasses;
    if (drawn) FakeRenderer::viewX = FakeRenderer::viewY = 0;  // the player scrolled away
    for (uint32_t tick = 2; tick <= 4; ++tick) {
      gMapHeaderBlock.tick = tick;
      TriggerFramePassOfTick();
    }
    EXPECT_EQ(gTriggerPassCounts.glideFramePasses, glideFrames) << "no glide back on later ticks";
    if (drawn) EXPECT_EQ(FakeRenderer::viewX, 0);
  }
}

TEST_F(TriggerPassTest, AGlideWithoutARendererRunsItsFramePassesUndrawnAndStopsAfterFortySteps) {
  Location(0, 3000, 2000, 3100, 2100);
  Trigger(0, 0, {}, 0, {0});
  gMapHeaderBlock.tick = 1;
  TriggerPass(1);
  // The view never moves without the game: 40 steps, then the last.
  EXPECT_EQ(gTriggerPassCounts.glideFramePasses, 41u);
  EXPECT_EQ(gTriggerPassCounts.repeatedFramePasses, 0u);
  EXPECT_EQ(gTriggerServiceMisses.renderFrame, 41u);
}

}  // namespace

namespace {

TEST(TriggerChecksumTest, TheSharedChecksumTakesInTheBlockOnceItIsShared) {
  trigger_test::TriggerWorld();
  const uint64_t before = SharedStateChecksum();
  gTriggerBlock.specialCounts[3] = 1;
  EXPECT_EQ(SharedStateChecksum(), before) << "not shared yet";
  TriggerBlockShareInChecksum();
  const uint64_t shared = SharedStateChecksum();
  // Putting the value back further down must bring back the same sum, so the checksum depends on
  // the block's contents and not on how often it was written.
  gTriggerBlock.triggers[900].fired = 1;
  EXPECT_NE(SharedStateChecksum(), shared);
  TextSkipRequest = 1;  // local: not in the block
  gTriggerBlock.triggers[900].fired = 0;
  EXPECT_EQ(SharedStateChecksum(), shared);
  // The sharing outlasts this test; left in place, it would break the check above that an unshared
  // block does not count when the test is repeated.
  SharedChecksumBlocksClear();
}

}  // namespace
