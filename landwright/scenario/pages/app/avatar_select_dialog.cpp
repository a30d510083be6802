/*
 * Lets the user pick an avatar icon from a grid of pictures and returns the choice through
 * RunAvatarSelect. The icon list is read from an archive, and each cell's picture is cut from a
 * strip supplied by the caller, so SetIconStrip has to come before OnInitDialog, which draws all
 * cells at once. OnOK translates the current cell into an optional result, and a run counts as
 * successful only if the dialog was accepted and that result is set.
 */
#include "landwright/scenario/pages/app/avatar_select_dialog.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/pages/app/page_controls.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/gdi/strip_picture.h"

using namespace scenario_pages;

// When set, this is called with the prepared dialog in place of exec, and its return value is
// taken as the dialog result.
NarrowEntry<int(CAvatarSelectDialog& dialog)> gRunAvatarSelect;

namespace {

// One frame of the strip as a picture; an empty one outside the strip.
QPixmap FramePicture(const StripPicture* strip, int32_t frame, int32_t frames) {
  QImage image(AVATAR_CELL_SIZE, AVATAR_CELL_SIZE, QImage::Format_RGB32);
  image.fill(Qt::white);
  // A missing strip or a frame out of range gives a plain white cell, so the grid keeps its full
  // number of cells.
  if (!strip || !strip->Loaded() || frame < 0 || frame >= frames) return QPixmap::fromImage(image);
  const std::vector<uint8_t> rows = strip->FrameRows(frame);
  // Larger frames are cropped to the cell and smaller ones leave white at the right and bottom.
  // Height can be negative for top-down strips, hence the abs.
  const int32_t w = std::min(strip->Width(), AVATAR_CELL_SIZE), h = std::min(std::abs(strip->Height()), AVATAR_CELL_SIZE);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      image.setPixel(x, y, strip->ColourAt(rows[static_cast<size_t>(y) * strip->Stride() + x]));
  return QPixmap::fromImage(image);
}

}  // namespace

CAvatarSelectDialog::CAvatarSelectDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("249"));
  auto* layout = new QVBoxLayout(this);
  cells_ = new QListWidget(this);
  plat::appkit::SetControlId(cells_, 1062);
  cells_->setViewMode(QListView::IconMode);
  cells_->setIconSize(QSize(AVATAR_CELL_SIZE, AVATAR_CELL_SIZE));
  cells_->setGridSize(QSize(AVATAR_CELL_SIZE, AVATAR_CELL_SIZE));
  cells_->setMovement(QListView::Static);
  cells_->setSpacing(0);
  layout->addWidget(cells_);
  QDialogButtonBox* buttons = NewOkCancel(this);
  connect(cells_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
  layout->addWidget(buttons);
  resize(320, 300);
}

CAvatarSelectDialog::~CAvatarSelectDialog() = default;

void CAvatarSelectDialog::SetIconStrip(const StripPicture* strip, int32_t frames) {
  // Only the pointer is kept, so the strip must still exist when OnInitDialog draws from it.
  strip_ = strip;
  frames_ = frames;
}

void CAvatarSelectDialog::OnInitDialog() {
  // The list is read whole with a terminating NUL; without it only the
  // empty slot is offered.
  const std::unique_ptr<uint8_t[]> text = ArchiveLoadEntryAlloc(AVATAR_ICON_ARCHIVE, AVATAR_ICON_MEMBER, 1);
  if (text) icons_.LoadText(reinterpret_cast<const char*>(text.get()));
  const auto count = static_cast<int32_t>(icons_.Count());
  cells_->clear();
  // The loop runs one past the last icon to add the empty slot: with 3 icons there are cells 0 to
  // 3, and cell 3 carries AVATAR_EMPTY_FRAME in its tooltip.
  for (int32_t i = 0; i <= count; ++i) {
    auto* item = new QListWidgetItem(QIcon(FramePicture(strip_, AvatarCellFrame(icons_, i), frames_)), QString());
    item->setToolTip(QStringLiteral("Icon %1").arg(i == count ? AVATAR_EMPTY_FRAME : i));
    cells_->addItem(item);
  }
  // Clears an earlier choice, so a dialog that is set up again does not report it.
  result_.reset();
  setWindowTitle(Text10(671));
  if (auto* ok = findChild<QPushButton*>(QStringLiteral("1"))) ok->setText(Text10(627));
  if (auto* cancel = findChild<QPushButton*>(QStringLiteral("2"))) cancel->setText(Text10(630));
}

void CAvatarSelectDialog::OnOK() {
  // currentRow is -1 when no cell is current.
  result_ = AvatarCellChoice(icons_, cells_->currentRow());
  if (!result_) {
    // Without a valid choice OK closes the dialog as a cancel, so the caller's value is left
    // alone.
    QDialog::reject();
    return;
  }
  QDialog::accept();
}

bool RunAvatarSelect(QWidget* parent, const StripPicture* icons, int32_t* chosen) {
  CAvatarSelectDialog dialog(parent);
  dialog.SetIconStrip(icons);
  dialog.OnInitDialog();
  const int result = gRunAvatarSelect.call ? gRunAvatarSelect(dialog) : dialog.exec();
  if (result != QDialog::Accepted || !dialog.Result()) return false;
  // `chosen` may be null when the caller only needs to know whether a choice was made.
  if (chosen) *chosen = *dialog.Result();
  return true;
}
