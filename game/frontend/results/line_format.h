// A text line of the archive with its "%d" and "%s" fields filled in order
// from given values, without handing the line to printf: any other per-cent
// sequence, and a field past the values given, stays as it is written.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

using LineFormatValue = std::variant<long long, std::string_view>;

std::string LineFormat(std::string_view line, const std::vector<LineFormatValue>& values);
