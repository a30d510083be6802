/*
 * Builds and runs the form that edits one unit record of gRosterUnits, with an animated preview
 * beside it. Controls are kept in a map by number; LoadFields fills them from the record, and
 * StoreFields reads them back through FormValues, where a refusal names the field at fault. The
 * preview's own state lives in preview_, which the buttons, the mouse and three timers change and
 * the paint draws. showing_ is raised while code fills controls, so that their signals are not
 * taken for edits, and modified_ holds the types with unsaved edits, which are asked about before
 * another unit is loaded over them.
 */
#include "tools/rostermill/app/character_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/appkit/prompts.h"
#include "platform/appkit/qt_text.h"
#include "platform/fs/names.h"
#include "platform/records/packed.h"
#include "platform/sound/play_sound_file.h"
#include "tools/common/text_format.h"
#include "tools/rostermill/app/load_all_dialog.h"
#include "tools/rostermill/app/roster_views.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_form_lists.h"
#include "w95_lib/services/game_folder.h"

using plat::appkit::FromCp949;
using plat::appkit::ToCp949;

namespace {

// A name's position in the list is the number RefreshAction hands to PreviewChooseAction, so the
// order of both tables is fixed and each needs UNIT_ACTION_COUNT entries.
const char* const kUnitActionNames[UNIT_ACTION_COUNT] = {
    " 0 경계", " 1 이동", " 2 공격", " 3 죽음", " 4 베리모음", " 5 베리없이 이동(BME)", " 6 베리있음 이동(BMF)",
    " 7 베리채취 없음(BGE)", " 8 베리채취 있음(BGF)", " 9 수리", "10 예비(WME)", "11 예비(WMF)", "12 예비(WGE)",
    "13 예비(WGF)"};
// For buildings, slots 3 and 7 serve the flames and explosions instead of movement: aniLength[3]
// and aniLength[7] take the counts from combos 1065 and 1066, and aniSequence rows 3 and 7 take
// the kinds chosen beside the preview.
const char* const kBuildingActionNames[UNIT_ACTION_COUNT] = {
    " 0 건설단계 애니", " 1 완료후 항상 애니", " 2 공격 애니", " 3 내부사용 - 화염타입", " 4 내부사용 - 화염 X",
    " 5 내부사용 - 화염 Y", " 6 내부사용 - 타일속성(미사용)", " 7 내부사용 - 폭발타입", " 8 내부사용 - 폭발 X",
    " 9 내부사용 - 폭발 Y", "10 내부사용 - 잔해타입", "11 생산,업그레이드 애니", "12 예비", "13 예비"};
const char* const kSoundSlotNames[UNIT_SOUND_KIND_COUNT] = {"선택 - 0 ", "이동 - 1", "공격 - 2", "공격보조 - 3",
                                                            "죽음 - 4", "베리 모음 - 5", "물 모음 -6", "Ready - 7",
                                                            "Work Done - 8"};
// These two arrays run in step with each other and with the captions in BuildForm. The list ids
// are also cast to UnitListKind, so they cannot be renumbered on their own.
constexpr int kListIds[] = {1016, 1266, 1267, 1015, 1017};
constexpr int kListLabels[] = {1268, 1263, 1264, 1265, 1270};
// The index is the direction; note that the last three ids run downwards, so direction 5 is button
// 1143.
constexpr int kDirectionButtons[UNIT_DIRECTION_COUNT] = {1136, 1137, 1138, 1139, 1140, 1143, 1142, 1141};
// Fields the form holds but never shows: VP, water cost, and three commands
// the game no longer offers. Their values pass through every store.
constexpr int kHiddenFieldIds[] = {1086, 1089, 1100, 1117, 1118};

// Fields placed by their captions rather than in the grid: the
// single-control groups and the read-only folder across the top, the
// captioned columns, the paired edits and the completion checks with their
// blends beneath.
constexpr int kTopGroupIds[] = {1010, 1052, 1038, 1090};
// The field loop still creates and keeps these controls but gives them no cell in the grid. An id
// added here must also be placed by the top row or by PlacedFields, or it ends up in no layout.
constexpr int kPlacedIds[] = {1010, 1052, 1038, 1090, 1504, 1048, 1322, 1120, 1262, 1269, 1091, 1078,
                              1019, 1027, 1305, 1007, 1382, 1383, 1384, 1009, 1011, 1012, 1181, 1187};

// The flag words' checks stand in boxes captioned by the word's use.
const std::pair<size_t, const char*> kFlagBoxCaptions[] = {
    {offsetof(UnitTypeRecord, commandFlags), "사용가능행동(Usable commands)"},
    {offsetof(UnitTypeRecord, magicFlags), "사용가능마법(Usable magics)"},
    {offsetof(UnitTypeRecord, targetFlags), "자신이 대상일때 사용가능"},
    {offsetof(UnitTypeRecord, abilityFlags), "기본 능력들(Ability)"},
};
struct FlagBox {
  size_t offset;
  QGroupBox* box;
  QGridLayout* grid;
  int count;
};
// Finds the box of a bit field by the offset of its flag word. Null means the field is no bit, or
// its word has no box, and it then goes on to the ordinary grid. The pointer leads into the
// vector, so the vector must not grow while it is in use.
FlagBox* FlagBoxOf(std::vector<FlagBox>& boxes, const RecordFormField& f) {
  if (f.kind != RecordFieldKind::kBit) return nullptr;
  for (FlagBox& box : boxes) {
    if (box.offset == f.offset) return &box;
  }
  return nullptr;
}

QStringList Numbered(int from, int to) {
  QStringList lines;
  for (int i = from; i <= to; ++i) lines << QString::number(i);
  return lines;
}

// An empty result tells BuildForm to make a text edit instead of a combo. The line number is the
// value stored, so lines may not be reordered; that is why counts and sizes begin with a line for
// 0. The weapon lines are taken from gRosterNames as it stands while the form is built, so the
// names have to be loaded before that.
QStringList ComboLines(int id) {
  QStringList blends;
  for (const char* name : kUnitBlendNames) blends << QString::fromUtf8(name);
  switch (id) {
    case 1052: return {"Character", "Dinosaurs", "Building"};
    case 1062: return {"Base Building", "War Building", "Tech Building"};
    case 1038: return {"Land", "Building", "Fly", "Sky", "Water"};
    case 1090: return {QStringLiteral("작음"), QStringLiteral("보통"), QStringLiteral("큼")};
    case 1091:
    case 1078: {
      QStringList lines;
      for (uint32_t n = 0; n < gRosterNames.weaponNames.Count(); ++n) {
        lines << QStringLiteral("%1 %2").arg(n).arg(FromCp949(gRosterNames.weaponNames.GetItem(n)));
      }
      return lines;
    }
    case 1305:
    case 1007: return Numbered(0, 8);
    case 1325:
    case 1008:
    case 1009:
    case 1011:
    case 1012: return blends;
    case 1341: return {QStringLiteral("0 - 화염 Spr 사용"), QStringLiteral("1 - 건물 점점 사라지게")};
    case 1343: {
      QStringList lines{QStringLiteral("잔해 없음 - 0")};
      for (int i = 1; i <= 26; ++i) lines << QStringLiteral("잔해 %1").arg(i);
      return lines;
    }
    case 1065:
    case 1066: return QStringList{QStringLiteral("없음")} + Numbered(1, 8);
    case 1162: return {QStringLiteral("0=도트 방식"), QStringLiteral("1=가속 방식")};
    default: return {};
  }
}

}  // namespace

