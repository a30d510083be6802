// The status line of the editor's folder chooser: the selected folder's path
// with one separator at its end, so that a drive or file-system root shows a
// single one.
#pragma once

#include <string>
#include <string_view>

std::string FolderBrowserStatusText(std::string_view folder);
