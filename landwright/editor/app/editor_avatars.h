// The map's avatar block in the editor: a new map's block holds no avatar, a
// load reads it, a save writes it, and the scenario sheet's avatar page edits
// it in place.
#pragma once

void EditorAvatarsInstall();