// The picture control of the preview: the 5-5-5 buffer the core draws,
// the texts over it, and the mouse for picking.
class PreviewWidget : public QWidget {
 public:
  // The widget sets its own object name because BuildForm enters it in controls_ directly, not
  // through Keep. With mouse tracking off, move events arrive only while a button is held, which
  // is what a drag needs.
  PreviewWidget(CCharacterView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("id1096"));
    setFixedSize(320, 240);
    setMouseTracking(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const int w = width(), h = height();
    // The paint clears what it drew last time; a new size or no unit
    // starts from a cleared picture.
    if (buffer_.size() != static_cast<size_t>(w * h) || view_.type_ < 0) buffer_.assign(static_cast<size_t>(w * h), 0);
    const BlitSurface surface{buffer_.data(), w, w, h};
    PreviewLabels labels;
    if (view_.type_ >= 0) labels = DrawUnitPreview(view_.Record(), view_.catalogue_, view_.markers_, view_.preview_, surface);
    QPainter painter(this);
    // The image wraps buffer_ without copying it. A row takes w * 2 bytes because a 5-5-5 pixel is
    // 16 bits wide, while the surface above counts its row in pixels.
    painter.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(buffer_.data()), w, h, w * 2, QImage::Format_RGB555));
    for (const PreviewText& t : labels.texts) {
      const QString text = QString::fromStdString(t.text);
      const QColor colour(QRgb(t.rgb));
      // drawText and boundingRect measure from the baseline while t.y is the top of the text, so
      // the ascent is added in both places to keep the black backing under the letters.
      const QRect box = painter.fontMetrics().boundingRect(text).translated(t.x, t.y + painter.fontMetrics().ascent());
      if (t.opaque) painter.fillRect(box, Qt::black);
      painter.setPen(colour);
      painter.drawText(t.x, t.y + painter.fontMetrics().ascent(), text);
    }
    // Drawing also yields the texts of four labels outside the picture, so they are brought up to
    // date with each paint and need no other refresh.
    auto label = [&](int id, const std::string& text) {
      if (auto* l = qobject_cast<QLabel*>(view_.Control(id))) l->setText(QString::fromStdString(text));
    };
    label(1164, labels.stride);
    label(1173, labels.frame);
    label(1178, labels.animation);
    label(1254, labels.strideSum);
  }
  std::optional<std::pair<int32_t, int32_t>> Point(QMouseEvent* e) const {
    return PreviewPoint({0, 0, width(), height()}, e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (view_.type_ < 0) return;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl) QApplication::beep();
    PickButtonDown(view_.Record(), view_.preview_, Point(e), ctrl);
    view_.MarkModified();
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (view_.type_ < 0) return;
    PickMove(view_.Record(), view_.preview_, Point(e));
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (view_.type_ < 0) return;
    const QPoint p = e->position().toPoint();
    // The last argument is the tile under the mouse, in tiles of 32 pixels: a release at 100, 70
    // gives tile 3, 2.
    PickButtonUp(view_.Record(), view_.preview_, Point(e), std::pair{p.x() / 32, p.y() / 32});
    view_.MarkModified();
    update();
  }

 private:
  CCharacterView& view_;
  std::vector<uint16_t> buffer_;
};

