/*
 * Checks the mission page's field logic without widgets. Each test opens the fields over a media
 * state, loads them from the blocks, changes or keeps them, saves, and then looks at the blocks
 * and the media.
 */
#include "landwright/scenario/pages/app/mission_page_fields.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct MissionFixture {
  ScenarioBlock block{};
  MapHeaderBlock header{};
  MapMediaState media;
};

MapVideo Video(uint32_t kind, const char* path, int32_t member) {
  MapVideo v;
  v.kind = kind;
  v.path = path;
  v.member = member;
  return v;
}

// A member shows its number in angle brackets before the path, and a stock movie shows the words
// SINGLE MODE in place of its archive name.
TEST(MissionPageFieldsTest, MovieTextsOfEachKind) {
  struct Case {
    MapVideo video;
    const char* display;
    bool single;
  };
  const Case cases[] = {
      {Video(MEDIA_NONE, "", 0), "", false},
      {Video(MEDIA_FILE, "/maps/intro.bik", 0), "/maps/intro.bik", false},
      {Video(MEDIA_MEMBER, "Maps\\Ford.qvk", 27), "<27> Maps\\Ford.qvk ", false},
      {Video(MEDIA_STOCK, MEDIA_STOCK_VIDEO_ARCHIVE, 5), "<5> SINGLE MODE ", true},
  };
  for (const Case& c : cases) {
    auto* m = new MissionFixture;
    m->media.startVideo = c.video;
    m->block.playerCount = 0;  // shows no choice, written back as it was
    MissionPageFields f;
    MissionPageOpen(m->media, f);
    MissionPageLoadFromBlock(m->block, m->header, f);
    EXPECT_EQ(f.start.display, c.display);
    EXPECT_EQ(f.start.singleMode, c.single);
    EXPECT_EQ(f.playable, -1);
    MissionPageSaveToBlock(f, m->block, m->header, m->media);
    EXPECT_EQ(m->media.startVideo.kind, c.video.kind) << "confirming keeps the movie";
    EXPECT_EQ(m->media.startVideo.member, c.video.member);
    EXPECT_EQ(m->block.playerCount, 0);
    delete m;
  }
}

TEST(MissionPageFieldsTest, MovieButtonsAndHiddenValues) {
  auto m = std::make_unique<MissionFixture>();
  // Saving masks these bits: 0x38 goes in and 0x18 comes out, because bit 5 is dropped.
  m->block.winConditions = 0x18 | 0x20;  // hidden bits 3 and 4, and bit 5
  // The fill leaves no terminator, so loading has to stop at the array's 4096 bytes.
  std::memset(m->block.startBriefing, 'b', sizeof m->block.startBriefing);
  m->media.endVideo = Video(MEDIA_STOCK, MEDIA_STOCK_VIDEO_ARCHIVE, 2);
  MissionPageFields f;
  MissionPageOpen(m->media, f);
  MissionPageLoadFromBlock(m->block, m->header, f);
  EXPECT_EQ(f.startBriefing.size(), 4096u);
  // Only the start movie becomes a stock one; its number 9 comes back as the member.
  MissionMovieSetSingle(f.start, true);
  f.start.number = 9;
  MissionMovieChooseFile(f.end, "/x/end.bik");
  EXPECT_FALSE(f.end.singleMode);
  // Exactly 2048 characters fill the field with no room for a terminator.
  f.objectives = std::string(2048, 'o');
  f.playable = 3;
  f.stage = 14;
  MissionPageSaveToBlock(f, m->block, m->header, m->media);
  EXPECT_EQ(m->media.startVideo.kind, MEDIA_STOCK);
  EXPECT_EQ(m->media.startVideo.member, 9);
  EXPECT_EQ(m->media.endVideo.kind, MEDIA_FILE);
  EXPECT_EQ(m->media.endVideo.path, "/x/end.bik");
  EXPECT_EQ(m->block.winConditions, 0x18u) << "hidden bits kept, bits above 4 dropped";
  EXPECT_EQ(std::string(m->block.objectives, 2048), std::string(2048, 'o'));
  EXPECT_EQ(m->block.startBriefing[4095], 'b');
  // The choice is zero based, so 3 is stored as 4 players; in the other direction a count of 0
  // loads as -1, no choice.
  EXPECT_EQ(m->block.playerCount, 4);
  EXPECT_EQ(m->block.stageNumber, 14);
  MissionMovieSetSingle(f.end, false);
  EXPECT_EQ(f.end.entry.kind, MEDIA_NONE) << "clearing single mode removes the movie";
}

}  // namespace
