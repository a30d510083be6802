// fen_content: builds the sample content set.
//
//   fen_content --out <folder> --source <content folder>
//
// Writes the archives of the set into the output folder (creating it),
// replacing older ones. The same sources always give byte-identical archives.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "content/builder/content_builder.h"

int main(int argc, char** argv) {
  content::BuildPaths paths;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0) {
      paths.out = argv[i + 1];
    } else if (std::strcmp(argv[i], "--source") == 0) {
      paths.source = argv[i + 1];
    } else {
      break;
    }
  }
  if (paths.out.empty() || paths.source.empty() || argc != 5) {
    std::fprintf(stderr, "usage: fen_content --out <folder> --source <content folder>\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(paths.out);
    paths.out = std::filesystem::canonical(paths.out);
    paths.source = std::filesystem::canonical(paths.source);
    struct Step {
      const char* archive;
      void (*build)(const content::BuildPaths&);
    };
    const Step steps[] = {
        {"VK7_01.QVC", content::BuildSystemArchive},    {"VK7_05.QVC", content::BuildSoundArchive},
        {"VK7_07.QVC", content::BuildDirectionArchive}, {"VK7_08.QVC", content::BuildMovieArchive},
        {"VK7_09.QVC", content::BuildUnitArchive},      {"VK7_11.QVC", content::BuildMagicArchive},
        {"VK7_12.QVC", content::BuildWeaponArchive},    {"VK7_15.QVC", content::BuildMusicArchive},
        {"VK7_17.QVC", content::BuildTextArchive},      {"VK7_20.QVC", content::BuildSpriteSetArchive},
    };
    for (const Step& step : steps) {
      step.build(paths);
      std::printf("content: %-10s %9ju bytes\n", step.archive,
                  static_cast<uintmax_t>(std::filesystem::file_size(paths.out / step.archive)));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "content: %s\n", e.what());
    return 1;
  }
  return 0;
}
