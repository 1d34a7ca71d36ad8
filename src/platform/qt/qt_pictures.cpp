// SPDX-License-Identifier: MIT
#include "platform/qt/qt_pictures.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>
#include <QtMath>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/qt/qt_ui.h"

namespace lintrel::qt {

namespace {

// The carried pictures' resources, as the build names them (src/platform/CMakeLists.txt).
QString SkinResource() { return QStringLiteral(":/skin.ppm"); }
QString IconResource(int size) { return QStringLiteral(":/lintrel-%1.argb").arg(size); }

// The skin's pixels in the program's resources, where they stay: the binary PPM the build wrote
// from the JPEG ("P6\n<width> <height>\n255\n" and the rows), stored uncompressed. Null, with
// the cause said, when the resource is not that.
QImage CarriedSkin() {
  const QResource resource(SkinResource());
  const auto* bytes = reinterpret_cast<const char*>(resource.data());
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    qWarning("lintrel: the skin is not among the program's resources as it was built");
    return {};
  }
  const QByteArrayView data(bytes, resource.size());
  // The one newline after the 255 ends the header: pixels may begin with bytes that scanf would
  // take for more white space.
  int width = 0, height = 0, headerLength = 0;
  const QByteArray header = data.first(std::min<qsizetype>(data.size(), 32)).toByteArray();
  if (std::sscanf(header.constData(), "P6\n%d %d\n255%n", &width, &height, &headerLength) != 2 ||
      headerLength == 0 || headerLength >= header.size() || header.at(headerLength) != '\n' ||
      width <= 0 || height <= 0 ||
      data.size() - ++headerLength != qsizetype{width} * height * 3) {
    qWarning("lintrel: the skin's resource is no picture of the form the build writes");
    return {};
  }
  return QImage(reinterpret_cast<const uchar*>(bytes + headerLength), width, height, width * 3,
                QImage::Format_RGB888);
}

// The whole pages of a carried resource go back to the system: clean pages of the program's file,
// read again from the page cache should the pixels be asked for again.
void ReleasePages(const QString& name) {
  const QResource resource(name);
  if (!resource.isValid()) return;
  const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<quintptr>(resource.data());
  const quintptr first = (begin + page - 1) / page * page;
  const quintptr end = (begin + static_cast<quintptr>(resource.size())) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace

void ReleaseCarriedPictures() {
  ReleasePages(SkinResource());
  for (int size : kIconSizes) ReleasePages(IconResource(size));
}

QImage ReadResourceImage(const QString& resource, const char* format) {
  QImageReader reader(resource, format);
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) {
    qWarning("lintrel: %s could not be decoded: %s", qPrintable(resource),
             qPrintable(reader.errorString()));
  }
  return image;
}

QPixmap CarriedIcon(int size) {
  const QString name = IconResource(size);
  const QResource resource(name);
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
      resource.size() != qint64{size} * size * 4) {
    qWarning("lintrel: the icon %s is not among the program's resources as it was built",
             qPrintable(name));
    return {};
  }
  const QImage pixels(resource.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
  // A pixmap takes pixels of its own format as they are; rows a QImage may not read in place
  // (not on a 4-byte boundary) are copied.
  if (reinterpret_cast<quintptr>(resource.data()) % 4 != 0)
    return QPixmap::fromImage(pixels.copy());
  return QPixmap::fromImage(pixels);
}

const QPixmap& QtPicture::Pixmap() const {
  if (pixmap_.isNull() && !pixels_.isNull()) pixmap_ = QPixmap::fromImage(pixels_);
  return pixmap_;
}

QPixmap QtPicture::Part(QSize size) const {
  const QSize part = size.boundedTo(size_);
  if (part.isEmpty()) return {};
  const QRect corner(QPoint(0, 0), part);
  if (pixels_.isNull()) return pixmap_.copy(corner);
  QPixmap copy = QPixmap::fromImage(pixels_.copy(corner));
  ReleaseCarriedPictures();
  return copy;
}

std::shared_ptr<const Picture> QtPictures::DecodeSkin() {
  ui_.Application();  // a pixmap needs the application
  QImage pixels = CarriedSkin();
  // Without it the windows go without their skin, but they go.
  if (pixels.isNull()) return nullptr;
  return std::make_shared<QtPicture>(std::move(pixels));
}

std::shared_ptr<const Picture> QtPictures::DecodeButtonImage(const std::string& name) {
  ui_.Application();
  const QImage image =
      ReadResourceImage(QStringLiteral(":/button/%1.bmp").arg(QString::fromStdString(name)), "bmp");
  if (image.isNull()) return nullptr;
  return std::make_shared<QtPicture>(QPixmap::fromImage(image));
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::SetPicture(std::shared_ptr<const QtPicture> picture) {
  picture_ = std::move(picture);
  part_ = QPixmap();
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  if (!picture_) return;
  const qreal ratio = devicePixelRatioF();
  // The pixels the box covers on the screen, of which the picture may have fewer.
  const QSize shown = QSize(qCeil(width() * ratio), qCeil(height() * ratio))
                         .boundedTo(QSize(picture_->Width(), picture_->Height()));
  if (part_.size() != shown) part_ = picture_->Part(shown);
  // One rectangle of the region to repaint at a time: under a clip of many rectangles (the
  // controls over the box cut it) the painter splits the picture into spans and hands them to
  // a pool of drawing threads, whose stacks and heaps then stay for the program's life; under a
  // clip of one rectangle it copies the rows itself.
  QPainter painter(this);
  for (const QRect& rect : event->region()) {
    painter.resetTransform();
    painter.setClipRect(rect);
    painter.scale(1 / ratio, 1 / ratio);
    painter.drawPixmap(0, 0, part_);
  }
}

}  // namespace lintrel::qt