// Returns a reference to one static function, so assigning to it replaces the dialog for every
// view, for example with a fixed answer where no window may open. Any answer but Save or Discard
// counts as Cancel.
std::function<SaveAnswer(QWidget*, const QString&)>& CCharacterView::AskSave() {
  static std::function<SaveAnswer(QWidget*, const QString&)> ask = [](QWidget* parent, const QString& text) {
    const auto answer = QMessageBox::question(parent, QStringLiteral("rostermill"), text,
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    return answer == QMessageBox::Save ? SaveAnswer::kSave
           : answer == QMessageBox::Discard ? SaveAnswer::kDiscard
                                            : SaveAnswer::kCancel;
  };
  return ask;
}

// Can be replaced in the same way as AskSave. A name that cannot be resolved in the game folder is
// passed over in silence.
std::function<void(const std::string&)>& CCharacterView::PlaySound() {
  static std::function<void(const std::string&)> play = [](const std::string& name) {
    if (const auto file = plat::fs::Resolve(GameFolder(), name)) plat::PlaySoundFile(*file);
  };
  return play;
}

CCharacterView::CCharacterView(QWidget* parent) : QScrollArea(parent) {
  setAcceptDrops(true);
  BuildForm();
  // The marker sprites lie below every unit's frames.
  std::vector<std::string> boxes;
  markers_ = LoadPreviewMarkers(boxes);
  // The catalogue has to know the first free slot before a unit's sprites are built into it, or
  // their frames would start among the markers'.
  catalogue_.SetFirstSpriteSlot(markers_.firstUnitSlot);
  for (const std::string& box : boxes) plat::appkit::Prompts().Message(this, QString::fromStdString(box));
  preview_.random.seed(static_cast<uint32_t>(time(nullptr)));
  for (QTimer* t : {&animation_, &fire_, &explosion_}) t->setInterval(kPreviewTimerMs);
  connect(&animation_, &QTimer::timeout, this, [this] { Tick(); });
  connect(&fire_, &QTimer::timeout, this, [this] {
    // Redraw only asks for a paint, which comes after this handler returns, so the picture shows
    // the state after the tick below.
    Redraw();
    PreviewFireTick(preview_);
  });
  connect(&explosion_, &QTimer::timeout, this, [this] {
    Redraw();
    PreviewExplosionTick(preview_);
  });
}

CCharacterView::~CCharacterView() = default;

// Gives the control its name and enters it in the map that Control searches. The map does not own
// the widget, its Qt parent does, and keeping a second control under the same number would replace
// the first.
QWidget* CCharacterView::Keep(int id, QWidget* w) {
  w->setObjectName(QStringLiteral("id%1").arg(id));
  controls_[id] = w;
  return w;
}

QWidget* CCharacterView::Control(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// Has to run after the field loop of BuildForm, because it fetches controls made there. It also
// creates gridSizeRow_, into which BuildForm later puts the grid check.
QGridLayout* CCharacterView::PlacedFields(QWidget* form) {
  auto* grid = new QGridLayout;
  auto label = [&](const char* text, int row, int column) {
    grid->addWidget(new QLabel(QString::fromUtf8(text), form), row, column);
  };
  // Three captioned columns.
  const std::pair<int, const char*> columns[] = {{1048, "사용 밥 그릇수"}, {1322, "생산 단축키"}, {1120, "싣기 방 사용수"}};
  for (int i = 0; i < 3; ++i) {
    label(columns[i].second, 0, 1 + 2 * i);
    grid->addWidget(Control(columns[i].first), 1, 1 + 2 * i);
  }
  // Pairs under one caption.
  label(" 합체/해제 Unit No:", 2, 0);
  grid->addWidget(Control(1262), 2, 1);
  grid->addWidget(Control(1269), 2, 3);
  int row = 3;
  for (auto [caption, ground, air] : {std::tuple{"공격 무기", 1091, 1078}, std::tuple{"사정거리(Pixel)", 1019, 1027}}) {
    label(caption, row, 0);
    label("지상", row, 1);
    grid->addWidget(Control(ground), row, 2);
    label("공중", row, 3);
    grid->addWidget(Control(air), row, 4);
    ++row;
  }
  // The grid size: the preview's grid check, then X by Y.
  gridSizeRow_ = new QHBoxLayout;
  gridSizeRow_->addWidget(Control(1305));
  gridSizeRow_->addWidget(new QLabel(QStringLiteral("X"), form));
  gridSizeRow_->addWidget(Control(1007));
  gridSizeRow_->addStretch();
  grid->addLayout(gridSizeRow_, row++, 0, 1, 5);
  // The completion checks with their blends beneath.
  const std::pair<int, int> completion[] = {{1382, 1009}, {1383, 1011}, {1384, 1012}};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(Control(completion[i].first), row, 2 * i, 1, 2);
    grid->addWidget(Control(completion[i].second), row + 1, 2 * i, 1, 2);
  }
  row += 2;
  // The circle and the health bar, each edit with its spin.
  auto* circleSpin = static_cast<QSpinBox*>(Keep(1180, new QSpinBox(form)));
  circleSpin->setRange(0, 63);
  // setText sends textChanged but not textEdited. The preview therefore follows through the edit's
  // own textChanged handler, while the modified mark has to be set here by hand.
  connect(circleSpin, &QSpinBox::valueChanged, this, [this](int position) {
    if (showing_) return;
    static_cast<QLineEdit*>(Control(1181))->setText(QString::number(position));
    MarkModified();
  });
  auto* barSpin = static_cast<QSpinBox*>(Keep(1186, new QSpinBox(form)));
  barSpin->setRange(0, 640);
  connect(barSpin, &QSpinBox::valueChanged, this, [this](int position) {
    if (showing_) return;
    // A step writes the new position times 4: the bar's width in pixels.
    static_cast<QLineEdit*>(Control(1187))->setText(QString::number(position * 4));
    MarkModified();
  });
  for (auto [caption, edit, spin] : {std::tuple{"표시 동그라미", 1181, 1180}, std::tuple{"체력바위치설정", 1187, 1186}}) {
    label(caption, row, 0);
    grid->addWidget(Control(edit), row, 1);
    grid->addWidget(Control(spin), row, 2);
    ++row;
  }
  grid->setColumnStretch(6, 1);  // the captions and controls keep their own widths
  return grid;
}

// Makes the controls from top to bottom, and the order counts: the field loop fills controls_
// before the top row and PlacedFields look there, and PlacedFields makes gridSizeRow_ before the
// preview's checks need it. Signals that edit the record test showing_ or type_, so nothing is
// written before a unit is chosen.
void CCharacterView::BuildForm() {
  auto* form = new QWidget;
  auto* layout = new QVBoxLayout(form);
  auto keep = [this](int id, QWidget* w) { return Keep(id, w); };

  // The record's fields, four to a row; the flag words' checks in their
  // captioned boxes below them.
  auto* fields = new QGridLayout;
  int cell = 0;
  std::vector<FlagBox> flagBoxes;
  for (const auto& [offset, caption] : kFlagBoxCaptions) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), form);
    flagBoxes.push_back({offset, box, new QGridLayout(box), 0});
  }
  for (const RecordFormField& f : UnitFormFields()) {
    QWidget* control = nullptr;
    const QStringList lines = ComboLines(f.id);
    // The kind of the field decides for a check box; otherwise a field with lines from ComboLines
    // becomes a combo and the rest become text edits. Values and ShowValues tell the three apart
    // again by their widget class.
    if (f.kind == RecordFieldKind::kCheck || f.kind == RecordFieldKind::kMirror || f.kind == RecordFieldKind::kBit) {
      auto* check = new QCheckBox(QString::fromUtf8(f.label), form);
      connect(check, &QCheckBox::toggled, this, [this, id = f.id] {
        if (showing_) return;
        MarkModified();
        if (id == 1179 && type_ >= 0) StoreFields(type_);  // mirroring stores the whole form
        Redraw();
      });
      control = check;
    } else if (!lines.isEmpty()) {
      auto* combo = new QComboBox(form);
      combo->addItems(lines);
      connect(combo, &QComboBox::currentIndexChanged, this, [this, id = f.id](int line) {
        if (showing_ || type_ < 0) return;
        MarkModified();
        UnitTypeRecord& r = Record();
        // These are written at once by their controls.
        switch (id) {
          // Changing the unit kind only switches the list of action names here; the record gets
          // the new kind with the next store. The cases below write the record, and where the
          // preview keeps its own count they set that too.
          case 1052: SwitchActionList(line); RefreshAction(); break;
          case 1065: r.aniLength[3] = line; preview_.fireCount = line; break;
          case 1066: r.aniLength[7] = line; preview_.explosionCount = line; break;
          case 1341: r.fireDrawMode = line; break;
          case 1305: r.gridWidth = line; break;
          case 1007: r.gridHeight = line; break;
          default: break;
        }
        Redraw();
      });
      control = combo;
    } else {
      auto* edit = new QLineEdit(form);
      // textEdited is sent for typing but not for setText, so filling the form does not mark the
      // unit.
      connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
      if (f.id == 1504) edit->setReadOnly(true);
      control = edit;
    }
    keep(f.id, control);
    if (std::find(std::begin(kHiddenFieldIds), std::end(kHiddenFieldIds), f.id) != std::end(kHiddenFieldIds)) {
      control->setEnabled(false);  // carried through unchanged, never shown
      control->hide();
      continue;
    }
    if (f.id == 1104) control->setEnabled(false);
    if (FlagBox* box = FlagBoxOf(flagBoxes, f)) {
      // Four checks to a row: the sixth, with count at 5, lands in row 1, column 1.
      box->grid->addWidget(control, box->count / 4, box->count % 4);
      ++box->count;
      continue;
    }
    if (std::find(std::begin(kPlacedIds), std::end(kPlacedIds), f.id) != std::end(kPlacedIds)) continue;
    // Each cell takes two columns, caption and control. Cell 5 goes to row 1 with its caption in
    // column 2 and its control in column 3.
    const int row = cell / 4, column = (cell % 4) * 2;
    // A check box carries its own caption, so its label column stays empty.
    if (qobject_cast<QCheckBox*>(control) == nullptr) fields->addWidget(new QLabel(QString::fromUtf8(f.label), form), row, column);
    fields->addWidget(control, row, column + 1);
    ++cell;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(Control(1181))) {
    // textChanged also fires when code sets the text, so the circle follows typing, the spin box
    // and the loading of a unit alike.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      preview_.circleSize = text.toInt();
      Redraw();
    });
  }
  if (auto* edit = qobject_cast<QLineEdit*>(Control(1187))) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      // Rounded down to a multiple of 4, as LoadFields does: 43 becomes 40. Text that is no number
      // counts as 0.
      preview_.hpBarWidth = text.toInt() / 4 * 4;
      Redraw();
    });
  }
  if (auto* edit = qobject_cast<QLineEdit*>(Control(1253))) {
    connect(edit, &QLineEdit::editingFinished, this, [this] { if (type_ >= 0) StoreFields(type_); });
  }
  if (auto* edit = qobject_cast<QLineEdit*>(Control(1255))) {
    connect(edit, &QLineEdit::editingFinished, this, [this] { if (type_ >= 0) StoreFields(type_); });
  }
  auto* top = new QHBoxLayout;
  // The caption comes from the field table without a null check, so each id here must be one of
  // its fields.
  for (int id : kTopGroupIds) {
    auto* group = new QGroupBox(QString::fromUtf8(UnitFormFieldById(id)->label), form);
    (new QHBoxLayout(group))->addWidget(Control(id));
    top->addWidget(group, id == 1010 ? 2 : 1);
  }
  top->addStretch();
  top->addWidget(Control(1504), 2, Qt::AlignTop);
  layout->addLayout(top);
  layout->addLayout(fields);
  layout->addLayout(PlacedFields(form));
  for (const FlagBox& box : flagBoxes) layout->addWidget(box.box);

  // The number lists with the names of their entries.
  auto* lists = new QGridLayout;
  for (int i = 0; i < 5; ++i) {
    auto* edit = static_cast<QLineEdit*>(keep(kListIds[i], new QLineEdit(form)));
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    // The list is stored when editing ends, not at each key. A refusal goes to the messages and
    // leaves the typed text in place to be corrected; otherwise ShowLists writes the list back as
    // the record now has it, along with the names of its entries.
    connect(edit, &QLineEdit::editingFinished, this, [this, id = kListIds[i], edit] {
      if (type_ < 0 || showing_) return;
      if (auto refusal = StoreUnitList(Record(), static_cast<UnitListKind>(id), ToCp949(edit->text()))) {
        AddMessage(*refusal);
        return;
      }
      ShowLists();
    });
    auto* names = static_cast<QLabel*>(keep(kListLabels[i], new QLabel(form)));
    const char* captions[] = {"생산시 필요사항 나열", "건설 가능 건물 나열", "생성 가능 유닛 나열", "Upgrade 나열",
                              "생산 Item 나열"};
    lists->addWidget(new QLabel(QString::fromUtf8(captions[i]), form), i, 0);
    lists->addWidget(edit, i, 1);
    lists->addWidget(names, i, 2);
  }
  layout->addLayout(lists);

  // Actions, animation order, attack points and sounds.
  auto* anim = new QGridLayout;
  actions_ = static_cast<QComboBox*>(keep(1092, new QComboBox(form)));
  connect(actions_, &QComboBox::currentIndexChanged, this, [this] {
    if (!showing_) RefreshAction();
  });
  anim->addWidget(new QLabel(QStringLiteral("SPR 동작 지정:"), form), 0, 0);
  anim->addWidget(actions_, 0, 1);
  anim->addWidget(keep(1172, new QLabel(QStringLiteral("동작 총 SPR수 : ???"), form)), 0, 2);
  anim->addWidget(keep(1166, new QLabel(QStringLiteral("전체 SPR수 : ???"), form)), 0, 3);
  auto* order = static_cast<QLineEdit*>(keep(1159, new QLineEdit(form)));
  connect(order, &QLineEdit::editingFinished, this, [this] { StoreAnimationOrderEdit(); });
  anim->addWidget(new QLabel(QStringLiteral("애니메이션 순서"), form), 1, 0);
  anim->addWidget(order, 1, 1, 1, 3);
  auto* points = static_cast<QLineEdit*>(keep(1161, new QLineEdit(form)));
  connect(points, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (type_ < 0) return;
    MarkModified();
    // The text is parsed into this copy of the steps, which goes back to the record only if it was
    // accepted. As this runs at each key, half-typed text may be refused without touching the
    // attack points.
    StepList steps = AttackPoints(Record());
    if (auto refusal = StoreStepList(steps, ToCp949(text), "공격시점")) {
      AddMessage(*refusal);
      return;
    }
    SetAttackPoints(Record(), steps);
  });
  anim->addWidget(new QLabel(QStringLiteral("공격시점"), form), 2, 0);
  anim->addWidget(points, 2, 1, 1, 3);
  auto* slotCombo = static_cast<QComboBox*>(keep(1147, new QComboBox(form)));
  for (const char* name : kSoundSlotNames) slotCombo->addItem(QString::fromUtf8(name));
  connect(slotCombo, &QComboBox::currentIndexChanged, this, [this](int slot) {
    if (!showing_) ChooseSoundSlot(slot);
  });
  auto* soundEdit = static_cast<QLineEdit*>(keep(1160, new QLineEdit(form)));
  connect(soundEdit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
  connect(soundEdit, &QLineEdit::editingFinished, this, [this] { StoreSoundEdit(); });
  layout->addLayout(anim);
  auto* soundBox = new QGroupBox(QStringLiteral("SOUND 동작 지정"), form);
  auto* soundRow = new QHBoxLayout(soundBox);
  soundRow->addWidget(slotCombo);
  soundRow->addWidget(soundEdit, 1);
  soundRow->addWidget(keep(1175, new QLabel(soundBox)), 1);
  layout->addWidget(soundBox);

  // The preview with its buttons.
  auto* previewRow = new QHBoxLayout;
  previewWidget_ = new PreviewWidget(*this, form);
  controls_[1096] = previewWidget_;
  previewRow->addWidget(previewWidget_);
  auto* buttons = new QGridLayout;
  int b = 0;
  // Wraps each action so that it runs only with a unit loaded and is followed by a redraw. b
  // numbers the cells, four to a row, and is shared with the checks, combos and labels added
  // further down.
  auto button = [&](int id, const QString& caption, std::function<void()> act) {
    auto* push = static_cast<QPushButton*>(keep(id, new QPushButton(caption, form)));
    connect(push, &QPushButton::clicked, this, [this, act = std::move(act)] {
      if (type_ < 0) return;
      act();
      Redraw();
    });
    buttons->addWidget(push, b / 4, b % 4);
    ++b;
    return push;
  };
  // A button group is exclusive by default, so one direction is down at a time. setChecked sends
  // no clicked signal, so presetting direction 0 runs no action.
  auto* directions = new QButtonGroup(this);
  for (int d = 0; d < UNIT_DIRECTION_COUNT; ++d) {
    QPushButton* push = button(kDirectionButtons[d], QString::number(d), [this, d] { preview_.direction = d; });
    push->setCheckable(true);
    directions->addButton(push);
    if (d == 0) push->setChecked(true);
  }
  // Play stores the whole form first and does not start if a field is refused; Move and Play skips
  // that store. Both take in the animation order edit before the timer starts, so what was typed
  // is what plays.
  button(1149, QStringLiteral("Play"), [this] {
    if (!StoreFields(type_)) return;
    StoreAnimationOrderEdit();
    animation_.start();
  });
  button(1163, QStringLiteral("Move and Play"), [this] {
    StoreAnimationOrderEdit();
    animation_.start();
  });
  button(1157, QStringLiteral("Stop"), [this] { animation_.stop(); });
  button(1154, QStringLiteral("|<"), [this] { PreviewStepFirst(preview_); });
  button(1153, QStringLiteral("<"), [this] { PreviewStepBack(preview_); });
  button(1152, QStringLiteral(">"), [this] { PreviewStepForward(Record(), preview_); });
  button(1151, QStringLiteral(">|"), [this] { PreviewStepLast(Record(), preview_); });
  button(1145, QStringLiteral("선택사각형설정"), [this] { PickArm(preview_, PickMode::kSelect); });
  button(1158, QStringLiteral("충돌사각형설정"), [this] { PickArm(preview_, PickMode::kCollision); });
  button(1146, QStringLiteral("표시 동그라미"), [this] { PickArm(preview_, PickMode::kCircle); });
  button(1165, QStringLiteral("체력바위치설정"), [this] { PickArm(preview_, PickMode::kHpBar); });
  button(1328, QStringLiteral("유닛 나올좌표"), [this] { PickArm(preview_, PickMode::kExit); });
  // Created with an empty action and connected a second time, because changing the caption needs
  // the button's own pointer, which exists only once button() has returned. The explosion and tile
  // buttons below do the same.
  QPushButton* fires = button(1303, QStringLiteral("화염 좌표 지정"), [] {});
  connect(fires, &QPushButton::clicked, this, [this, fires] {
    const bool on = preview_.pick != PickMode::kFire;
    PickArm(preview_, on ? PickMode::kFire : PickMode::kNone);
    fires->setText(on ? QStringLiteral("화염 좌표 지정 해제") : QStringLiteral("화염 좌표 지정"));
  });
  QPushButton* blasts = button(1311, QStringLiteral("폭발 좌표 지정"), [] {});
  connect(blasts, &QPushButton::clicked, this, [this, blasts] {
    const bool on = preview_.pick != PickMode::kExplosion;
    PickArm(preview_, on ? PickMode::kExplosion : PickMode::kNone);
    blasts->setText(on ? QStringLiteral("폭발 좌표 지정 해제") : QStringLiteral("폭발 좌표 지정"));
  });
  QPushButton* tiles = button(1314, QStringLiteral("건물 기준 타일 지정"), [] {});
  connect(tiles, &QPushButton::clicked, this, [this, tiles] {
    if (type_ < 0) return;
    if (preview_.pick == PickMode::kTiles) {
      TileAttributesStop(Record(), preview_);
      tiles->setText(QStringLiteral("건물 기준 타일 지정"));
    } else {
      TileAttributesStart(Record(), preview_);
      tiles->setText(QStringLiteral("타일 속성 넣기 그만"));
    }
    Redraw();
  });
  button(1304, QStringLiteral("화염 애니 볼래!"), [this] {
    ToggleBlastAnimation(preview_.showFire, preview_.fireFrame, fire_, 1304, "화염 애니 안볼래!", "화염 애니 볼래!");
  });
  button(1312, QStringLiteral("폭파 애니 볼래!"), [this] {
    ToggleBlastAnimation(preview_.showExplosion, preview_.explosionFrame, explosion_, 1312, "폭파 애니 안볼래!",
                         "폭파 애니 볼래!");
  });
  button(1174, QStringLiteral("3 번방향을 이용하여 모든 방향 보폭값 적용"), [this] {
    SpreadStrides(Record());
    MarkModified();
  });
  QPushButton* levelUp = button(1486, QStringLiteral("Set level up"), [this] { gRosterLevelUpDialog(this, Record()); });
  // Tested once, while the form is built, so the dialog must be registered before that. The
  // disabled button keeps the action above from calling an empty function.
  if (!gRosterLevelUpDialog) {
    levelUp->setEnabled(false);
    levelUp->setToolTip(QStringLiteral("레벨업 대화상자는 아직 없음"));
  }
  button(1508, QStringLiteral("Reload Spr"), [this] {
    if (!StoreFields(type_)) return;
    Scan(ToCp949(static_cast<QLineEdit*>(Control(1504))->text()));
  });
  button(1177, QStringLiteral("Load char data RMD"), [this] {
    const QString path = plat::appkit::Prompts().OpenFileName(this, QStringLiteral("RMD (*.rmd);;All Files (*)"), "rmd");
    if (path.isEmpty()) return;
    // Loading replaces the record, so unsaved edits are asked about first, and Cancel leaves
    // everything as it is.
    if (Modified(type_) && AskAbout(type_) == SaveAnswer::kCancel) return;
    UnitEditor editor = Editor();
    UnitRecordLoad(editor, ToCp949(path));
    SetMessages(lines_);
  });
  button(1176, QStringLiteral("Save char data RMD,CHR"), [this] { SaveCurrent(); });
  // Each check is tied to its flag by a pointer to member. The flags decide only what the preview
  // shows, so toggling them does not mark the unit modified.
  for (auto [id, caption, flag] : {std::tuple{1182, "표시 동그라미", &PreviewState::circleBox},
                                   std::tuple{1183, "선택사각형", &PreviewState::selectBox},
                                   std::tuple{1184, "충돌사각형", &PreviewState::collisionBox},
                                   std::tuple{1185, "체력바", &PreviewState::hpBarBox},
                                   std::tuple{1301, "Gride   건물 사이즈", &PreviewState::gridBox},
                                   std::tuple{1309, "화염", &PreviewState::fireBox},
                                   std::tuple{1313, "폭파", &PreviewState::explosionBox}}) {
    auto* check = static_cast<QCheckBox*>(keep(id, new QCheckBox(QString::fromUtf8(caption), form)));
    connect(check, &QCheckBox::toggled, this, [this, flag = flag](bool on) {
      preview_.*flag = on;
      Redraw();
    });
    if (id == 1301) {
      gridSizeRow_->insertWidget(0, check);  // beside the size combos it shows in the preview
      continue;
    }
    buttons->addWidget(check, b / 4, b % 4);
    ++b;
  }
  auto combo = [&](int id, const QStringList& lines) {
    auto* c = static_cast<QComboBox*>(keep(id, new QComboBox(form)));
    c->addItems(lines);
    buttons->addWidget(c, b / 4, b % 4);
    ++b;
    return c;
  };
  QStringList fireKinds;
  for (int i = 0; i < 15; ++i) fireKinds << QStringLiteral("화염 %1").arg(i);
  QComboBox* fireNumber = combo(1306, Numbered(1, 8));
  QComboBox* fireKind = combo(1307, fireKinds);
  QComboBox* blastNumber = combo(1308, Numbered(1, 8));
  QComboBox* blastKind = combo(1310, Numbered(0, 4));
  auto pair = [this](QComboBox* number, QComboBox* kind, int row, int32_t PreviewState::*member) {
    connect(number, &QComboBox::currentIndexChanged, this, [this, kind, row, member](int n) {
      if (type_ < 0 || n < 0) return;
      preview_.*member = n;
      if (Record().aniSequence[row][n] < 0) Record().aniSequence[row][n] = 0;
      const bool was = showing_;
      showing_ = true;
      kind->setCurrentIndex(Record().aniSequence[row][n]);
      showing_ = was;
      Redraw();
    });
    connect(kind, &QComboBox::currentIndexChanged, this, [this, row, member](int k) {
      if (type_ < 0 || showing_ || k < 0) return;
      Record().aniSequence[row][preview_.*member] = k;
      MarkModified();
      Redraw();
    });
  };
  pair(fireNumber, fireKind, 3, &PreviewState::fireNumber);
  pair(blastNumber, blastKind, 7, &PreviewState::explosionNumber);
  for (int id : {1164, 1173, 1178, 1254}) {
    buttons->addWidget(keep(id, new QLabel(form)), b / 4, b % 4);
    ++b;
  }
  previewRow->addLayout(buttons);
  layout->addLayout(previewRow);

  messages_ = static_cast<QListWidget*>(keep(1171, new QListWidget(form)));
  messages_->setSelectionMode(QAbstractItemView::NoSelection);
  messages_->setMinimumHeight(80);
  layout->addWidget(messages_);
  layout->addStretch(1);
  // The form is 647 x 1516 dialog units, a quarter of the font's average
  // character width across and an eighth of its height down, and never
  // smaller than its layout needs, so that no caption is cut; the pane
  // scrolls over it.
  const QFontMetrics metrics(form->font());
  const QSize needed = layout->minimumSize();
  // With characters 8 wide on average and 16 high this asks for at least 1294 by 3032 pixels.
  form->setMinimumSize(std::max(647 * metrics.averageCharWidth() / 4, needed.width()),
                       std::max(1516 * metrics.height() / 8, needed.height()));
  setWidget(form);
  setWidgetResizable(true);
}

