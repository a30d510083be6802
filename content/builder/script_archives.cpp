// "VK7_14.QVC" and "VK7_16.QVC": the computer players' scripts. Archive 14
// holds the skirmish script (member 0) and the late-game script it loads
// (member 1). Archive 16 holds the scenario scripts by member slot + 8 x the
// stage number + 64 x the player count: Ford played as a scenario (stage 0,
// two players) uses members 128 and 129; every slot below them holds a
// script that only ends.
//
// Sources are the texts in content/scripts with LF line ends; they are
// stored with CR LF. Every script is compiled here first, and a line that
// does not compile stops the build, naming the source file and the line.
#include <stdexcept>
#include <string>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "scripting/ai_script/ai_script.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/members/content_members.h"

namespace content {

namespace {

// The script's text as stored, checked by the game's own compiler.
std::string ScriptMember(const std::filesystem::path& path) {
  const std::string source = ReadSourceFile(path);
  if (!AiCompileText(source, 0)) {
    const AiScriptFault& f = AiCompileFaults().front();
    throw std::runtime_error(path.string() + ":" + std::to_string(f.line) + ": " + f.reason);
  }
  std::string stored;
  for (char c : source) {
    if (c == '\n') stored += '\r';
    if (c != '\r') stored += c;
  }
  return stored;
}

}  // namespace

void BuildScriptArchives(const BuildPaths& paths) {
  const std::filesystem::path scripts = paths.source / "scripts";
  {
    ArchiveStage stage(paths.out, kSkirmishScriptArchive, ARCHIVE_ZLIB);
    stage.Add(0, "skirmish.txt", ScriptMember(scripts / "skirmish.txt"));
    stage.Pack();
  }
  ArchiveStage stage(paths.out, kScenarioScriptArchive, ARCHIVE_ZLIB);
  const std::string idle = ScriptMember(scripts / "scenario_idle.txt");
  for (uint32_t m = 0; m < kFordScenarioScriptMember; ++m) stage.Add(m, "idle" + std::to_string(m) + ".txt", idle);
  stage.Add(kFordScenarioScriptMember, "fordwest.txt", ScriptMember(scripts / "ford_west.txt"));
  stage.Add(kFordScenarioScriptMember + 1, "fordeast.txt", ScriptMember(scripts / "ford_east.txt"));
  stage.Pack();
}

}  // namespace content
