/*
 * Shows the forces in a two by two grid and lets players be dragged between their lists.
 * OnInitDialog opens a working copy of the force records, loads it into fields_ and builds the
 * controls; after that PushControls writes fields_ to the controls and ReadControls brings them
 * back. A drag changes just the list widgets, so they hold the membership until the next
 * ReadControls. Code that rebuilds the controls later must therefore read first and push last.
 * OnApply saves the fields to the copy and the copy to gOverrides.forces.
 */
#include "landwright/scenario/pages/app/forces_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "landwright/editor/app/landwright_app.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/override_list_page.h"
#include "landwright/scenario/pages/app/page_controls.h"
#include "platform/appkit/qt_text.h"
#include "world/overrides/overrides.h"

using namespace scenario_pages;

namespace {

// Control ids of one force's group. They sit in a table because several of them do not follow from
// the force's index.
struct ForceControls {
  int group, name, list, allies, randomStart, alliedVictory, sharedVision;
};
constexpr ForceControls kForces[FORCE_COUNT] = {{1348, 1234, 1164, 1138, 1139, 1239, 1242},
                                                {1349, 1235, 1130, 1238, 1241, 1240, 1145},
                                                {1350, 1236, 1131, 1146, 1147, 1148, 1149},
                                                {1351, 1237, 1167, 1150, 1151, 1152, 1153}};

}  // namespace

UnitProForces::UnitProForces() : PropertyPage(225) {}

void UnitProForces::OnInitDialog() {
  // Leaving here keeps lists_ null, which is how OnSetActive knows that no controls exist.
  if (!copy_.Open(gOverrides.forces) || copy_.Count() < FORCE_COUNT) return;
  static const TextList kNoTexts;
  const CLandwrightApp* app = AfxGetLandwrightApp();
  ForcesPageLoad(&copy_.At(0), gPlayerSlots, app ? app->TextTable9() : kNoTexts, fields_);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < FORCE_COUNT; ++i) {
    const ForceControls& c = kForces[i];
    QGroupBox* box = NewGroup(this, c.group, QStringLiteral("Force %1").arg(i + 1));
    auto* layout = new QGridLayout(box);
    layout->addWidget(NewEdit(box, c.name, FORCE_NAME_SIZE), 0, 0, 1, 2);
    auto* list = new QListWidget(box);
    plat::appkit::SetControlId(list, c.list);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are ordered by label text, so a row number says nothing about the player; the slot
    // travels in the item's Qt::UserRole.
    list->setSortingEnabled(true);
    // An item view gets its mouse events through the viewport, so the filter sits there and
    // eventFilter finds the list as the watched object's parent.
    list->viewport()->installEventFilter(this);
    lists_[i] = list;
    layout->addWidget(list, 1, 0, 4, 1);
    layout->addWidget(NewCheck(box, c.allies, QStringLiteral("Allies")), 1, 1);
    layout->addWidget(NewCheck(box, c.randomStart, QStringLiteral("Random start location")), 2, 1);
    layout->addWidget(NewCheck(box, c.alliedVictory, QStringLiteral("Allied victory")), 3, 1);
    layout->addWidget(NewCheck(box, c.sharedVision, QStringLiteral("Shared vision")), 4, 1);
    grid->addWidget(box, i / 2, i % 2);
    // The signal is clicked and not toggled: setChecked does not emit it, so refilling the boxes
    // in PushControls cannot run OnAllies again.
    connect(qobject_cast<QCheckBox*>(ControlOf(this, c.allies)), &QCheckBox::clicked, this, [this, i] { OnAllies(i); });
  }
  // Runs after the loop because it fills the controls of the four forces in one go.
  PushControls();
  for (int i = 0; i < FORCE_COUNT; ++i) {
    SetCaption(this, kForces[i].group, Text10(521 + i));
    SetCaption(this, kForces[i].allies, Text10(525));
    SetCaption(this, kForces[i].randomStart, Text10(526));
    SetCaption(this, kForces[i].alliedVictory, Text10(527));
    SetCaption(this, kForces[i].sharedVision, Text10(528));
  }
}

bool UnitProForces::OnSetActive() {
  if (lists_[0] == nullptr) return true;  // the page was not set up
  static const TextList kNoTexts;
  const CLandwrightApp* app = AfxGetLandwrightApp();
  // Without this read, PushControls below would refill the lists from old fields and drop moves
  // not yet applied.
  ReadControls();
  for (int32_t j = 0; j < FORCES_PLAYER_SLOTS; ++j)
    fields_.labels[j] = ForcesPlayerLabel(gPlayerSlots, j, app ? app->TextTable9() : kNoTexts);
  // The sort follows the new labels, since a changed label can change a member's place.
  for (ForceFields& force : fields_.forces) ForcesSortMembers(fields_, force.members);
  PushControls();
  return true;
}