// The clamp keeps the index in range, but with no unit chosen, type_ -1, it yields the record of
// unit 0. Callers that write must therefore check type_ first.
UnitTypeRecord& CCharacterView::Record() { return gRosterUnits[std::clamp(type_, 0, UNIT_TYPE_COUNT - 1)]; }

// The editor works on this view and fills lines_, which is why callers pass lines_ to SetMessages
// after using it.
UnitEditor CCharacterView::Editor() { return UnitEditor{*this, catalogue_, lines_}; }

// Collects the record's fields and the five lists as text, leaving out preview controls such as
// the sound and flame combos. Edits give their text in code page 949, combos their line number,
// "-1" when none is chosen, and checks "1" or "0".
FormValues CCharacterView::Values() const {
  FormValues values;
  for (const auto& [id, w] : controls_) {
    if (!UnitFormFieldById(id) && std::find(std::begin(kListIds), std::end(kListIds), id) == std::end(kListIds)) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) values[id] = ToCp949(e->text());
    else if (auto* c = qobject_cast<QComboBox*>(w)) values[id] = std::to_string(c->currentIndex());
    else if (auto* b = qobject_cast<QCheckBox*>(w)) values[id] = b->isChecked() ? "1" : "0";
  }
  return values;
}

// The reverse of Values. A number past the end of a combo selects no line: "9" in a list of five
// gives -1. The old value of showing_ is put back instead of false, so a caller that has already
// raised it stays covered.
void CCharacterView::ShowValues(const FormValues& values) {
  const bool was = showing_;
  showing_ = true;
  for (const auto& [id, text] : values) {
    QWidget* w = Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(FromCp949(text));
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(std::atoi(text.c_str()) < c->count() ? std::atoi(text.c_str()) : -1);
    else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(text == "1");
  }
  showing_ = was;
}

