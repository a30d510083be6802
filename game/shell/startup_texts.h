// The message lines that start-up itself shows or names: the caption and
// class name (223), the single-instance name (225), the second-instance text
// (14), and the texts for a missing mouse (15) and a processor without MMX
// (16). They are lines of the text tables (gMessageLines, w95_lib/text), which
// start-up loads first of all.
#pragma once

#include <string>
#include <string_view>

constexpr int kLineAlreadyRunning = 14;
constexpr int kLineNoMouse = 15;
constexpr int kLineNoMmx = 16;
constexpr int kLineCaption = 223;
constexpr int kLineInstanceName = 225;

