// fen_ai_counter_table IN OUT: reads the counter table's text and writes its
// rows as C++ initialisers for the computer players' library; a wrong line
// stops the build, named as "IN:LINE: reason".
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include "platform/cli/command_line.h"
#include "scripting/ai/counter_table/ai_counter_parse.h"

namespace {

constexpr char kUsage[] =
    "usage: fen_ai_counter_table TABLE.txt OUT.inc\n"
    "  Reads the computer players' counter table and writes its rows as C++\n"
    "  initialisers. Exit status 0 when written, 1 for a wrong line, a table\n"
    "  without rows or an unwritable output, 2 for a wrong command line.\n";

}  // namespace

// Checks the command line, reads the table and writes one initialiser per row, in the order of the
// table.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments = plat::cli::Arguments(argc, argv);
  if (plat::cli::AsksForHelp(arguments)) return plat::cli::PrintUsage(kUsage);
  for (const std::string& a : arguments) {
    // A lone "-" is not taken for an option and passes as a file name.
    if (a.size() > 1 && a[0] == '-')
      return plat::cli::WrongCommandLine("fen_ai_counter_table", "unknown option " + a, kUsage);
  }
  if (arguments.size() != 2) {
    return plat::cli::WrongCommandLine("fen_ai_counter_table", "a table and an output file are needed", kUsage);
  }
  std::vector<AiCounterRow> rows;
  std::string error;
  if (!AiReadCounterTable(argv[1], rows, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The text is built in memory and the output opened only after the whole table has been
  // accepted, so a wrong table leaves an existing output file untouched.
  std::ostringstream out;
  out << "// Made by fen_ai_counter_table from " << argv[1] << ".\n";
  for (const AiCounterRow& r : rows) {
    // Tribe 0, enemy type 5 and the answers 6 35, -1 0, -1 0 become {0, 5, {{6, 35}, {-1, 0}, {-1,
    // 0}}}, with a closing comma.
    out << "{" << r.tribe << ", " << r.enemyType << ", {";
    for (int a = 0; a < AI_COUNTER_ANSWERS; ++a)
      out << (a ? ", " : "") << "{" << r.answers[a][0] << ", " << r.answers[a][1] << "}";
    out << "}},\n";
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  // A failed open leaves the stream in a failed state, so this one test after the flush covers
  // both opening and writing.
  if (!file.flush()) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