// Writes the lists from the record, not from what was typed, so the edits show what was really
// stored.
void CCharacterView::ShowLists() {
  const bool was = showing_;
  showing_ = true;
  for (int i = 0; i < 5; ++i) {
    static_cast<QLineEdit*>(Control(kListIds[i]))->setText(FromCp949(UnitListText(Record(), static_cast<UnitListKind>(kListIds[i]))));
    static_cast<QLabel*>(Control(kListLabels[i]))->setText(QString::fromStdString(UnitListNames(Record(), kListIds[i])));
  }
  showing_ = was;
}

// Makes type the current unit and fills the form from its record. A type that is out of range or
// has no name is ignored and type_ keeps its value, which is how ChooseUnit notices. Values()
// supplies the set of keys, and LoadFormValues then puts the record's values in.
void CCharacterView::LoadFields(int32_t type) {
  const int32_t types = static_cast<int32_t>(std::min<uint32_t>(gRosterNames.unitNames.Count(), UNIT_TYPE_COUNT));
  if (type < 0 || type >= types) return;
  type_ = type;
  FormValues values = Values();
  LoadFormValues(Record(), values);
  ShowValues(values);
  ShowLists();
  // ShowValues ran with showing_ raised, so the combo handlers that normally set the preview's
  // counts did nothing; they are set from the record here.
  preview_.circleSize = Record().circleSize;
  preview_.hpBarWidth = Record().hpBarWidth / 4 * 4;
  preview_.fireCount = Record().aniLength[3];
  preview_.explosionCount = Record().aniLength[7];
  // The list is switched before RefreshAction, because a new list has no line chosen and
  // RefreshAction then falls back to action 0.
  SwitchActionList(Record().unitKind);
  RefreshAction();
  RefreshSound();
}

