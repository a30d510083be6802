// The entries of goodsmith's slot list: the 32 slots in number order, each
// the number in two digits, a blank and the slot's fixed name (CP949). The
// list's names are the tool's own; a record's name field is independent of
// them.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> GoodsmithSlotEntries();
