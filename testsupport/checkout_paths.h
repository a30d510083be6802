// Where tests find files of the checkout (golden pictures, committed streams)
// and of the build (programs, the content set), from paths relative to those
// roots. The paths a test's compile command names are relative, so its objects
// come out the same, and from the compiler cache, wherever the checkout lies.
#pragma once

#include <filesystem>
#include <string_view>

namespace testsupport {

// Below the checkout's root: $FEN_SOURCE_DIR (ctest sets it), else the
// nearest folder above the test program that holds cmake/Toolchain.cmake.
std::filesystem::path SourcePath(std::string_view relative);

// Below the build folder: the folder above the bin/ the test program is in.
std::filesystem::path BuildPath(std::string_view relative);

}  // namespace testsupport
