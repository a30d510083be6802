/*
 * Builds the scenario sheet from a table of page makers and runs it modally for the Properties
 * command. Every slot gets a page, if only an empty one, but the units and buildings pages get no
 * tab and are reached through Page alone. The slot and text tables are matched by position, so
 * their order ties pages, tabs and captions together. When the sheet ends, its result and its
 * lasting-change mark decide whether the document counts as modified.
 */
#include "landwright/scenario/unit_properties.h"

#include <QPushButton>

#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_doc.h"
#include "landwright/editor/app/main_frame.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/scenario_pages.h"
#include "landwright/scenario/unit_pro_avatar.h"
#include "landwright/scenario/unit_pro_trigger.h"

namespace {

// Template of each slot's page.
constexpr std::array<int, UnitProperties::kSlotCount> kSlotTemplates = {153, 144, 225, 221, 247, 145,
                                                                       146, 222, 224, 223, 150, 152};
// The slots added, in tab order, and their tab texts in text table 10.
constexpr std::array<UnitProperties::Slot, 10> kTabSlots = {
    UnitProperties::kMap,     UnitProperties::kPlayer,  UnitProperties::kForces, UnitProperties::kUnitBuilding,
    UnitProperties::kAvatar,  UnitProperties::kUpgrade, UnitProperties::kMagic,  UnitProperties::kWeapon,
    UnitProperties::kScenario, UnitProperties::kTrigger};
// Matched to kTabSlots by position: tab 5 is the upgrade page with text 441. A tab added to one
// list needs its entry at the same place in the other, or the later tabs get the wrong texts.
constexpr std::array<uint32_t, 10> kTabTexts = {321, 341, 529, 511, 471, 441, 308, 361, 392, 421};

// The caller owns the page, which is never null: a maker that returns null is replaced by an empty
// page with the slot's template number. The avatar and trigger pages are made directly, without a
// registered maker.
plat::appkit::PropertyPage* MakePage(UnitProperties::Slot slot) {
  ScenarioPageMakers& m = gScenarioPageMakers;
  ScenarioPageMakers::Maker* maker = nullptr;
  switch (slot) {
    case UnitProperties::kMap: maker = &m.map; break;
    case UnitProperties::kPlayer: maker = &m.player; break;
    case UnitProperties::kForces: maker = &m.forces; break;
    case UnitProperties::kUnitBuilding: maker = &m.unitBuilding; break;
    case UnitProperties::kUnits: maker = &m.units; break;
    case UnitProperties::kBuildings: maker = &m.buildings; break;
    case UnitProperties::kUpgrade: maker = &m.upgrade; break;
    case UnitProperties::kMagic: maker = &m.magic; break;
    case UnitProperties::kWeapon: maker = &m.weapon; break;
    case UnitProperties::kScenario: maker = &m.scenario; break;
    case UnitProperties::kAvatar: return new UnitProAvatar;
    case UnitProperties::kTrigger: return new UnitProTrigger;
    default: break;
  }
  plat::appkit::PropertyPage* page = maker ? (*maker)() : nullptr;
  return page ? page : new EmptyScenarioPage(kSlotTemplates[slot]);
}

}  // namespace

UnitProperties::UnitProperties(const QString& caption, QWidget* parent, int firstPage)
    : PropertySheet(caption, parent, firstPage) {
  for (int s = 0; s < kSlotCount; ++s) pages_[s].reset(MakePage(static_cast<Slot>(s)));
  for (Slot s : kTabSlots) AddPage(pages_[s].get());
}

UnitProperties::~UnitProperties() {
  // Runs from the trigger page down to the map page while the base sheet still exists.
  for (int s = kSlotCount - 1; s >= 0; --s) pages_[s].reset();
}

void UnitProperties::OnInitDialog() {
  // The base set-up comes first because the texts set below replace what it made.
  PropertySheet::OnInitDialog();
  for (size_t tab = 0; tab < kTabTexts.size(); ++tab) SetTabText(static_cast<int>(tab), Text10(kTabTexts[tab]));
  // OK and Cancel in the editor's words; room for the largest page before
  // the pages are made.
  if (const QString ok = Text10(1); !ok.isEmpty()) Button("ok")->setText(ok);
  if (const QString cancel = Text10(2); !cancel.isEmpty()) Button("cancel")->setText(cancel);
  setMinimumSize(720, 420);
}

int RunScenarioProperties(const QString& caption, CLandwrightDoc* doc, QWidget* parent) {
  UnitProperties sheet(caption, parent, 0);
  const int result = sheet.DoModal();
  // Loading a trigger file is such a lasting change, so the document is marked even if the sheet
  // is then cancelled.
  if ((result == UnitProperties::kOk || sheet.HasLastingChange()) && doc) doc->SetModified(true);
  return result;
}

void ScenarioPropertiesInstall() {
  // The application is looked up when the command runs, not here, so installing does not need it
  // to exist yet.
  gLandwrightCalls.scenarioProperties = [] {
    CLandwrightApp* app = AfxGetLandwrightApp();
    if (!app) return;
    RunScenarioProperties(Text9(67), app->GetDocument(), app->GetMainFrame());
  };
}