// Stores the form into the record of type. On a refusal it shows the reason, puts the focus on the
// field concerned and returns false, so callers can stop there.
bool CCharacterView::StoreFields(int32_t type) {
  if (type < 0 || type >= UNIT_TYPE_COUNT) return false;
  if (auto refusal = StoreFormValues(Values(), gRosterUnits[type])) {
    AddMessage(refusal->message);
    if (QWidget* w = Control(refusal->id)) w->setFocus();
    return false;
  }
  ShowLists();
  return true;
}

// A refusal is not reported from here. SaveCurrent first tries the same store on a copy, so it can
// show the message before a save begins.
void CCharacterView::StoreFields(UnitTypeRecord& record) { (void)StoreFormValues(Values(), record); }

// Ignores its argument and reloads the form from the table. The mark is dropped because form and
// record agree again.
void CCharacterView::ShowRecord(const UnitTypeRecord&) {
  modified_.erase(type_);
  LoadFields(type_);
  Redraw();
}

// Kind 2, a building, has its own names; the other kinds share the unit list. When the list stays
// the same nothing is rebuilt, so the chosen action is kept.
void CCharacterView::SwitchActionList(int32_t kind) {
  const int32_t listKind = kind == 2 ? 2 : 0;
  if (listKind == actionListKind_) return;
  actionListKind_ = listKind;
  const bool was = showing_;
  showing_ = true;
  actions_->clear();
  for (const char* name : listKind == 2 ? kBuildingActionNames : kUnitActionNames) actions_->addItem(QString::fromUtf8(name));
  // Adding the first item to an empty combo selects it, so the choice is cleared explicitly
  // afterwards.
  actions_->setCurrentIndex(-1);
  showing_ = was;
}

