// The text of a pack list or sprite script as the tools work on it: CP949.
// Lists written on Linux are UTF-8, lists of the original tools CP949; a file
// is taken as UTF-8 when it is well-formed UTF-8 and holds text beyond ASCII
// (CP949's two-byte characters are almost never well-formed UTF-8), and is
// then converted. A UTF-8 byte-order mark is dropped.
#pragma once

#include <string>
#include <string_view>

enum class ScriptEncoding { kAscii, kUtf8, kCp949 };

// Which encoding the bytes are read in.
ScriptEncoding DetectScriptEncoding(std::string_view bytes);

// The bytes as CP949 text. Characters of a UTF-8 file that CP949 cannot hold
// become '?'.
std::string ScriptTextAsCp949(std::string_view bytes);
