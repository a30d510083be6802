/*
 * Shows the core's current picture, draws the pending output over it and turns mouse drags into
 * changes of that output. The view keeps only pointer, drag and play state; boxes, grids, anchors
 * and the animation live in the core, so a change there needs an update() to show. A press sets
 * the starting point, moves stretch a sprite box or bitmap rectangle, and the release recuts the
 * sprite or applies the grid range. Frame commands and the timer meet in GoToFrame, which makes
 * the reader's frame the current picture.
 */
#include "tools/framewright/app/framewright_view.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kBoxColour(240, 240, 240);
const QColor kRelColour(255, 51, 51);
const QColor kVerColour(51, 255, 51);
const QColor kMarkedCell(255, 255, 255);
const QColor kUnmarkedCell(112, 112, 112);
const QColor kHotSpotRing(144, 144, 144);

bool SpriteKind(int32_t kind) { return kind == kOutputSpr || kind == kOutputSpa || kind == kOutputSpz; }

// Nine pixels: the centre and those 3 and 4 away in each direction.
void DrawCross(QPainter& p, int x, int y, const QColor& colour) {
  p.setPen(colour);
  p.drawPoint(x, y);
  // Distances 1 and 2 stay blank, so the picture around the point remains visible.
  for (int d : {3, 4}) {
    p.drawPoint(x - d, y);
    p.drawPoint(x + d, y);
    p.drawPoint(x, y - d);
    p.drawPoint(x, y + d);
  }
}

// An outline from (x1, y1) to (x2, y2), both corners included, and its first pixel.
void DrawBox(QPainter& p, int x1, int y1, int x2, int y2) {
  p.setPen(QPen(kBoxColour, 1));
  p.drawPolyline(QPolygon({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)}));
  // When both corners are the same pixel the outline has no length; this point still marks it.
  p.drawPoint(x1, y1);
}

// A text whose top-left corner is at (0, y), black on white.
void DrawLine(QPainter& p, int y, const QString& text) {
  p.setPen(Qt::black);
  // drawText takes the baseline, not the top: with y 200 and an ascent of 12 the text is drawn at
  // 212.
  p.drawText(QPoint(0, y + p.fontMetrics().ascent()), text);
}

// The grid supplies each cell's outline, so square and diamond cells share this code. Where
// outlines overlap, the cell drawn later gives the colour.
void DrawGrid(QPainter& p, const GridPick& grid) {
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      p.setPen(QPen(grid.Marked(c, r) ? kMarkedCell : kUnmarkedCell, 1));
      QPolygon outline;
      for (const GridPoint& point : grid.CellOutline(c, r)) outline << QPoint(point.x, point.y);
      p.drawPolyline(outline);
    }
  }
}

void DrawHotSpots(QPainter& p, const CursorGrid& grid, int pointerX, int pointerY) {
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c) {
      const GridPoint hot = grid.HotSpot(c, r);
      // Hot spots are stored relative to their cell: column 2 of cells 32 wide with hot.x 5 is
      // drawn at 2 * 32 + 5 = 69.
      const int x = c * grid.CellWidth() + hot.x;
      const int y = r * grid.CellHeight() + hot.y;
      p.setPen(kHotSpotRing);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // The ring covers the eight neighbours; the centre gets its own colour below.
          if (dx != 0 || dy != 0) p.drawPoint(x + dx, y + dy);
        }
      }
      p.setPen(kMarkedCell);
      p.drawPoint(x, y);
    }
  }
  GridPoint under{};
  // Without a valid grid there is no cell to look up, and the line shows 0,0.
  if (grid.Valid()) {
    int32_t column = 0, row = 0;
    grid.CellUnder(pointerX, pointerY, column, row);
    under = grid.HotSpot(column, row);
  }
  DrawLine(p, grid.PictureHeight(),
           QString::asprintf("HotSpot=%-3d,%-3d [CTRL+LC]=Set HotSpot, [CTRL+RC]=Zoom & Set HotSpot", under.x,
                             under.y));
}

}  // namespace

CFramewrightView::CFramewrightView(FramewrightCore& core, QWidget* parent) : QWidget(parent), core_(core) {
  // Without tracking, Qt sends moves only while a button is down, and the pointer position and hot
  // spot line would stand still between drags.
  setMouseTracking(true);
  // The view holds the keyboard focus, so that the frame keys and the
  // window's shortcuts reach the commands rather than an edit of a bar.
  setFocusPolicy(Qt::StrongFocus);
  // The background is filled before each paint, which clears old boxes and status lines that the
  // picture does not cover.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  connect(&timer_, &QTimer::timeout, this, &CFramewrightView::OnTimer);
}

