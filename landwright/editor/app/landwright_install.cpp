/*
 * Runs three installers in turn: scenario properties, then the scenario pages, then the editor's
 * avatars.
 */
#include "landwright/editor/app/landwright_install.h"

#include "landwright/editor/app/editor_avatars.h"
#include "landwright/scenario/pages/app/scenario_pages_install.h"
#include "landwright/scenario/unit_properties.h"

void LandwrightInstall() {
  ScenarioPropertiesInstall();
  ScenarioPagesInstall();
  EditorAvatarsInstall();
}
