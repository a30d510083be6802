// The entries of tierwright's unit list: the 170 unit and building types in
// number order, each "NN Name" (the number in at least two digits).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> TierwrightUnitEntries();