// The QImage constructors used here only wrap the core's pixels. copy() gives the caller an image
// that stays valid when the core changes or frees them.
QImage CFramewrightView::PictureImage() const {
  const CurrentPicture& pic = core_.picture;
  if (!PictureLoaded() || pic.pixels == nullptr) return {};
  // Rows follow each other without padding, so the stride must be passed: 101 pixels of 24 bits
  // take 303 bytes, where QImage would otherwise expect rows aligned to 4 bytes.
  const qsizetype stride = static_cast<qsizetype>(pic.width) * (pic.depth / 8);
  switch (pic.depth) {
    case 8: {
      QImage image(pic.pixels, pic.width, pic.height, stride, QImage::Format_Indexed8);
      // Every entry starts black, and stays so when the picture has no colour table.
      QList<QRgb> table(256, qRgb(0, 0, 0));
      if (pic.bitmapInfo != nullptr) {
        for (int i = 0; i < 256; ++i) {
          const BmpRgbQuad& q = pic.bitmapInfo->colours[i];
          table[i] = qRgb(q.red, q.green, q.blue);
        }
      }
      image.setColorTable(table);
      return image.copy();
    }
    case 16: return QImage(pic.pixels, pic.width, pic.height, stride, QImage::Format_RGB555).copy();
    // Format_BGR888 reads blue from the first byte of each pixel.
    case 24: return QImage(pic.pixels, pic.width, pic.height, stride, QImage::Format_BGR888).copy();
    case 32: return QImage(pic.pixels, pic.width, pic.height, stride, QImage::Format_RGB32).copy();
    default: return {};
  }
}

void CFramewrightView::paintEvent(QPaintEvent*) {
  if (!PictureLoaded()) return;
  QPainter p(this);
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(Qt::white);
  const CurrentPicture& pic = core_.picture;
  const int h = pic.height;
  // The picture goes first, since everything after it is drawn on top.
  p.drawImage(0, 0, PictureImage());
  const MainFrameSettings& frame = core_.frame;
  switch (core_.outputKind) {
    case kOutputSpr:
    case kOutputSpa:
    case kOutputSpz: {
      const SpriteCut& s = core_.sprite;
      // Before the first cut there is no box to show, and the anchors and the status line are left
      // out as well.
      if (!s.HasPixels()) break;
      DrawBox(p, s.Left(), s.Top(), s.Right(), s.Bottom());
      const SpriteAnchorSetting& anchors = frame.sprite.rvScrMode;
      QString rel, ver;
      // values holds two points: 0 and 1 are the Rel position, 2 and 3 the Ver position. A point
      // that is switched off gets no cross and leaves its text empty.
      if (anchors.rel != 0) {
        DrawCross(p, anchors.values[0], anchors.values[1], kRelColour);
        rel = QString::asprintf("Rel=%d,%d", anchors.values[0], anchors.values[1]);
      }
      if (anchors.ver != 0) {
        DrawCross(p, anchors.values[2], anchors.values[3], kVerColour);
        ver = QString::asprintf("Ver=%d,%d", anchors.values[2], anchors.values[3]);
      }
      DrawLine(p, h + 1,
               QString::asprintf("Spr = %d,%d - %d,%d (%d,%d) %s %s           ", s.Left(), s.Top(), s.Right(),
                                 s.Bottom(), s.Right() - s.Left() + 1, s.Bottom() - s.Top() + 1,
                                 rel.toLatin1().constData(), ver.toLatin1().constData()));
      break;
    }
    case kOutputTrt: DrawGrid(p, core_.tileGrid); break;
    case kOutputTrq: DrawGrid(p, core_.diamondGrid); break;
    case kOutputFnt: DrawGrid(p, core_.fontGrid); break;
    case kOutputMcs:
      DrawGrid(p, core_.cursorGrid);
      DrawHotSpots(p, core_.cursorGrid, pointerX_, pointerY_);
      break;
    case kOutputBmp: {
      if (core_.inputKind == InputKind::kNone) break;
      // The box and its numbers come from RectToWrite rather than from the raw drag corners in
      // bitmapRect.
      const FrameRect r = RectToWrite(frame.bitmapRect, pic.width, pic.height);
      DrawBox(p, r.x1, r.y1, r.x2, r.y2);
      DrawLine(p, h + 2,
               QString::asprintf("Bmp = %d,%d - %d,%d (%d,%d)           ", r.x1, r.y1, r.x2, r.y2, r.x2 - r.x1 + 1,
                                 r.y2 - r.y1 + 1));
      break;
    }
    default: break;
  }
  if (Animation()) {
    // Frames count from 0, so an animation of 30 frames shows 0/29 up to 29/29.
    DrawLine(p, h + 16,
             QString::asprintf("Flic Frame = %d/%d  ", core_.flic.CurrentFrame(), core_.flic.FrameCount() - 1));
  }
}

