// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lintrel::qt {

// A label: the classic look (text at the top, its own background) and a click event, drawn as
// Qt's QLabel draws a plain text, and seen by screen readers as a label named by its text. A
// text is laid out once, when it is first drawn or measured, rather than at every paint. A new
// text repaints only the glyphs that changed (a figure that grows changes its last digits), an
// unchanged one nothing.
class FormLabel : public QWidget {
  Q_OBJECT

 public:
  FormLabel(QWidget* parent, std::function<void()> onClick);

  // UTF-8, as the form has it.
  void SetText(const std::string& text);
  const QString& Text() const { return text_; }
  // Left, right or centred; the text always stands at the top.
  void SetAlignment(Qt::Alignment align);
  // Whether the text, laid out as the label draws it, is no wider than the label. The layout is
  // kept for the text given next, which is nearly always the one just measured.
  bool Fits(const std::string& text);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void LayOut();
  // Lays out these lines as the label draws its own.
  void LayOut(QTextLayout& layout, QString lines) const;
  // Where a line of the layout starts in the label, by the alignment.
  qreal LineLeft(const QTextLine& line) const;
  struct Glyphs {
    QRawFont font;  // none where the text is not one line of one font's glyphs
    QList<quint32> indexes;
    QList<QPointF> places;
  };
  Glyphs GlyphsOf(const QTextLayout& layout) const;
  // The part of the label whose pixels differ between the two texts drawn.
  QRect ChangedPart(const Glyphs& before, const Glyphs& after) const;

  std::function<void()> onClick_;
  bool pressed_ = false;
  Qt::Alignment align_ = Qt::AlignLeft;
  // The text as it was given, so that an unchanged one is known before it is converted.
  std::string given_;
  QString text_;
  std::unique_ptr<QTextLayout> layout_ = std::make_unique<QTextLayout>();
  bool laidOut_ = false;
  // The glyphs of the layout, where a new text has asked for them since it was laid out.
  std::optional<Glyphs> glyphs_;
  // The text Fits measured last and its layout; else the layout drawn before the last text.
  std::string measured_;
  std::unique_ptr<QTextLayout> spare_ = std::make_unique<QTextLayout>();
};

}  // namespace lintrel::qt