void UnitProForces::PushControls() {
  for (int i = 0; i < FORCE_COUNT; ++i) {
    const ForceControls& c = kForces[i];
    const ForceFields& f = fields_.forces[i];
    SetEditText(this, c.name, f.name);
    SetChecked(this, c.allies, f.allies);
    SetChecked(this, c.randomStart, f.randomStart);
    SetChecked(this, c.alliedVictory, f.alliedVictory);
    SetChecked(this, c.sharedVision, f.sharedVision);
    // Allied victory can be changed only while the force is allied.
    ControlOf(this, c.alliedVictory)->setEnabled(f.allies);
    lists_[i]->clear();
    for (int32_t slot : f.members) {
      // The slot indexes labels directly, so members must hold valid slots only.
      auto* item = new QListWidgetItem(plat::appkit::FromCp949(fields_.labels[slot]));
      item->setData(Qt::UserRole, slot);
      lists_[i]->addItem(item);
    }
  }
}

// Overwrites the forces in fields_ with what the controls show. Members are rebuilt from the list
// rows, so they come out in the order of the sorted labels.
void UnitProForces::ReadControls() {
  for (int i = 0; i < FORCE_COUNT; ++i) {
    const ForceControls& c = kForces[i];
    ForceFields& f = fields_.forces[i];
    f.name = EditText(this, c.name);
    f.allies = IsChecked(this, c.allies);
    f.randomStart = IsChecked(this, c.randomStart);
    f.alliedVictory = IsChecked(this, c.alliedVictory);
    f.sharedVision = IsChecked(this, c.sharedVision);
    f.members.clear();
    for (int row = 0; row < lists_[i]->count(); ++row) f.members.push_back(lists_[i]->item(row)->data(Qt::UserRole).toInt());
  }
}

// The click has already changed the box, so the read brings the new state into fields_ and
// ForcesSetAllies gets that same value. The push then shows the resulting flags and enables or
// disables allied victory.
void UnitProForces::OnAllies(int force) {
  ReadControls();
  ForcesSetAllies(fields_.forces[force], fields_.forces[force].allies);
  PushControls();
}

void UnitProForces::MoveSelectedPlayers(QListWidget* source, QListWidget* target) {
  if (!source || !target || source == target || source->selectedItems().isEmpty()) return;
  target->clearSelection();
  // selectedItems() returns its own list, so taking items out during the loop does not disturb it.
  // The row is looked up anew for each item because rows shift: with rows 1 and 2 selected, taking
  // the first leaves the other at row 1.
  for (QListWidgetItem* item : source->selectedItems()) {
    // takeItem gives up ownership and addItem passes it to the target, so the same item moves with
    // its slot.
    QListWidgetItem* moved = source->takeItem(source->row(item));
    target->addItem(moved);
    // Select adds to the selection, so the items moved earlier stay selected.
    target->setCurrentItem(moved, QItemSelectionModel::Select);
  }
  target->scrollToTop();
  target->setFocus();
}

QListWidget* UnitProForces::ListAt(const QPoint& global) const {
  // widgetAt returns the innermost widget, often a list's viewport, hence the ancestor test below.
  QWidget* under = QApplication::widgetAt(global);
  for (QListWidget* list : lists_)
    if (under && (under == list || list->isAncestorOf(under))) return list;
  return nullptr;
}

// A press on a selected item may start a drag of the selection; moving with
// the button down makes the list the drag source; the release over another
// list moves the players there. A press and release without a move selects
// the item alone.
bool UnitProForces::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QListWidget*>(watched->parent());
  if (!list) return false;
  // The cast comes before the type is known; the pointer is used only in the mouse cases below.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
      // Other presses go to the list itself, which keeps Ctrl and Shift selection working.
      if (mouse->button() != Qt::LeftButton || !item || !item->isSelected() || mouse->modifiers() != Qt::NoModifier)
        return false;
      // Consuming the press stops the list from reducing a multiple selection to the pressed item
      // before a drag can start.
      pressed_ = item;
      return true;
    }
    case QEvent::MouseMove:
      if (!pressed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      // Qt keeps sending moves to the widget where the button went down, so `list` is still the
      // source when the pointer is over another list.
      dragSource_ = list;
      list->viewport()->setCursor(ListAt(mouse->globalPosition().toPoint()) ? Qt::ArrowCursor : Qt::ForbiddenCursor);
      return true;
    case QEvent::MouseButtonRelease: {
      if (!pressed_) return false;
      QListWidgetItem* item = pressed_;
      pressed_ = nullptr;
      // No move came, so this makes the single selection that the consumed press held back.
      if (!dragSource_) {
        list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        return true;
      }
      dragSource_->viewport()->unsetCursor();
      QListWidget* target = ListAt(mouse->globalPosition().toPoint());
      // A release outside the lists, or over the source, moves nothing.
      if (target && target != dragSource_) MoveSelectedPlayers(dragSource_, target);
      dragSource_ = nullptr;
      return true;
    }
    default:
      return false;
  }
}

bool UnitProForces::OnApply() {
  // Also covers a page whose OnInitDialog built nothing, where ReadControls would meet null lists.
  if (!copy_.Valid() || copy_.Count() < FORCE_COUNT) {
    plat::appkit::Prompts().Message(this, PageWithoutCopyText());
    return true;
  }
  ReadControls();
  ForcesPageSave(fields_, &copy_.At(0));
  copy_.Apply(gOverrides.forces);
  // Comes last, once gOverrides.forces holds the new records.
  ApplyForcesToPlayers(false);
  return true;
}
