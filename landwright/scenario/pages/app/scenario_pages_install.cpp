/*
 * Fills the global page makers with one factory per page class and with the avatar select dialog's
 * runner. Installing stores function pointers and builds no page.
 */
#include "landwright/scenario/pages/app/scenario_pages_install.h"

#include "landwright/scenario/pages/app/avatar_select_dialog.h"
#include "landwright/scenario/pages/app/forces_page.h"
#include "landwright/scenario/pages/app/magic_page.h"
#include "landwright/scenario/pages/app/map_page.h"
#include "landwright/scenario/pages/app/mission_page.h"
#include "landwright/scenario/pages/app/player_page.h"
#include "landwright/scenario/pages/app/unit_building_page.h"
#include "landwright/scenario/pages/app/upgrade_page.h"
#include "landwright/scenario/pages/app/weapon_page.h"
#include "landwright/scenario/scenario_pages.h"

// Shown by a page's OnApply when its working copy never opened.
QString PageWithoutCopyText() {
  return QStringLiteral("This page could not copy its table when it opened; nothing of it was written.");
}

namespace {

// Each instantiation is a plain function without captures, and the caller receives the raw pointer
// to a new page.
template <class Page>
plat::appkit::PropertyPage* Make() {
  return new Page;
}

}  // namespace

void ScenarioPagesInstall() {
  ScenarioPageMakers& m = gScenarioPageMakers;
  m.map = Make<UnitProMap>;
  m.player = Make<UnitProPlayer>;
  m.forces = Make<UnitProForces>;
  m.unitBuilding = Make<UnitProUnitBuilding>;
  m.upgrade = Make<UnitProUpgrade>;
  m.magic = Make<UnitProMagic>;
  m.weapon = Make<UnitProWeapon>;
  m.scenario = Make<UnitProScenario>;
  m.avatarSelect = RunAvatarSelect;
}
