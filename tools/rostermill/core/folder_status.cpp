/*
 * Adds '/' unless either separator ends the path; empty gives '/'.
 */
#include "tools/rostermill/core/folder_status.h"

std::string FolderBrowserStatusText(std::string_view folder) {
  std::string out(folder);
  if (out.empty() || (out.back() != '/' && out.back() != '\\')) out += '/';
  return out;
}
