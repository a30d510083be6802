/*
 * Turns a choice in the brush window into a strip of piece buttons and the matching state of the
 * map view. A combo change first ends hand mode, then goes to BrushChoices, and Apply carries out
 * the BrushStepResult that comes back. CToolBarParent renders its strips once, then cuts the one
 * for the current BrushState into square buttons at each rebuild. A click on a piece travels the
 * other way, through SetPiece into BrushChoices, which remembers it. Initialise has to run before
 * there are piece buttons, since it makes the CToolBarParent.
 */
#include "landwright/editor/app/brush_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "landwright/editor/app/editor_bitmaps.h"
#include "landwright/editor/app/editor_calls.h"
#include "landwright/editor/app/landwright_app.h"
#include "landwright/editor/app/landwright_doc.h"
#include "landwright/editor/app/landwright_view.h"
#include "landwright/editor/app/main_frame.h"
#include "landwright/editor/app/piece_tables.h"
#include "landwright/editor/app/placement_dialogs.h"
#include "landwright/editor/app/tool_strips.h"
#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "world/items/item_table.h"
#include "world/state/map_properties_block.h"

namespace {

constexpr int32_t kFirstPieceCommand = 32773;
constexpr uint32_t kBarCaptionText = 852;
constexpr int32_t kButtonFrame = 6, kButtonGap = 2;
constexpr int32_t kStartCategory = 2, kNeutralSpecialGroup = 3, kBarBottom = 410, kMargin = 6;

// In the order of WorkType, because the combo index is passed on unchanged as the work type: index
// 10, "NPC & Resource", is kWorkNeutral.
const char* const kWorkTypes[WORK_TYPE_COUNT] = {
    "Terrain",  "Doodad",   "Player 1", "Player 2", "Player 3",       "Player 4",      "Player 5",     "Player 6",
    "Player 7", "Player 8", "NPC & Resource", "Item", "Select objects", "Set team", "Set location"};

CLandwrightApp* BrushApp() { return AfxGetLandwrightApp(); }

// Repaints at once instead of queueing an update; does nothing until the application has its view.
void RepaintView() {
  if (BrushApp() && BrushApp()->GetView()) BrushApp()->GetView()->viewport()->repaint();
}

// A strip's pixels as an image of the screen's form.
QImage StripImage(const PieceStrip& strip, int32_t bitsPerPixel, bool is555) {
  if (strip.width == 0) return {};
  if (bitsPerPixel == 16) {
    QImage image(strip.width, strip.height, is555 ? QImage::Format_RGB555 : QImage::Format_RGB16);
    for (int32_t y = 0; y < strip.height; ++y) {
      // Rows are reached through scanLine because QImage pads each one to a multiple of four
      // bytes, which an odd number of 16-bit pixels does not fill.
      auto* row = reinterpret_cast<uint16_t*>(image.scanLine(y));
      for (int32_t x = 0; x < strip.width; ++x) row[x] = static_cast<uint16_t>(strip.pixels[y * strip.width + x]);
    }
    return image;
  }
  QImage image(strip.width, strip.height, QImage::Format_RGB32);
  for (int32_t y = 0; y < strip.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Format_RGB32 expects 0xFF in the top byte.
    for (int32_t x = 0; x < strip.width; ++x) row[x] = 0xFF000000u | strip.pixels[y * strip.width + x];
  }
  return image;
}

}  // namespace

// The bar's choices, combos and body must exist by now: RebuildButtons reads the choices and
// resizes the body. The strips come first because the buttons are cut from them.
CToolBarParent::CToolBarParent(CBrushDialogBar* bar) : QWidget(bar), bar_(bar) {
  setObjectName(QStringLiteral("ToolBarParent"));
  BuildStrips();
  RebuildButtons();
}

