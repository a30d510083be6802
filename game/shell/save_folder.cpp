/*
 * Makes the folder through the platform's file layer, under GameFolder().
 */
#include "game/shell/save_folder.h"

#include "platform/fs/file_ops.h"
#include "w95_lib/services/game_folder.h"

bool SaveFolderCreate() { return plat::fs::MakeDirectoryPath(GameFolder(), "Save"); }
