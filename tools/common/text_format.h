// printf-style formatting into a std::string, for the tools' messages and
// listing lines, whose layouts are printf formats.
#pragma once

#include <string>

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