void CCharacterView::RefreshAction() {
  if (type_ < 0) return;
  // A list with names but no chosen line counts as action 0; the combo itself stays blank.
  const int line = actions_->currentIndex() < 0 && actions_->count() > 0 ? 0 : actions_->currentIndex();
  PreviewChooseAction(preview_, line);
  UnitTypeRecord& r = Record();
  static_cast<QLabel*>(Control(1172))->setText(QStringLiteral("동작 총 SPR수 : %1").arg(r.frameCount[preview_.action]));
  const bool was = showing_;
  showing_ = true;
  static_cast<QLineEdit*>(Control(1159))->setText(FromCp949(AnimationOrderText(r, preview_.action)));
  static_cast<QLineEdit*>(Control(1161))->setText(FromCp949(StepListText(AttackPoints(r))));
  showing_ = was;
  Redraw();
}

// The text is stored under preview_.action, the action whose order the edit was last filled with
// by RefreshAction.
void CCharacterView::StoreAnimationOrderEdit() {
  if (type_ < 0) return;
  const std::string text = ToCp949(static_cast<QLineEdit*>(Control(1159))->text());
  if (auto refusal = StoreAnimationOrder(Record(), preview_.action, text)) AddMessage(*refusal);
}

void CCharacterView::StoreSoundEdit() {
  if (type_ < 0) return;
  if (auto refusal = StoreSoundSlot(Record(), soundSlot_, ToCp949(static_cast<QLineEdit*>(Control(1160))->text()))) {
    AddMessage(*refusal);
  }
}

// The edit is stored before soundSlot_ changes, or its text would land in the newly chosen slot.
// The clamp also turns -1, no line chosen, into slot 0.
void CCharacterView::ChooseSoundSlot(int slot) {
  StoreSoundEdit();
  soundSlot_ = std::clamp(slot, 0, UNIT_SOUND_KIND_COUNT - 1);
  RefreshSound();
}

void CCharacterView::RefreshSound() {
  if (type_ < 0) return;
  const bool was = showing_;
  showing_ = true;
  static_cast<QComboBox*>(Control(1147))->setCurrentIndex(soundSlot_);
  static_cast<QLineEdit*>(Control(1160))->setText(FromCp949(SoundSlotText(Record(), soundSlot_)));
  static_cast<QLabel*>(Control(1175))
      ->setText(QStringLiteral(" %1개의 현재 동작의 사운드 수,   %2개의 총 사운드 수")
                    .arg(Record().soundCount[soundSlot_])
                    .arg(Record().soundFileCount));
  showing_ = was;
}