void CToolBarParent::BuildStrips() {
  // The screen's form: depth, and on 16 bits whether pure green reads back
  // as 5-6-5.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Any depth other than 16 is drawn as 32 bits, and so is a missing screen.
  bitsPerPixel_ = screen && screen->depth() == 16 ? 16 : 32;
  uint16_t green = 0;
  if (bitsPerPixel_ == 16) {
    QImage pixel(1, 1, QImage::Format_RGB16);
    pixel.setPixel(0, 0, qRgb(0, 255, 0));
    green = *reinterpret_cast<const uint16_t*>(pixel.constScanLine(0));
  }
  is555_ = ScreenIs555(bitsPerPixel_, green);
  // Only unit categories 0 and 1 and neutral groups 0 to 2 are rendered from piece rows. Category
  // 2 and group 3 use stored bitmaps, which ChooseStrip loads.
  for (int32_t tribe = 0; tribe < 4; ++tribe) {
    for (int32_t category = 0; category < 2; ++category)
      unitStrips_[tribe][category] = RenderedStrip(gUnitPieces[tribe][category], false);
  }
  for (int32_t group = 0; group < 3; ++group) neutralStrips_[group] = RenderedStrip(gNpcPieces[group], false);
  for (int32_t page = 0; page < ItemPageCount() && page < ITEM_PAGE_COUNT; ++page)
    itemStrips_[page] = RenderedStrip(gItemPages[page], true);
}

QImage CToolBarParent::RenderedStrip(const PieceEntry* row, bool items) const {
  // A negative id gives an empty icon. Item ids are checked against the table's capacity before
  // they index it, and item 0 also gives an empty icon.
  const auto icon = [items](int32_t id) -> PieceIcon {
    if (id < 0) return {};
    if (!items) return SideUnitIcon(id);
    if (id == 0 || id >= ITEM_TABLE_CAPACITY) return {};
    return SideItemIcon(gItemTable[id].icon);
  };
  return StripImage(RenderPieceStrip(row, icon, bitsPerPixel_, is555_), bitsPerPixel_, is555_);
}

// A choice outside the strips held gives a null image instead of an index past the arrays.
QImage CToolBarParent::ChooseStrip() const {
  const BrushState& s = bar_->Choices().State();
  const auto inRange = [](int32_t v, int32_t n) { return v >= 0 && v < n; };
  switch (s.workType) {
    case kWorkTerrain: return EditorBitmap(TerrainStripBitmap(gMapProperties.tileSet));
    case kWorkDoodad: return EditorBitmap(DoodadStripBitmap(gMapProperties.tileSet));
    case kWorkNeutral:
      if (s.firstChoice == kNeutralSpecialGroup) return EditorBitmap(kNeutralSpecialBitmap);
      return inRange(s.firstChoice, 3) ? neutralStrips_[s.firstChoice] : QImage();
    case kWorkItem: return inRange(s.firstChoice, ITEM_PAGE_COUNT) ? itemStrips_[s.firstChoice] : QImage();
    case kWorkSelect:
    case kWorkTeam:
    case kWorkLocation: return strip_;  // the previous work type's buttons, without pieces
    default:
      // Tested before the first choice is checked, so the start pieces are the same for every
      // first choice.
      if (s.secondChoice == kStartCategory) return EditorBitmap(kStartPiecesBitmap);
      return inRange(s.firstChoice, 4) && inRange(s.secondChoice, 2) ? unitStrips_[s.firstChoice][s.secondChoice]
                                                                      : QImage();
  }
}

// The piece row that belongs to the strip from ChooseStrip, entry i describing button i. It is
// null for the select, team and location work types, whose buttons therefore carry no piece and no
// tip.
const PieceEntry* CToolBarParent::CurrentRow() const {
  const BrushState& s = bar_->Choices().State();
  const auto inRange = [](int32_t v, int32_t n) { return v >= 0 && v < n; };
  // The work type itself is the index here: terrain is 0 and doodad is 1.
  if (s.workType == kWorkTerrain || s.workType == kWorkDoodad) return gTerrainDoodadPieces[s.workType];
  if (s.workType >= kWorkPlayer1 && s.workType <= kWorkPlayer8)
    return inRange(s.firstChoice, 4) && inRange(s.secondChoice, 5) ? gUnitPieces[s.firstChoice][s.secondChoice]
                                                                    : nullptr;
  if (s.workType == kWorkNeutral) return inRange(s.firstChoice, 4) ? gNpcPieces[s.firstChoice] : nullptr;
  if (s.workType == kWorkItem) return inRange(s.firstChoice, ITEM_PAGE_COUNT) ? gItemPages[s.firstChoice] : nullptr;
  return nullptr;
}

