// "VK7_06.QVC": the first campaign's two stages (members 0 and 1), each a
// map container made as the sample maps are, from the scenario's source,
// carrying its stage number, the stock briefing video 4 as its start video
// and, stored inside it, the victory video (stock video 5) as its end video.
// Their briefing pages, with the orders below, are in the voice archive.
#include <filesystem>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "content/builder/map_layout.h"
#include "game/media/map_media.h"
#include "game/session/scenario_block.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/members/content_members.h"

namespace content {

namespace {

void StageMedia(int32_t stage) {
  gScenarioBlock.stageNumber = stage;
  gMapMedia.startVideo = {MEDIA_STOCK, MEDIA_STOCK_VIDEO_ARCHIVE, static_cast<int32_t>(kStockBriefingMovieMembers[0])};
  gMapMedia.endVideo = {MEDIA_MEMBER, kMovieArchive, static_cast<int32_t>(kStockBriefingMovieMembers[1])};
}

}  // namespace

std::string CampaignBriefingPage(const BuildPaths& paths, int stage) {
  if (stage == 0)
    return BriefingPage(paths.out, stage, "첫째 원정: 초소",
                        {"서쪽 야영지의 경비대가 일꾼을 건너는 곳까지 호위한다.", "동쪽의 약탈자를 모두 물리쳐라."});
  return BriefingPage(paths.out, stage, "첫째 원정: 호숫가",
                      {"약탈자의 남은 무리가 호숫가에 모였다.", "일꾼을 지키고 그들을 몰아내라."});
}

void BuildCampaignArchive(const BuildPaths& paths) {
  ArchiveStage archive(paths.out, kCampaignArchive, ARCHIVE_STORED);
  for (const uint32_t member : kCampaignStageMembers) {
    const int32_t stage = static_cast<int32_t>(member);
    MapLayout layout;
    layout.starts = {{40, 200}, {200, 60}};
    layout.lakeRadius = 14 + 6 * stage;
    layout.seed = 11 + static_cast<uint32_t>(stage);
    const std::string file = "Stage" + std::to_string(stage) + ".tmp";
    BuildMapFile(paths, "outpost.txt", file.c_str(), layout, StageMedia, stage);
    MapMediaReset();
    archive.Add(member, "stage" + std::to_string(stage) + ".qvk", ReadSourceFile(paths.out / file));
    std::filesystem::remove(paths.out / file);
  }
  archive.Pack();
}

}  // namespace content