bool CFramewrightView::Animation() const {
  return core_.inputKind == InputKind::kFlc || core_.inputKind == InputKind::kFli;
}

// Painting and cutting read core_.picture, not the reader, so the frame must be set as the current
// picture after each step. Callers check Animation() first.
void CFramewrightView::GoToFrame(int32_t n) {
  core_.flic.GoToFrame(n);
  core_.SetCurrentPicture(core_.flic.Pixels().data(), core_.flic.Width(), core_.flic.Height());
  update();
}

void CFramewrightView::GoTop() {
  if (Animation()) GoToFrame(0);
}

void CFramewrightView::GoPrevious() {
  if (Animation() && core_.flic.CurrentFrame() != 0) GoToFrame(core_.flic.CurrentFrame() - 1);
}

void CFramewrightView::Stop() {
  if (!Animation() || !playing_) return;
  timer_.stop();
  playing_ = false;
}

void CFramewrightView::GoNext() {
  // The reader ignores a frame at or past the count, so the last one stays.
  if (Animation() && core_.flic.CurrentFrame() < core_.flic.FrameCount()) GoToFrame(core_.flic.CurrentFrame() + 1);
}

void CFramewrightView::GoLast() {
  if (!Animation()) return;
  // A timer left running would wrap from the last frame to the first at its next tick.
  Stop();
  GoToFrame(core_.flic.FrameCount() - 1);
}

void CFramewrightView::Play() {
  if (!Animation() || playing_) return;
  // With the timer switched off the view still counts as playing, but frames advance only when
  // OnTimer is called directly.
  if (timerRunning_) timer_.start(TimerPeriod());
  playing_ = true;
}

void CFramewrightView::OnTimer() {
  if (!Animation()) return;
  const int32_t next = core_.flic.CurrentFrame() + 1;
  GoToFrame(next < core_.flic.FrameCount() ? next : 0);
}

void CFramewrightView::SetFps(int fps) {
  // The lower limit also keeps TimerPeriod from dividing by zero. 16 frames a second give 1000 /
  // 16 = 62 ms, 64 give 15 ms.
  fps_ = std::clamp(fps, 1, 64);
  // Starting a running timer again replaces its period. While stopped, the new rate simply waits
  // for the next Play.
  if (playing_ && timerRunning_) timer_.start(TimerPeriod());
}

void CFramewrightView::Clamp(int& x, int& y) const {
  // A picture 320 wide allows 0 to 319. The inner max keeps the upper limit at 0 for an empty
  // picture, since std::clamp needs a range that is not reversed.
  x = std::clamp(x, 0, std::max(0, core_.picture.width - 1));
  y = std::clamp(y, 0, std::max(0, core_.picture.height - 1));
}

void CFramewrightView::PointerMove(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // A drag past the edge of the picture continues on its last row or column.
  Clamp(x, y);
  pointerX_ = x;
  pointerY_ = y;
  emit PointerAt(x, y);
  if (!dragging_) {
    if (core_.outputKind == kOutputMcs) update();  // the hot spot line follows the pointer
    return;
  }
  if (!(buttons & (Qt::LeftButton | Qt::RightButton))) {
    // Released outside the window: finish as a left release here.
    ButtonRelease(x, y, Qt::LeftButton, Qt::NoModifier);
    return;
  }
  const int32_t kind = core_.outputKind;
  // With Ctrl held the press has set an anchor, so the drag must leave the box alone. Grid kinds
  // have no branch here, because their range is applied on release.
  if (SpriteKind(kind) && !(modifiers & Qt::ControlModifier)) {
    core_.sprite.SetBox(core_.sprite.Left(), core_.sprite.Top(), x, y);
    update();
  } else if (kind == kOutputBmp) {
    core_.frame.bitmapRect.x2 = x;
    core_.frame.bitmapRect.y2 = y;
    update();
  }
}

