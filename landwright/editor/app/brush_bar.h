// The brush bar: the floating tool window in which the user chooses what a
// click on the map does (work type 1005, first choice 1144, second choice
// 1145, the hand toggle 1138, the Properties button 32883) above the tool
// bar parent, whose square check buttons (32773 + i) choose the piece.
#pragma once

#include <QDockWidget>
#include <QImage>

#include <cstdint>
#include <memory>

#include "landwright/editor/app/brush_choices.h"
#include "landwright/editor/app/tool_strips.h"

class QActionGroup;
class QComboBox;
class QPushButton;
class QAction;
class QToolButton;
class CBrushDialogBar;

class CToolBarParent : public QWidget {
  Q_OBJECT

 public:
  // Builds the piece tables' strips for the screen, then the buttons.
  explicit CToolBarParent(CBrushDialogBar* bar);

  // Recreates the buttons for the current brush state.
  void RebuildButtons();
  void SetPiece(int32_t index);
  int32_t GetPiece() const { return piece_; }
  // The piece buttons, in order (command 32773 + i).
  QList<QAction*> Buttons() const;
  // The strip the buttons show.
  const QImage& Strip() const { return strip_; }

 private:
  void BuildStrips();
  QImage RenderedStrip(const PieceEntry* row, bool items) const;
  QImage ChooseStrip() const;
  const PieceEntry* CurrentRow() const;

  CBrushDialogBar* bar_;
  int32_t bitsPerPixel_ = 32;
  bool is555_ = false;
  int32_t piece_ = 0;
  QImage strip_;
  QImage unitStrips_[4][5];
  QImage neutralStrips_[4];
  QImage itemStrips_[10];
  ToolBarWidth width_;
  QWidget* toolBar_ = nullptr;  // the buttons, made afresh by each rebuild
  QActionGroup* group_ = nullptr;
};

class CBrushDialogBar : public QDockWidget {
  Q_OBJECT

 public:
  static constexpr int kDockedWidth = 200, kDockedHeight = 400, kFloatWidth = 240, kFloatHeight = 400;

  explicit CBrushDialogBar(QWidget* parent = nullptr);
  ~CBrushDialogBar() override;

  // Once, when the view first shows the map: the texts, work type 0, the
  // tool bar parent, the layout, floated at (x, 100).
  void Initialise(int32_t x);
  CToolBarParent* GetToolBarParent() const { return toolBarParent_; }
  BrushChoices& Choices() { return *choices_; }
  QComboBox* WorkTypeCombo() const { return workType_; }
  QComboBox* FirstCombo() const { return first_; }
  QComboBox* SecondCombo() const { return second_; }
  QPushButton* PropertiesButton() const { return properties_; }

  void OnWorkTypeChanged(int index);
  void OnFirstChoiceChanged(int index);
  void OnSecondChoiceChanged(int index);
  void OnHandMode();
  // The common start of every choice: the view's hand mode off.
  void HandModeOff();
  // The tool bar's new size: the bar's content follows it.
  void FitToToolBar(int width, int height);

 signals:
  // Command 32883: the scenario sheet over the map.
  void PropertiesClicked();

 private:
  void Apply(const BrushStepResult& result);
  void ShowCombos();

  std::unique_ptr<BrushChoices> choices_;
  QComboBox* workType_;
  QComboBox* first_;
  QComboBox* second_;
  QToolButton* hand_;
  QPushButton* properties_;
  CToolBarParent* toolBarParent_ = nullptr;
  bool showing_ = false;  // combos being refilled: their signals are not choices
};

// The brush bar's buttons again (after a new or loaded map, or a changed
// terrain set); nothing before the frame has its bar.
void RebuildBrushButtons();
