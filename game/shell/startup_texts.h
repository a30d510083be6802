// The message lines that start-up itself shows or names (CP949): the caption
// and class name (223), the single-instance name (225), the second-instance
// text (14), and the texts for a missing mouse (15) and a processor without
// MMX (16).
//
// The game's texts live in the text tables of archive 17. Until the shell
// loads those tables, these lines come from a small built-in list kept here;
// loading the tables replaces this one lookup.
#pragma once

#include <string>
#include <string_view>

constexpr int kLineAlreadyRunning = 14;
constexpr int kLineNoMouse = 15;
constexpr int kLineNoMmx = 16;
constexpr int kLineCaption = 223;
constexpr int kLineInstanceName = 225;

// Message line `n` (CP949); empty for a line it does not know.
std::string StartupText(int n);

// `line` with its one "%s" replaced by `argument` ("%%" stands for "%"); the
// line is never used as a format string, so no other "%" in it can read
// anything.
std::string FormatLineWithText(std::string_view line, std::string_view argument);
