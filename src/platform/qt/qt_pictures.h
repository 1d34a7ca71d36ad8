// SPDX-License-Identifier: MIT
#pragma once
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "platform/picture.h"

namespace lintrel::qt {

class QtUi;

// A picture of the program's resources. The skin is far larger than the windows that show its
// top-left corner: a picture over the skin's carried pixels copies only the parts asked for
// (Part), each window's its own size, and makes the whole only where it is wanted (Pixmap).
class QtPicture : public Picture {
 public:
  explicit QtPicture(QPixmap pixmap) : size_(pixmap.size()), pixmap_(std::move(pixmap)) {}
  // A picture over pixels that stay where they are, as the resources carry them.
  explicit QtPicture(QImage pixels) : size_(pixels.size()), pixels_(std::move(pixels)) {}
  int Width() const override { return size_.width(); }
  int Height() const override { return size_.height(); }
  const QPixmap& Pixmap() const;
  // Its top-left corner of the given size in pixels, cut at the picture's own.
  QPixmap Part(QSize size) const;

 private:
  QSize size_;
  QImage pixels_;  // null for a picture made from a pixmap
  mutable QPixmap pixmap_;
};

// A picture of the resources in a format QtGui decodes itself ("png", "bmp"). The image plugins
// go unasked: a reader left to find its handler loads every plugin, and the libraries behind
// them, to ask each whether it reads the format first.
QImage ReadResourceImage(const QString& resource, const char* format);

// The program's icon at one of its sizes (kIconSizes), over the pixels the resources carry as the
// build wrote them from its PNG (platform/qt/tools/icon_pixels): no copy of them in memory, and a
// size no one asks for is never paged in. Null, with the cause said, where the resource is not
// that.
QPixmap CarriedIcon(int size);

// Gives the carried pictures' pages back to the system once their pixels have been copied where
// they are kept: a window's part of the skin, a window's icon in its window property, the tray's
// own pixmaps. Without this they would stay counted in the program's memory for its life; a
// picture asked for again reads them again from the page cache.
void ReleaseCarriedPictures();

// The pictures of the program's Qt resources: the skin's pixels as the build decoded them from its
// JPEG, the button's images through QtGui's own BMP reader.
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
  QPixmap part_;  // the picture's part this box showed last
};

}  // namespace lintrel::qt
