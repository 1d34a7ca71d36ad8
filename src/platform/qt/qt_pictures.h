// SPDX-License-Identifier: MIT
#pragma once
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "platform/picture.h"

namespace lintrel::qt {

class QtUi;

class QtPicture : public Picture {
 public:
  explicit QtPicture(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}
  int Width() const override { return pixmap_.width(); }
  int Height() const override { return pixmap_.height(); }
  const QPixmap& Pixmap() const { return pixmap_; }

 private:
  QPixmap pixmap_;
};

// The pictures of the program's Qt resources, decoded by Qt's image plugins.
class QtPictures : public Pictures {
 public:
  explicit QtPictures(QtUi& ui) : ui_(ui) {}
  std::shared_ptr<const Picture> DecodeSkin() override;
  std::shared_ptr<const Picture> DecodeButtonImage(const std::string& name) override;

 private:
  QtUi& ui_;
};

// An image control: its picture at the picture's own size from its top-left corner, one picture
// pixel on one pixel of the screen whatever the scaling, cut at its bounds. The mouse goes
// through it to the form, as if it were painted on the form itself.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent);
  void SetPicture(std::shared_ptr<const QtPicture> picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const QtPicture> picture_;
};

}  // namespace lintrel::qt