// Catalogues the sprites of folder into the current record and then fills the form from that
// record. Edits not yet stored would be lost in that refill, which is why Reload Spr and dropEvent
// call StoreFields first.
void CCharacterView::Scan(const std::string& folder) {
  catalogue_.Build(folder, Record(), lines_);
  SetMessages(lines_);
  soundSlot_ = 0;
  preview_.direction = 0;
  static_cast<QLabel*>(Control(1166))->setText(QStringLiteral("전체 SPR수 : %1").arg(Record().spriteFileCount));
  // The form shows the folder now catalogued, so the next store keeps it.
  FormValues values = Values();
  LoadFormValues(Record(), values);
  ShowValues(values);
  RefreshAction();
  RefreshSound();
  MarkModified();
}

void CCharacterView::SaveCurrent() {
  if (type_ < 0) return;
  // The form is tried on a copy, so a refused field ends the save with the unit's record
  // untouched.
  UnitTypeRecord check = Record();
  if (auto refusal = StoreFormValues(Values(), check)) {
    AddMessage(refusal->message);
    if (QWidget* w = Control(refusal->id)) w->setFocus();
    return;
  }
  UnitEditor editor = Editor();
  const bool saved = UnitRecordSave(editor, type_);
  SetMessages(lines_);
  // A failed save keeps the mark: leaving or closing still asks.
  if (saved) modified_.erase(type_);
}

// Asks what to do with unsaved edits and carries it out. SaveCurrent reports no result, so a mark
// still standing afterwards means the save failed, and the answer becomes Cancel to keep the unit
// open. SaveCurrent saves type_, so type must be the unit shown, as it is at the calls here.
// Discard removes only the mark.
SaveAnswer CCharacterView::AskAbout(int32_t type) {
  const QString name = FromCp949(plat::FieldText(gRosterUnits[type].name));
  const SaveAnswer answer =
      AskSave()(this, QStringLiteral("%1) %2: 저장하지 않은 변경이 있습니다. 저장할까요?").arg(type).arg(name));
  if (answer == SaveAnswer::kSave) {
    SaveCurrent();
    return Modified(type) ? SaveAnswer::kCancel : SaveAnswer::kSave;
  }
  if (answer == SaveAnswer::kDiscard) modified_.erase(type);
  return answer;
}

// Moves to another unit, reading its file into the table's record. LoadFields comes first because
// it sets type_, which the load and the form depend on. Returns false when the user cancels or
// when LoadFields did not accept the type.
bool CCharacterView::ChooseUnit(int32_t type) {
  if (type_ >= 0 && Modified(type_) && AskAbout(type_) == SaveAnswer::kCancel) return false;
  LoadFields(type);
  if (type_ != type) return false;
  UnitEditor editor = Editor();
  UnitRecordLoad(editor, UnitRecordFileName(type));
  SetMessages(lines_);
  Redraw();
  return true;
}

// True lets the window close; only Cancel, or a save that failed, holds it open.
bool CCharacterView::ConfirmClose() {
  return !(type_ >= 0 && Modified(type_) && AskAbout(type_) == SaveAnswer::kCancel);
}

void CCharacterView::LoadAllUnits() {
  if (type_ >= 0 && Modified(type_) && AskAbout(type_) == SaveAnswer::kCancel) return;
  CLoadAllCharDlg dialog(this);
  dialog.exec();
  // The records read replace those of the table: the form shows its type's.
  modified_.clear();
  if (type_ >= 0) LoadFields(type_);
}

// Handles the stride commands: the first four nudge the stride by one along an axis, the last two
// step the preview, and only while action 1 is shown.
void CCharacterView::UnitCommand(int id) {
  if (type_ < 0) return;
  switch (id) {
    case 32779: NudgeStride(Record(), preview_, 0, -1); break;
    case 32780: NudgeStride(Record(), preview_, 0, 1); break;
    case 32781: NudgeStride(Record(), preview_, 1, 0); break;
    case 32782: NudgeStride(Record(), preview_, -1, 0); break;
    case 32783: if (preview_.action == 1) PreviewStepForward(Record(), preview_); break;
    case 32784: if (preview_.action == 1) PreviewStepBack(preview_); break;
    default: return;
  }
  // Only the nudges change the record, and their ids are the lower ones. An unknown id has already
  // returned above, so a smaller number does not set the mark by mistake.
  if (id <= 32782 && preview_.action == 1) MarkModified();
  Redraw();
}

void CCharacterView::SetMessages(const MessageList& lines) {
  messages_->clear();
  for (const std::string& line : lines) messages_->addItem(QString::fromStdString(line));
}

void CCharacterView::AddMessage(const std::string& line) {
  messages_->addItem(QString::fromStdString(line));
  messages_->scrollToBottom();
}

QStringList CCharacterView::Messages() const {
  QStringList lines;
  for (int i = 0; i < messages_->count(); ++i) lines << messages_->item(i)->text();
  return lines;
}

// The one place that sets the mark. Changes made while code fills the form, or with no unit
// chosen, do not count as edits.
void CCharacterView::MarkModified() {
  if (!showing_ && type_ >= 0) modified_.insert(type_);
}

void CCharacterView::Redraw() { previewWidget_->update(); }

// One step of the animation timer. PreviewTick may hand back a sound name, which goes to whatever
// function PlaySound currently holds.
void CCharacterView::Tick() {
  if (type_ < 0) return;
  if (auto sound = PreviewTick(Record(), catalogue_, preview_)) PlaySound()(*sound);
  Redraw();
}

// shown is flipped first, so the caption then offers the opposite action. Resetting the frame
// makes each showing start from the beginning.
void CCharacterView::ToggleBlastAnimation(bool& shown, int32_t& frame, QTimer& timer, int button, const char* hide,
                                          const char* show) {
  shown = !shown;
  static_cast<QPushButton*>(Control(button))->setText(QString::fromUtf8(shown ? hide : show));
  frame = 0;
  if (shown) timer.start();
  else timer.stop();
}

void CCharacterView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Only the first of the dropped items is used, and one whose name yields no code page 949 text is
// ignored. An .rmd file is loaded into the current unit after asking about unsaved edits; anything
// else is taken as a sprite folder, scanned once the form has been stored.
void CCharacterView::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || type_ < 0) return;
  event->acceptProposedAction();
  const std::optional<std::string> path = plat::appkit::NameToCp949(urls.first().toLocalFile());
  if (!path) return;
  // The extension is compared in either case; the path stays as it is.
  std::string lower = *path;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find(".rmd") != std::string::npos) {
    if (Modified(type_) && AskAbout(type_) == SaveAnswer::kCancel) return;
    UnitEditor editor = Editor();
    UnitRecordLoad(editor, *path);
    SetMessages(lines_);
  } else if (StoreFields(type_)) {
    Scan(*path);
  }
}