void CToolBarParent::RebuildButtons() {
  // The buttons, the action group and its actions are all descendants of toolBar_ and go with it.
  // A rebuild from within a piece button's own handler would thus destroy the action that is still
  // signalling.
  delete toolBar_;
  toolBar_ = new QWidget(this);
  toolBar_->setObjectName(QStringLiteral("PieceButtons"));
  auto* grid = new QGridLayout(toolBar_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(kButtonGap);
  group_ = new QActionGroup(toolBar_);
  group_->setExclusive(true);
  strip_ = ChooseStrip();
  const int32_t h = strip_.height();
  // Each icon is a square as wide as the strip is high, so with h = 32 button 2 is cut from x =
  // 64.
  const int32_t n = StripButtonCount(strip_.width(), h);
  const int32_t side = h + kButtonFrame;
  const PieceEntry* row = CurrentRow();
  // Once true this stays true, so row[i] is never read through a null row or beyond the PIECE_END
  // entry.
  bool ended = row == nullptr;
  for (int32_t i = 0; i < n; ++i) {
    auto* button = new QAction(QIcon(QPixmap::fromImage(strip_.copy(i * h, 0, h, h))), QString(), group_);
    button->setObjectName(QString::number(kFirstPieceCommand + i));
    button->setCheckable(true);
    // Past the row's end a button has no piece and no tip.
    ended = ended || row[i].id == PIECE_END;
    button->setData(ended ? 0 : row[i].id);
    button->setToolTip(ended ? QString() : plat::appkit::FromCp949(PieceTip(row[i].tip)));
    // The triggered signal comes from the user's click and not from setChecked, so the check that
    // SetPiece sets does not lead back here.
    connect(button, &QAction::triggered, this, [this, i] {
      bar_->HandModeOff();
      SetPiece(i);
      RepaintView();
    });
    auto* square = new QToolButton(toolBar_);
    square->setDefaultAction(button);
    square->setIconSize(QSize(h, h));
    square->setFixedSize(side, side);
    grid->addWidget(square, i / PIECE_BUTTONS_PER_ROW, i % PIECE_BUTTONS_PER_ROW);
  }
  // Three buttons a row, the width fixed by the first strip of three.
  const int32_t width = width_.Take(n, PIECE_BUTTONS_PER_ROW * side + (PIECE_BUTTONS_PER_ROW - 1) * kButtonGap);
  // Rounded up to whole rows: 7 buttons, three to a row, need 3 rows. With a side of 38 the height
  // is 3 * 38 + 2 * 2 = 118.
  const int32_t rows = (n + PIECE_BUTTONS_PER_ROW - 1) / PIECE_BUTTONS_PER_ROW;
  const int32_t height = rows == 0 ? 0 : rows * side + (rows - 1) * kButtonGap;
  // With no buttons the widgets still get one pixel each way, while the bar is told the unraised
  // sizes.
  toolBar_->setFixedSize(std::max(width, 1), std::max(height, 1));
  setFixedSize(std::max(width, 1), std::max(height, 1));
  toolBar_->show();
  bar_->FitToToolBar(width, height);
  // The check moves to the new buttons by position; if the new strip is too short for piece_, none
  // is checked.
  if (piece_ >= 0 && piece_ < n) group_->actions().at(piece_)->setChecked(true);
}

QList<QAction*> CToolBarParent::Buttons() const { return group_ ? group_->actions() : QList<QAction*>(); }

// Keeps the index for the next rebuild, has BrushChoices remember it for the current choices, then
// checks the button. The group is exclusive, so the button checked before is released. An index
// without a button is still recorded.
void CToolBarParent::SetPiece(int32_t index) {
  piece_ = index;
  bar_->Choices().SetPiece(index);
  if (toolBar_ && index >= 0 && index < group_->actions().size()) group_->actions().at(index)->setChecked(true);
}

CBrushDialogBar::CBrushDialogBar(QWidget* parent) : QDockWidget(parent) {
  setObjectName(QStringLiteral("105"));
  setAllowedAreas(Qt::NoDockWidgetArea);
  CLandwrightApp* app = BrushApp();
  static BrushState detached;
  static TextList noTexts;
  choices_ = std::make_unique<BrushChoices>(app ? app->Brush() : detached, app ? app->TextTable9() : noTexts);
  choices_->message = [this](const std::string& text) {
    plat::appkit::Prompts().Message(this, plat::appkit::FromCp949(text));
  };
  // On cancel the caller's name is left as it was.
  choices_->askName = [this](std::string& name) {
    CNameDialog dialog(this);
    dialog.SetName(name);
    if (dialog.exec() != QDialog::Accepted) return false;
    name = dialog.Name();
    return true;
  };
  setWindowTitle(app ? plat::appkit::FromCp949(app->TextTable10().GetItem(kBarCaptionText)) : QString());

  auto* body = new QWidget(this);
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  workType_ = new QComboBox(body);
  workType_->setObjectName(QStringLiteral("1005"));
  for (const char* name : kWorkTypes) workType_->addItem(QString::fromUtf8(name));
  first_ = new QComboBox(body);
  first_->setObjectName(QStringLiteral("1144"));
  second_ = new QComboBox(body);
  second_->setObjectName(QStringLiteral("1145"));
  hand_ = new QToolButton(body);
  hand_->setObjectName(QStringLiteral("1138"));
  hand_->setCheckable(true);
  properties_ = new QPushButton(QStringLiteral("&Properties..."), body);
  properties_->setObjectName(QStringLiteral("32883"));
  grid->addWidget(properties_, 0, 0, 1, 2);
  grid->addWidget(workType_, 1, 0, 1, 2);
  grid->addWidget(first_, 2, 0, 1, 2);
  grid->addWidget(hand_, 3, 0);
  grid->addWidget(second_, 3, 1);
  grid->setRowStretch(5, 1);
  setWidget(body);
  resize(kFloatWidth, kFloatHeight);

  // Connected after the combo is filled, because adding the first line already changes the current
  // index. The work type answers to changes made by code as well, while the other two combos use
  // activated, which only the user causes.
  connect(workType_, &QComboBox::currentIndexChanged, this, &CBrushDialogBar::OnWorkTypeChanged);
  connect(first_, &QComboBox::activated, this, &CBrushDialogBar::OnFirstChoiceChanged);
  connect(second_, &QComboBox::activated, this, &CBrushDialogBar::OnSecondChoiceChanged);
  connect(hand_, &QToolButton::clicked, this, &CBrushDialogBar::OnHandMode);
  connect(properties_, &QPushButton::clicked, this, &CBrushDialogBar::PropertiesClicked);
}

CBrushDialogBar::~CBrushDialogBar() = default;

// Work type 0 is applied first, while toolBarParent_ is still null, so Apply only fills the
// combos. The CToolBarParent made next then builds its buttons from a state that is already set.
void CBrushDialogBar::Initialise(int32_t x) {
  hand_->setIcon(QIcon(QPixmap::fromImage(EditorBitmap(kHandBitmap))));
  Apply(choices_->WorkTypeChanged(0));
  toolBarParent_ = new CToolBarParent(this);
  static_cast<QGridLayout*>(widget()->layout())->addWidget(toolBarParent_, 4, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
  setFloating(true);
  move(x, 100);
  // Button 1138 shows the view's hand mode, however it was changed.
  if (CLandwrightView* view = BrushApp() ? BrushApp()->GetView() : nullptr)
    connect(view, &CLandwrightView::HandModeChanged, hand_, &QToolButton::setChecked);
}

// The body is at least 240 - 12 = 228 wide, so buttons 118 wide do not narrow it. Its height runs
// from below the second combo to the end of the buttons, capped at 416.
void CBrushDialogBar::FitToToolBar(int width, int height) {
  if (!widget()) return;
  const int32_t bodyWidth = std::max(width + 2 * kMargin, kFloatWidth - 2 * kMargin);
  widget()->setFixedWidth(bodyWidth);
  const int32_t top = second_->geometry().bottom() + kMargin;
  widget()->setFixedHeight(std::min(std::max(top + height + kMargin, 0), kBarBottom + kMargin));
  // A docked bar gets its size from the main window's layout, so only a floating one is fitted.
  if (isFloating()) adjustSize();
}

// Safe to repeat: setChecked does not emit clicked, so OnHandMode is not run, and the view is
// called only if its hand mode is on.
void CBrushDialogBar::HandModeOff() {
  hand_->setChecked(false);
  if (BrushApp() && BrushApp()->GetView() && BrushApp()->GetView()->HandMode())
    BrushApp()->GetView()->SetHandMode(false);
}

void CBrushDialogBar::OnHandMode() {
  CLandwrightView* view = BrushApp() ? BrushApp()->GetView() : nullptr;
  // The click has already flipped the button, so the view's own mode decides the new state and the
  // button is then set to agree. Without a view the button's state stands.
  const bool on = view ? !view->HandMode() : hand_->isChecked();
  if (view) view->SetHandMode(on);
  hand_->setChecked(on);
}

void CBrushDialogBar::ShowCombos() {
  showing_ = true;
  const auto show = [](QComboBox* combo, const BrushCombo& lines) {
    combo->clear();
    for (const std::string& line : lines.lines) combo->addItem(plat::appkit::FromCp949(line));
    // A remembered selection can lie past the end of a list that has become shorter; the combo
    // then shows no line.
    combo->setCurrentIndex(lines.selected < combo->count() ? lines.selected : -1);
    combo->setEnabled(lines.enabled);
  };
  show(first_, choices_->First());
  show(second_, choices_->Second());
  showing_ = false;
}

// Carries out one step in a fixed order. The combos and the view's location state come first, then
// the buttons are rebuilt, and only then is the piece set, because the rebuild replaces the
// buttons that SetPiece checks. The repaint comes last so that it shows the finished state. A
// piece of -1 leaves the current index in force.
void CBrushDialogBar::Apply(const BrushStepResult& result) {
  ShowCombos();
  CLandwrightView* view = BrushApp() ? BrushApp()->GetView() : nullptr;
  if (view && result.locationTool) view->SetLocationMode(2);
  if (view && result.location >= 0) view->SetCurrentLocation(result.location);
  if (toolBarParent_) toolBarParent_->RebuildButtons();
  if (toolBarParent_ && result.piece >= 0) toolBarParent_->SetPiece(result.piece);
  // ScrollTo takes the top left corner, so half the back buffer is subtracted: centre (1000, 800)
  // with a 640 by 480 buffer scrolls to (680, 560).
  if (view && result.centre)
    view->ScrollTo(result.centreX - view->BackBuffer().width() / 2, result.centreY - view->BackBuffer().height() / 2);
  if (result.modified && BrushApp() && BrushApp()->GetDocument()) BrushApp()->GetDocument()->SetModified(true);
  RepaintView();
}

// Needs no showing_ test, since ShowCombos refills only the other two combos.
void CBrushDialogBar::OnWorkTypeChanged(int index) {
  HandModeOff();
  Apply(choices_->WorkTypeChanged(index));
}

void CBrushDialogBar::OnFirstChoiceChanged(int index) {
  if (showing_) return;
  HandModeOff();
  Apply(choices_->FirstChoiceChanged(index));
}

void CBrushDialogBar::OnSecondChoiceChanged(int index) {
  if (showing_) return;
  HandModeOff();
  Apply(choices_->SecondChoiceChanged(index));
}

void RebuildBrushButtons() {
  CLandwrightApp* app = BrushApp();
  CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
  CBrushDialogBar* bar = frame ? frame->GetBrushBar() : nullptr;
  if (bar && bar->GetToolBarParent()) bar->GetToolBarParent()->RebuildButtons();
}
