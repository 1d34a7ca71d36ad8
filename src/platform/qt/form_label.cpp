// SPDX-License-Identifier: MIT
#include "platform/qt/form_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextOption>
#include <QtMath>
#include <cmath>

#include "platform/qt/handler_call.h"

namespace lintrel::qt {

namespace {

// Wide enough that a line never wraps: a label's text is one line unless it holds line breaks.
constexpr qreal kUnwrappedWidth = 0x01000000;

// How far the pixels of a glyph may lie outside its outline's bounds: the antialiased edge, and
// the outline moved by the hinting to whole pixels.
constexpr int kInkMargin = 2;

// What a screen reader sees of a label, as of Qt's own: static text named by its text, unless
// the label was given a name of its own.
class FormLabelAccessible : public QAccessibleWidget {
 public:
  explicit FormLabelAccessible(FormLabel& label)
      : QAccessibleWidget(&label, QAccessible::StaticText) {}

  QString text(QAccessible::Text which) const override {
    const QString own = QAccessibleWidget::text(which);
    if (which != QAccessible::Name || !own.isEmpty()) return own;
    return static_cast<const FormLabel*>(widget())->Text();
  }
};

QAccessibleInterface* LabelAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(FormLabel::staticMetaObject.className())) return nullptr;
  return new FormLabelAccessible(*static_cast<FormLabel*>(object));
}

}  // namespace

FormLabel::FormLabel(QWidget* parent, std::function<void()> onClick)
    : QWidget(parent), onClick_(std::move(onClick)) {
  static const bool accessible = (QAccessible::installFactory(LabelAccessible), true);
  (void)accessible;
  setAutoFillBackground(true);
}

// Laid out at once where the old text is on the screen, so that the glyphs the two share are
// known and not drawn again.
void FormLabel::SetText(const std::string& text) {
  if (text == given_) return;
  given_ = text;
  text_ = QString::fromStdString(text);
  const bool shown = laidOut_ && isVisible();
  // The measured layout comes forward; the old one stays behind to be compared with.
  std::swap(layout_, spare_);
  laidOut_ = !measured_.empty() && text == measured_;
  measured_.clear();
  if (shown) {
    std::optional<Glyphs> before = std::move(glyphs_);
    if (!before) before = GlyphsOf(*spare_);
    if (!laidOut_) LayOut();
    glyphs_ = GlyphsOf(*layout_);
    update(ChangedPart(*before, *glyphs_));
  } else {
    glyphs_.reset();
    update();
  }
  if (accessibleName().isEmpty()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void FormLabel::SetAlignment(Qt::Alignment align) {
  align_ = align;
  glyphs_.reset();
  update();
}

// The glyphs' places follow the alignment within the label's width.
void FormLabel::resizeEvent(QResizeEvent* /*event*/) { glyphs_.reset(); }

void FormLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange ||
      event->type() == QEvent::ContentsRectChange) {
    laidOut_ = false;
    glyphs_.reset();
    measured_.clear();
    update();
  }
}

void FormLabel::LayOut() {
  LayOut(*layout_, text_);
  laidOut_ = true;
  glyphs_.reset();
}

// The lines as QPainter::drawText lays out a label's plain text: line breaks kept, no wrapping,
// each line on a whole pixel below the one before.
void FormLabel::LayOut(QTextLayout& layout, QString lines) const {
  lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
  layout.setText(lines);
  layout.setFont(QFont(font(), this));
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(layoutDirection());
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  const qreal leading = QFontMetricsF(layout.font()).leading();
  qreal height = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(kUnwrappedWidth);
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
  }
  layout.endLayout();
}

bool FormLabel::Fits(const std::string& text) {
  if (text != measured_) {
    measured_ = text;
    LayOut(*spare_, QString::fromStdString(text));
  }
  const qreal width = contentsRect().width();
  for (int n = 0; n < spare_->lineCount(); ++n) {
    if (spare_->lineAt(n).horizontalAdvance() > width) return false;
  }
  return true;
}

qreal FormLabel::LineLeft(const QTextLine& line) const {
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), align_);
  const qreal width = contentsRect().width();
  if (align & Qt::AlignRight) return width - line.horizontalAdvance();
  if (align & Qt::AlignHCenter) return (width - line.horizontalAdvance()) / 2;
  return 0;
}

// One line of glyphs from one font, at their places in the label; for a text of several lines,
// or with glyphs of another font than the first (a fallback for some characters), none.
FormLabel::Glyphs FormLabel::GlyphsOf(const QTextLayout& layout) const {
  if (layout.lineCount() != 1) return {};
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1) return {};
  Glyphs glyphs{runs[0].rawFont(), runs[0].glyphIndexes(), runs[0].positions()};
  const qreal left = contentsRect().x() + LineLeft(layout.lineAt(0));
  for (QPointF& at : glyphs.places) at.rx() += left;
  return glyphs;
}

// The glyphs both texts have at the same places, from either end, stay as they are; what lies
// between, the old glyphs' ink and the new ones', is drawn again, the label's height whole.
// Where either text has no glyphs of its own kind, the whole label.
QRect FormLabel::ChangedPart(const Glyphs& before, const Glyphs& after) const {
  const QRect area = contentsRect();
  if (before.font != after.font || !after.font.isValid()) return area;
  const auto same = [&](qsizetype was, qsizetype now) {
    return before.indexes[was] == after.indexes[now] && before.places[was] == after.places[now];
  };
  qsizetype first = 0, wasEnd = before.indexes.size(), nowEnd = after.indexes.size();
  while (first < wasEnd && first < nowEnd && same(first, first)) ++first;
  while (wasEnd > first && nowEnd > first && same(wasEnd - 1, nowEnd - 1)) {
    --wasEnd;
    --nowEnd;
  }
  QRectF ink;
  for (qsizetype n = first; n < wasEnd; ++n)
    ink |= before.font.boundingRect(before.indexes[n]).translated(before.places[n]);
  for (qsizetype n = first; n < nowEnd; ++n)
    ink |= after.font.boundingRect(after.indexes[n]).translated(after.places[n]);
  if (ink.isEmpty()) return {};
  const int left = qFloor(ink.left()) - kInkMargin;
  const int right = qCeil(ink.right()) + kInkMargin;
  return QRect(left, area.y(), right - left, area.height()) & area;
}

// The text in the colour and at the place QLabel's own drawing gives it: QLabel's frame is none,
// and the style only sets the pen before it draws the text.
void FormLabel::paintEvent(QPaintEvent* /*event*/) {
  if (text_.isEmpty()) return;
  if (!laidOut_) LayOut();
  QPainter painter(this);
  QPalette colours = palette();
  colours.setCurrentColorGroup(!isEnabled()       ? QPalette::Disabled
                               : isActiveWindow() ? QPalette::Active
                                                  : QPalette::Inactive);
  painter.setPen(QPen(colours.brush(foregroundRole()), painter.pen().widthF()));
  const QRectF area = contentsRect();
  for (int n = 0; n < layout_->lineCount(); ++n) {
    const QTextLine line = layout_->lineAt(n);
    line.draw(&painter, QPointF(area.x() + LineLeft(line), area.y()));
  }
}

void FormLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

// A click is a press and a release of the left button, both over the label.
void FormLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) CallHandler("the click handler", onClick_);
}

}  // namespace lintrel::qt
