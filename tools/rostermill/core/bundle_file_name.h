// Names of bundle files the editor makes from what the author typed: the
// name must stay a plain file name inside the media folder.
#pragma once

#include <string_view>

// True when `name` can name a file of its own in a folder: not empty, no
// separator, drive colon or control character, not "." or "..", and not one
// of the device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without
// an extension) that other systems reserve.
bool BundleFileNameUsable(std::string_view name);
