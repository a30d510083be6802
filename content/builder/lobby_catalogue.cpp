#include <fstream>
#include <stdexcept>

#include "content/builder/content_builder.h"

namespace content {

// The lobby server's offers for this set: every unit the new-account window
// lets a player start with (the first four of each tribe), at one price and
// with plain starting stats, so that lobbyd serves accounts out of the box.
void BuildLobbyCatalogue(const BuildPaths& paths) {
  const std::filesystem::path file = paths.out / kLobbyCatalogue;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "# lobbyd's catalogue for the sample content set: unit TYPE PRICE HP MANA ATTACK DEFENCE\n"
         "gold 1000\n";
  for (int first : {0, 16, 32, 48})
    for (int type = first; type < first + 4; ++type) out << "unit " << type << " 100 60 20 8 2\n";
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace content
