// The small views and objects of the editor's window: the document that
// holds nothing, the plain right pane shown until the first choice, the
// building page, the miscellaneous page and the about box; and the entry
// through which the unit form reaches the level-up dialog.
#pragma once

#include <QDialog>
#include <QScrollArea>
#include <QWidget>

#include "game/interface/narrow_table.h"
#include "world/records/unit_type_record.h"

// The document: the editor's data lives in its views; saving the document
// writes nothing and it is never modified.
class CRostermillDoc {
 public:
  bool IsModified() const { return false; }
};

// The right pane at start: draws nothing.
class CRightView : public QWidget {
 public:
  explicit CRightView(QWidget* parent = nullptr);
};

// The page of the building category: buildings are edited in the unit form.
class CBuildingView : public QWidget {
 public:
  explicit CBuildingView(QWidget* parent = nullptr);
};

// The miscellaneous page: a form bound to nothing.
class CMiscView : public QScrollArea {
 public:
  explicit CMiscView(QWidget* parent = nullptr);
};

// The about box: the program's name and version, and OK.
class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// The level-up dialog on the current unit record, which the scenario
// editor's part provides; while unset its button is disabled.
extern NarrowEntry<bool(QWidget* parent, UnitTypeRecord& record)> gRosterLevelUpDialog;
