// The "Save" folder of the game's folder, where the saved games live.
#pragma once

// Creates the folder; one that exists already is no error. Run before every
// save. False when it cannot be made.
bool SaveFolderCreate();
