// The Forces page: four forces, each a name, its member players (dragged
// between the lists) and four flags. Applying it also sets the members'
// alliance and vision masks from their forces.
#pragma once

#include <QCursor>

#include "landwright/scenario/pages/forces_page_fields.h"
#include "landwright/scenario/pages/override_page_copy.h"
#include "platform/appkit/property_sheet.h"

class QListWidget;
class QListWidgetItem;

class UnitProForces : public plat::appkit::PropertyPage {
  Q_OBJECT

 public:
  UnitProForces();
  void OnInitDialog() override;
  // The player labels again from the blocks: what another page applied
  // shows here, the lists' unapplied moves kept.
  bool OnSetActive() override;
  bool OnApply() override;

  QListWidget* List(int force) const { return lists_[force]; }
  // Moves the selected items of `source` into `target`, selected there.
  void MoveSelectedPlayers(QListWidget* source, QListWidget* target);
  void OnAllies(int force);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadControls();
  void PushControls();
  QListWidget* ListAt(const QPoint& global) const;

  OverridePageCopy<ForceRecord> copy_;
  ForcesPageFields fields_;
  QListWidget* lists_[FORCE_COUNT] = {};
  QListWidget* dragSource_ = nullptr;
  QListWidgetItem* pressed_ = nullptr;
};
