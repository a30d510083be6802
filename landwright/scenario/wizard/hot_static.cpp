/*
 * Splits a sentence at its square brackets into segments, paints them in a row and turns clicks on
 * known keywords into parameter exchanges. Painting stores each segment's drawn width, hover
 * testing adds up those widths to find the link under the mouse, and a click acts on the hover
 * flag set by the last move. The bound condition or action fields are kept as plain pointers, so
 * they must outlive their use here.
 */
#include "landwright/scenario/wizard/hot_static.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "landwright/editor/app/hand_cursor.h"
#include "landwright/scenario/editor_texts.h"
#include "landwright/scenario/wizard/segment_exchange.h"

namespace {

constexpr uint32_t kFirstKeyword = 831;
const QColor kLinkBlue(0, 0, 255);

}  // namespace

// Kinds 0 to 41 stand for texts 831 to 872; if two texts are equal, the lower kind wins.
int32_t KeywordKind(const QString& word) {
  for (int32_t k = 0; k < kSegmentKinds; ++k) {
    if (Text9(kFirstKeyword + static_cast<uint32_t>(k)) == word) return k;
  }
  return -1;
}

CMyHotStatic::CMyHotStatic(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("1322"));
  // Without tracking, Qt sends moves only while a button is held, and links would not light up.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CMyHotStatic::~CMyHotStatic() = default;

QFont CMyHotStatic::PlainFont() const {
  QFont f = font();
  f.setPixelSize(12);
  // Cleared in case the widget's own font is underlined, which would make plain text look like a
  // link.
  f.setUnderline(false);
  return f;
}

QFont CMyHotStatic::LinkFont() const {
  QFont f = PlainFont();
  f.setUnderline(true);
  return f;
}

int CMyHotStatic::MeasureText(const QString& text) const {
  return QFontMetrics(PlainFont()).horizontalAdvance(text);
}

void CMyHotStatic::AddSegment(const QString& text, int32_t kind, const QString& keyword) {
  HotSegment s;
  s.text = text;
  s.kind = kind;
  s.keyword = keyword;
  s.width = MeasureText(text);
  segments_.push_back(s);
}

// The brackets stay in the plain text around the word: "If [x] wins" gives "If [", "x" and "]
// wins". A word that is no keyword gets kind -1 and is drawn plain. The last run is added even
// when empty, so an empty sentence still has one segment.
void CMyHotStatic::ParseSentence(const QString& sentence) {
  segments_.clear();
  QString acc;
  for (const QChar c : sentence) {
    if (c == QLatin1Char('[')) {
      acc += c;
      AddSegment(acc, -1);
      acc.clear();
    } else if (c == QLatin1Char(']')) {
      const int32_t kind = KeywordKind(acc);
      AddSegment(acc, kind, kind >= 0 ? Text9(kFirstKeyword + static_cast<uint32_t>(kind)) : QString());
      acc = c;
    } else {
      acc += c;
    }
  }
  AddSegment(acc, -1);
  update();
}

void CMyHotStatic::BindCondition(ConditionFields* fields) {
  condition_ = fields;
  action_ = nullptr;
}

void CMyHotStatic::BindAction(ActionFields* fields) {
  action_ = fields;
  condition_ = nullptr;
}

QSize CMyHotStatic::sizeHint() const { return {360, 40}; }

void CMyHotStatic::paintEvent(QPaintEvent*) {
  // Drawn whole into a picture first, then shown at once.
  QPixmap buffer(size());
  buffer.fill(palette().color(QPalette::Button));
  {
    // The inner block ends this painter before the picture is drawn to the widget.
    QPainter p(&buffer);
    int left = 0;
    for (HotSegment& s : segments_) {
      const bool link = s.kind >= 0;
      p.setFont(link ? LinkFont() : PlainFont());
      const int width = p.fontMetrics().horizontalAdvance(s.text);
      // Past the right edge the remaining width would be negative, so it stops at 0.
      const QRect line(left, 0, std::max(0, this->width() - left), height());
      if (link && s.Hovered()) {
        p.fillRect(QRect(left, 0, width, p.fontMetrics().height()), kLinkBlue);
        p.setPen(Qt::white);
      } else {
        p.setPen(link ? kLinkBlue : QColor(Qt::black));
      }
      p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, s.text);
      s.width = width;
      left += width;
    }
  }
  QPainter(this).drawPixmap(0, 0, buffer);
}

void CMyHotStatic::HoverAt(int x) {
  int left = 0;
  bool any = false;
  for (HotSegment& s : segments_) {
    s.flags &= ~1u;
    // Both ends are excluded: a link 30 wide starting at 20 is hovered from x 21 to 49.
    if (s.kind >= 0 && left < x && x < left + s.width) {
      s.flags |= 1u;
      any = true;
    }
    left += s.width;
  }
  setCursor(any ? HandCursor() : QCursor(Qt::ArrowCursor));
  repaint();
}

void CMyHotStatic::mouseMoveEvent(QMouseEvent* event) { HoverAt(static_cast<int>(event->position().x())); }

void CMyHotStatic::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnHotLinkClick();
}

void CMyHotStatic::OnHotLinkClick() {
  for (size_t i = 0; i < segments_.size(); ++i) {
    if (!segments_[i].Hovered()) continue;
    RunSegmentExchange(*this, segments_[i]);
    // Leaves at once, so the loop does not touch the segments after the exchange may have changed
    // them.
    return;
  }
}
