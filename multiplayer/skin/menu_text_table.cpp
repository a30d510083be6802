/*
 * Holds the one shared menu text table; a load request does nothing once it is loaded.
 */
#include "multiplayer/skin/menu_text_table.h"

MenuTextTable gMenuTextTable;

bool MenuTextTableLoad(std::string_view archivePath, uint32_t member) {
  if (gMenuTextTable.IsLoaded()) return true;
  return gMenuTextTable.LoadFromArchive(archivePath, member);
}

void MenuTextTableFree() { gMenuTextTable.Free(); }
