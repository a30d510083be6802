#include "content/builder/avatar_select_list.h"

// The first four characters of each tribe.
std::map<uint32_t, std::string> AvatarSelectTexts() {
  std::string list = "; Unit types the avatar select dialog offers, one a cell.\r\n";
  uint32_t line = 0;
  for (uint32_t first : {0u, 16u, 32u, 48u})
    for (uint32_t type = first; type < first + 4; ++type)
      list += std::to_string(line++) + " = \"" + std::to_string(type) + "\"\r\n";
  return {{348, list}};
}
