// Plugs the pages and the avatar select dialog of this folder into the
// scenario sheet's page makers.
#pragma once

void ScenarioPagesInstall();
