// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <string>

namespace lintrel::qt {

// A label: the classic look (text at the top, its own background) and a click event. It draws
// its text as QLabel does, but lays a text out once, when it is first drawn or measured, rather
// than at every paint; a new text repaints the label alone, an unchanged one nothing.
class FormLabel : public QLabel {
  Q_OBJECT

 public:
  FormLabel(QWidget* parent, std::function<void()> onClick);

  // UTF-8, as the form has it.
  void SetText(const std::string& text);
  // Whether the text, laid out as the label draws it, is no wider than the label. The layout is
  // kept for the text given next, which is nearly always the one just measured.
  bool Fits(const std::string& text);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void LayOut();
  // Lays out these lines as the label draws its own.
  void LayOut(QTextLayout& layout, QString lines) const;

  std::function<void()> onClick_;
  bool pressed_ = false;
  // The text as it was given, so that an unchanged one is known before it is converted.
  std::string given_;
  std::unique_ptr<QTextLayout> layout_ = std::make_unique<QTextLayout>();
  bool laidOut_ = false;
  // The text Fits measured last, and its layout.
  std::string measured_;
  std::unique_ptr<QTextLayout> measuredLayout_ = std::make_unique<QTextLayout>();
};

}  // namespace lintrel::qt
