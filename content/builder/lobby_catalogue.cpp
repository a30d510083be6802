#include <fstream>
#include <stdexcept>

#include "content/builder/content_builder.h"

namespace content {

// The lobby server's offers for this set: every unit the new-account window
// lets a player start with (the first four of each tribe), at one price and
// with plain starting stats, and the set's consumables, sword and hide, with
// the item table that tells lobbyd which slot each may go to, so that lobbyd
// serves accounts and the avatar shop out of the box.
void BuildLobbyCatalogue(const BuildPaths& paths) {
  const std::filesystem::path items = paths.out / kLobbyItemTable;
  std::ofstream table(items, std::ios::binary | std::ios::trunc);
  const std::string bytes = ItemTableBytes();
  table.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!table.flush()) throw std::runtime_error(items.string() + ": cannot be written");

  const std::filesystem::path file = paths.out / kLobbyCatalogue;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "# lobbyd's catalogue for the sample content set: unit TYPE PRICE HP MANA ATTACK DEFENCE,\n"
         "# item INDEX ONSALE PRICE, and the item table the offers are checked by\n"
         "gold 1000\n"
         "items "
      << kLobbyItemTable << "\n";
  for (int first : {0, 16, 32, 48})
    for (int type = first; type < first + 4; ++type) out << "unit " << type << " 100 60 20 8 2\n";
  for (int item = 5; item <= 13; ++item) out << "item " << item << " 1 " << 20 * item << "\n";
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace content
