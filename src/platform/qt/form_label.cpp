// SPDX-License-Identifier: MIT
#include "platform/qt/form_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <cmath>

#include "platform/qt/handler_call.h"

namespace lintrel::qt {

namespace {

// Wide enough that a line never wraps: a label's text is one line unless it holds line breaks.
constexpr qreal kUnwrappedWidth = 0x01000000;

}  // namespace

FormLabel::FormLabel(QWidget* parent, std::function<void()> onClick)
    : QLabel(parent), onClick_(std::move(onClick)) {
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(true);
}

// QLabel keeps the text for everyone who asks for it (the accessibility tree among them) and
// marks only the label's own rectangle for repainting.
void FormLabel::SetText(const std::string& text) {
  if (text == given_) return;
  given_ = text;
  setText(QString::fromStdString(text));
  laidOut_ = !measured_.empty() && text == measured_;
  if (laidOut_) std::swap(layout_, measuredLayout_);
  measured_.clear();
}

void FormLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
    laidOut_ = false;
    measured_.clear();
  }
}

void FormLabel::LayOut() {
  LayOut(*layout_, text());
  laidOut_ = true;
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
    LayOut(*measuredLayout_, QString::fromStdString(text));
  }
  const qreal width = contentsRect().width();
  for (int n = 0; n < measuredLayout_->lineCount(); ++n) {
    if (measuredLayout_->lineAt(n).horizontalAdvance() > width) return false;
  }
  return true;
}

// The text in the colour and at the place QLabel's own drawing gives it: QLabel's frame is none,
// and the style only sets the pen before it draws the text.
void FormLabel::paintEvent(QPaintEvent* /*event*/) {
  if (text().isEmpty()) return;
  if (!laidOut_) LayOut();
  QPainter painter(this);
  QPalette colours = palette();
  colours.setCurrentColorGroup(!isEnabled()       ? QPalette::Disabled
                               : isActiveWindow() ? QPalette::Active
                                                  : QPalette::Inactive);
  painter.setPen(QPen(colours.brush(foregroundRole()), painter.pen().widthF()));
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  const QRectF area = contentsRect();
  for (int n = 0; n < layout_->lineCount(); ++n) {
    const QTextLine line = layout_->lineAt(n);
    qreal left = 0;
    if (align & Qt::AlignRight)
      left = area.width() - line.horizontalAdvance();
    else if (align & Qt::AlignHCenter)
      left = (area.width() - line.horizontalAdvance()) / 2;
    line.draw(&painter, QPointF(area.x() + left, area.y()));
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
