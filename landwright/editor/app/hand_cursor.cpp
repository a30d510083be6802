#include "landwright/editor/app/hand_cursor.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>

QCursor HandCursor() {
  // A 32 x 32 hand: a palm and four fingers in black outlined white, its hot
  // spot in the palm.
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::black);
  for (int finger = 0; finger < 4; ++finger) painter.drawRoundedRect(7 + finger * 5, 4 + (finger % 3 == 0 ? 3 : 0), 4, 14, 2, 2);
  painter.drawRoundedRect(4, 14, 6, 10, 2, 2);
  painter.drawRoundedRect(7, 14, 20, 14, 4, 4);
  painter.end();
  return QCursor(picture, 16, 20);
}
