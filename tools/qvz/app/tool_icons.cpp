/*
 * Draws the tool bar's pictures in code, each on a transparent 32 by 32 pixmap. DrawToolIcon picks
 * a case that combines the shared shapes with lines of its own, and later strokes cover earlier
 * ones. The shapes change the painter's pen and do not restore it, so a case sets its own pen
 * again after calling one.
 */
#include "tools/qvz/app/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

const QColor kInk(45, 45, 55);
const QColor kPaper(250, 250, 245);
const QColor kFolder(232, 190, 80);
const QColor kBox(190, 140, 90);
const QColor kBlue(60, 110, 200);
const QColor kGreen(50, 150, 70);
const QColor kRed(200, 60, 50);

// A sheet with its top right corner cut off by 6 units: for the rectangle (6, 3, 20, 26) the cut
// runs from (20, 3) to (26, 9).
void Page(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(kPaper);
  QPainterPath page;
  page.moveTo(r.topLeft());
  page.lineTo(r.right() - 6, r.top());
  page.lineTo(r.right(), r.top() + 6);
  page.lineTo(r.bottomRight());
  page.lineTo(r.bottomLeft());
  page.closeSubpath();
  p.drawPath(page);
}

// A closed box (an archive) with a band across it.
void Box(QPainter& p, const QRectF& r, const QColor& band) {
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(kBox);
  p.drawRect(r);
  p.drawLine(QPointF(r.left(), r.top() + 5), QPointF(r.right(), r.top() + 5));
  p.setBrush(band);
  p.drawRect(QRectF(r.center().x() - 2.5, r.top(), 5, r.height()));
}

// The head's tip lies 3 units beyond `to`, so callers stop short of the edge. From (16, 28) to
// (16, 5), u is (0, -1) and n is (1, 0), which puts the tip at (16, 2) and the base corners at
// (22, 11) and (10, 11).
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  const QPointF d = to - from;
  // The floor of 1 avoids a division by zero when both ends coincide.
  const double length = std::max(1.0, std::hypot(d.x(), d.y()));
  const QPointF u(d.x() / length, d.y() / length);
  const QPointF n(-u.y(), u.x());
  p.setBrush(colour);
  p.setPen(QPen(colour, 1));
  p.drawPolygon(QPolygonF({to + u * 3, to - u * 6 + n * 6, to - u * 6 - n * 6}));
}

void Plus(QPainter& p, QPointF c, const QColor& colour) {
  p.setPen(QPen(colour, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
  p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
}

}  // namespace

QIcon DrawToolIcon(ToolIcon icon) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (icon) {
    case ToolIcon::kOpen: {
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(kFolder.darker(115));
      p.drawRect(QRectF(3, 8, 24, 18));
      p.setBrush(kFolder);
      p.drawPolygon(QPolygonF({QPointF(3, 26), QPointF(8, 14), QPointF(30, 14), QPointF(26, 26)}));
      break;
    }
    case ToolIcon::kSaveList: {
      Page(p, QRectF(6, 3, 20, 26));
      p.setPen(QPen(kBlue, 2));
      for (int y = 10; y <= 24; y += 4) p.drawLine(QPointF(10, y), QPointF(22, y));
      break;
    }
    case ToolIcon::kPackBundle: {
      // Sprites stacked into one file.
      p.setPen(QPen(kInk, 1.5));
      // Counts down so that the square at (4, 4) is painted last and lies on top of those at 9 and
      // 14.
      for (int i = 2; i >= 0; --i) {
        p.setBrush(QColor::fromHsv(200 + i * 40, 120, 230));
        p.drawRect(QRectF(4 + i * 5, 4 + i * 5, 16, 16));
      }
      p.setBrush(kGreen);
      p.drawEllipse(QRectF(17, 17, 8, 8));
      break;
    }
    case ToolIcon::kPackArchive: Box(p, QRectF(4, 8, 24, 20), kBlue); break;
    case ToolIcon::kPackZip: {
      Box(p, QRectF(4, 8, 24, 20), kRed);
      // A clamp squeezing the box.
      p.setPen(QPen(kInk, 2.5));
      p.drawLine(QPointF(2, 4), QPointF(30, 4));
      Arrow(p, QPointF(16, 2), QPointF(16, 9), kInk);
      break;
    }
    case ToolIcon::kAppend: {
      Box(p, QRectF(3, 10, 20, 18), kBlue);
      Plus(p, QPointF(24, 8), kGreen);
      break;
    }
    case ToolIcon::kNew: {
      Page(p, QRectF(5, 3, 20, 26));
      p.setPen(QPen(QColor(240, 190, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
      const QPointF star(22, 8);
      // Four lines through the centre, 45 degrees apart, make eight rays, so half a turn is
      // enough.
      for (int a = 0; a < 4; ++a) {
        const double r = 5.5;
        const double t = a * 3.14159265 / 4;
        p.drawLine(star - QPointF(r * std::cos(t), r * std::sin(t)), star + QPointF(r * std::cos(t), r * std::sin(t)));
      }
      break;
    }
    case ToolIcon::kExtract: {
      Box(p, QRectF(3, 14, 20, 15), kBlue);
      Arrow(p, QPointF(13, 18), QPointF(26, 5), kGreen);
      break;
    }
    case ToolIcon::kUp: Arrow(p, QPointF(16, 28), QPointF(16, 5), kBlue); break;
    case ToolIcon::kDown: Arrow(p, QPointF(16, 4), QPointF(16, 27), kBlue); break;
    case ToolIcon::kSort: {
      // Bars growing downwards, and the direction of the sort.
      p.setPen(Qt::NoPen);
      p.setBrush(kInk);
      // The widths are 6, 10, 14 and 18, with tops 6 units apart. Arrow sets its own pen, so the
      // missing outline does not carry over to it.
      for (int i = 0; i < 4; ++i) p.drawRect(QRectF(3, 5 + i * 6, 6 + i * 4, 3.5));
      Arrow(p, QPointF(26, 4), QPointF(26, 27), kGreen);
      break;
    }
  }
  return QIcon(pixmap);
}
