// "VK7_19.QVC" member 348: the list the map editor's avatar select dialog
// offers, one unit type a line (the number is also the frame of its icon).
#pragma once

#include <cstdint>
#include <map>
#include <string>

std::map<uint32_t, std::string> AvatarSelectTexts();
