// fen_content: builds the sample content set.
//
//   fen_content --out <folder> --source <content folder>
//
// Writes the archives of the set into the output folder (creating it),
// replacing older ones. The same sources always give byte-identical archives.
// Runs without a display; messages name the file and the reason.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "platform/cli/command_line.h"

namespace {

constexpr char kUsage[] =
    "usage: fen_content --out <folder> --source <content folder>\n"
    "  Builds the sample content set from the sources in <content folder>\n"
    "  (content/ of the checkout) into <folder>, creating it.\n"
    "Exit status: 0 when every archive was built, 1 when one failed, 2 for a\n"
    "wrong command line.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  // Help is looked for first, so it is answered even when the rest of the command line is wrong.
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  content::BuildPaths paths;
  // Options come in pairs of name and folder, in either order. A repeated option overrides the
  // earlier one, and whatever follows an option is taken as its folder, even if it begins with a
  // dash.
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& option = arguments[i];
    if (option != "--out" && option != "--source") {
      const char* what = option.rfind('-', 0) == 0 ? "unknown option " : "unknown argument ";
      return plat::cli::WrongCommandLine("fen_content", what + option, kUsage);
    }
    // An option at the very end has no partner, and reading arguments[i + 1] would run past the
    // vector.
    if (i + 1 >= arguments.size()) return plat::cli::WrongCommandLine("fen_content", option + " needs a folder", kUsage);
    (option == "--out" ? paths.out : paths.source) = arguments[i + 1];
  }
  // Catches an option that was left out as well as one given an empty string.
  if (paths.out.empty() || paths.source.empty()) {
    return plat::cli::WrongCommandLine("fen_content", "both --out and --source are needed", kUsage);
  }
  // The overloads with an error code do not throw on a file system error, which matters here
  // because the try block has not begun.
  std::error_code error;
  if (!std::filesystem::is_directory(paths.source, error)) {
    std::fprintf(stderr, "fen_content: %s: the content source folder %s\n", paths.source.string().c_str(),
                 std::filesystem::exists(paths.source, error) ? "is not a folder" : "does not exist");
    return 1;
  }
  // A folder this run made is removed again when the build fails, so a
  // failed run leaves no half-built set behind.
  const bool outExisted = std::filesystem::exists(paths.out, error);
  try {
    // The folder must exist before the next line, since canonical fails on a missing path. The
    // absolute form also gives parent_path below a real parent: a plain "set" would have an empty
    // one.
    std::filesystem::create_directories(paths.out);
    paths.out = std::filesystem::canonical(paths.out);
    paths.source = std::filesystem::canonical(paths.source);
    struct Step {
      const char* archive;
      void (*build)(const content::BuildPaths&);
    };
    // The order matters. The map builders load the text tables, the type tables and tile set 0
    // from archives in the output folder, so those steps have to come first. A map moved ahead of
    // them would fail in a new folder, or pick up the previous run's tables in an old one.
    const Step steps[] = {
        {content::kSystemArchive, content::BuildSystemArchive},       {content::kInterfaceArchive, content::BuildInterfaceArchive},
        {content::kSoundArchive, content::BuildSoundArchive},       {content::kVoiceArchive, content::BuildVoiceArchive},
        {content::kDirectionArchive, content::BuildDirectionArchive}, {content::kMovieArchive, content::BuildMovieArchive},
        {content::kUnitArchive, content::BuildUnitArchive},           {content::kTableArchive, content::BuildTableArchive},
        {content::kMagicArchive, content::BuildMagicArchive},
        {content::kWeaponArchive, content::BuildWeaponArchive},       {content::kMusicArchive, content::BuildMusicArchive},
        {content::kSkirmishScriptArchive, content::BuildScriptArchives},
        {content::kTextArchive, content::BuildTextArchive},           {content::kUiArchive, content::BuildUiArchive},
        {content::kSpriteSetArchive, content::BuildSpriteSetArchive},
        {content::kPanelExtrasArchive, content::BuildPanelExtrasArchive},
        {content::kTilesetArchive, content::BuildTilesetArchive},
        {content::kTwoPlayerMap, content::BuildTwoPlayerMap},       {content::kEightPlayerMap, content::BuildEightPlayerMap},
        {content::kScenarioMap, content::BuildScenarioMap},         {content::kCampaignArchive, content::BuildCampaignArchive},
    };
    uintmax_t total = 0;
    for (const Step& step : steps) {
      step.build(paths);
      // This throws when the file is missing, so a step that does not leave the archive named
      // beside it fails the whole run.
      const uintmax_t size = std::filesystem::file_size(paths.out / step.archive);
      total += size;
      std::printf("content: %-10s %9ju bytes\n", step.archive, size);
    }
    // Counts one file for each step, and the total holds only the archives named in the table. The
    // roster folder and the lobby catalogue are made afterwards and are not included.
    std::printf("content: %zu files, %ju bytes in %s\n", std::size(steps), total, paths.out.string().c_str());
    // The unit editor's working folder, beside the set.
    const std::filesystem::path roster = paths.out.parent_path() / "roster";
    content::BuildRosterFolder(paths, roster);
    std::printf("content: the unit editor's folder in %s\n", roster.string().c_str());
    content::BuildLobbyCatalogue(paths);
    std::printf("content: lobbyd's catalogue in %s\n", (paths.out / content::kLobbyCatalogue).string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fen_content: %s\n", e.what());
    // Only a folder created by this run is removed; in one that was already there, archives
    // written before the failure remain. The error code keeps a failed removal from throwing out
    // of the handler, so the exit status is still 1.
    if (!outExisted) std::filesystem::remove_all(paths.out, error);
    return 1;
  }
  return 0;
}
