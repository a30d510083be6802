// The new-map dialog of File New: terrain set, size, title, description and
// the brush defaults of the new map. It writes nothing outside its members;
// the frame applies them after OK.
#pragma once

#include <QDialog>

#include "landwright/editor/app/new_map.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace plat::appkit {
class DataExchange;
}

class CNewMapDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CNewMapDialog(QWidget* parent = nullptr);

  // Fills the controls from `current` (what the map holds now).
  void OnInitDialog(const NewMapChoice& current);
  // OK reads the controls into the members.
  void accept() override;
  // The members as OK left them.
  NewMapChoice Result() const;

 private:
  void DoDataExchange(plat::appkit::DataExchange& dx);
  NewMapChoice choice_;
  QString titleText_, descriptionText_;
  QButtonGroup* terrainSets_;
  QButtonGroup* sizes_;
  QLineEdit* title_;
  QPlainTextEdit* description_;
  QComboBox* defaultTerrain_;
  QComboBox* defaultHeight_;
};