void CFramewrightView::ButtonPress(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (!PictureLoaded()) return;
  Clamp(x, y);
  dragging_ = true;
  const bool left = button == Qt::LeftButton;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const int32_t kind = core_.outputKind;
  MainFrameSettings& frame = core_.frame;
  if (SpriteKind(kind)) {
    SpriteAnchorSetting& anchors = frame.sprite.rvScrMode;
    // Ctrl with the left button places the Rel point, with the right one the Ver point. Placing a
    // point also switches it on.
    if (left && ctrl) {
      anchors.values[0] = static_cast<int16_t>(x);
      anchors.values[1] = static_cast<int16_t>(y);
      anchors.rel = 1;
    } else if (ctrl) {
      anchors.values[2] = static_cast<int16_t>(x);
      anchors.values[3] = static_cast<int16_t>(y);
      anchors.ver = 1;
    } else {
      // The box starts as one pixel, and PointerMove then keeps this corner and moves the other.
      core_.sprite.SetBox(x, y, x, y);
      // paintEvent shows the box only once the sprite has pixels, so the first press on a picture
      // makes a one-pixel cut.
      if (!core_.sprite.HasPixels()) {
        const CurrentPicture& pic = core_.picture;
        core_.sprite.Cut(pic.pixels, pic.depth, pic.width, pic.height, static_cast<int16_t>(x),
                         static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y), false);
      }
    }
    update();
  } else if (kind == kOutputMcs && ctrl) {
    // This case stands before the general grid branch, so Ctrl places a hot spot instead of
    // starting a range of cells.
    core_.cursorGrid.SetHotSpotAt(x, y);
    update();
  } else if (GridPick* grid = core_.GridOfKind(kind)) {
    grid->Press(x, y);
    grid->select = left ? 1 : 0;
  } else if (kind == kOutputBmp) {
    // Moves and the release change only x2 and y2. A drag to the left therefore leaves x2 below x1
    // in the stored rectangle.
    frame.bitmapRect = FrameRect{1, x, y, x, y};
    update();
  }
}

void CFramewrightView::ButtonRelease(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // Cleared before the picture check, so a drag ends even if the picture has gone in the meantime.
  dragging_ = false;
  // Stays for later cuts and Save All: a right drag means an exact box.
  core_.frame.sprite.sprAuto = button == Qt::LeftButton ? 1 : 0;
  if (!PictureLoaded()) return;
  Clamp(x, y);
  const int32_t kind = core_.outputKind;
  if (SpriteKind(kind)) {
    // Recuts with the settings that now include sprAuto, which is why that flag is set first.
    SpriteRecut(core_.sprite, core_.frame.sprite, core_.picture);
  } else if (GridPick* grid = core_.GridOfKind(kind)) {
    // A Ctrl press on the cursor grid set a hot spot and no start cell, so applying a range here
    // would use the start of an earlier drag.
    if (kind != kOutputMcs || !(modifiers & Qt::ControlModifier)) {
      // Drag sets the current cell that ApplyRange reads next; the start cell dates from Press.
      grid->Drag(x, y);
      grid->ApplyRange(grid->StartColumn(), grid->StartRow(), grid->CurrentColumn(), grid->CurrentRow());
    }
  } else if (kind == kOutputBmp) {
    core_.frame.bitmapRect.x2 = x;
    core_.frame.bitmapRect.y2 = y;
  } else {
    // Other kinds have nothing selected with the mouse, so no repaint is needed.
    return;
  }
  update();
}

namespace {

// Only the left and the right button select; the others are left alone.
bool Selects(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }

}  // namespace

void CFramewrightView::mousePressEvent(QMouseEvent* event) {
  // An ignored event goes on to the parent widget, and no drag begins.
  if (!Selects(event->button())) return event->ignore();
  const QPoint at = event->position().toPoint();
  ButtonPress(at.x(), at.y(), event->button(), event->modifiers());
}

void CFramewrightView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A move event's button() is always NoButton, so the held set from buttons() is passed;
  // PointerMove needs it to notice a missed release.
  PointerMove(at.x(), at.y(), event->buttons(), event->modifiers());
}

void CFramewrightView::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go of the middle button during a left drag does not end the drag.
  if (!Selects(event->button())) return event->ignore();
  const QPoint at = event->position().toPoint();
  ButtonRelease(at.x(), at.y(), event->button(), event->modifiers());
}
