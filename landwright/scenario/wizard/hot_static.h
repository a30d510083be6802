// The trigger sentence control: one condition or action sentence whose
// bracketed words are links (blue and underlined, white on blue under the
// mouse). Clicking a link runs the exchange of its kind, which edits the
// value of the page the control is bound to and may change the link's text.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

struct ConditionFields;
struct ActionFields;

inline constexpr int kSegmentKinds = 42;

struct HotSegment {
  QString text;      // what is shown
  QString keyword;   // the bracketed word's keyword text, empty for plain text
  int32_t kind = -1;  // -1 plain, 0-41 a parameter
  uint32_t flags = 0;  // bit 0: hovered
  int32_t width = 0;
  bool Hovered() const { return flags & 1; }
};

// The kind whose keyword (text 831 + kind of text table 9) is `word`, or -1.
int32_t KeywordKind(const QString& word);

class CMyHotStatic : public QWidget {
  Q_OBJECT

 public:
  explicit CMyHotStatic(QWidget* parent = nullptr);
  ~CMyHotStatic() override;

  void ParseSentence(const QString& sentence);
  void AddSegment(const QString& text, int32_t kind, const QString& keyword = {});
  const std::vector<HotSegment>& Segments() const { return segments_; }
  std::vector<HotSegment>& Segments() { return segments_; }

  // Binds the control to one page's values (the other is cleared).
  void BindCondition(ConditionFields* fields);
  void BindAction(ActionFields* fields);
  ConditionFields* BoundCondition() const { return condition_; }
  ActionFields* BoundAction() const { return action_; }

  // The hover of a mouse at client x (the height is not looked at).
  void HoverAt(int x);
  // A click: the hovered link's exchange; nothing when none is hovered.
  void OnHotLinkClick();
  // The width of `text` in the control's font.
  int MeasureText(const QString& text) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QFont PlainFont() const;
  QFont LinkFont() const;

  std::vector<HotSegment> segments_;
  ConditionFields* condition_ = nullptr;
  ActionFields* action_ = nullptr;
};
