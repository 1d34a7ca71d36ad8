// SPDX-License-Identifier: MIT
#include "platform/qt/qt_pictures.h"

#include <QImageReader>
#include <QPainter>
#include <QtMath>

#include "platform/qt/qt_ui.h"

namespace lintrel::qt {

namespace {

// The top-left corner of the resource's picture in the given size, or all of it for an empty
// size: the JPEG decoder stops after the last row asked for and keeps only the columns asked for.
QImage Decode(const QString& resource, QSize size) {
  QImageReader reader(resource);
  if (!size.isEmpty()) reader.setClipRect(QRect(QPoint(0, 0), size));
  const QImage image = reader.read();
  if (image.isNull()) {
    qWarning("lintrel: %s could not be decoded: %s", qPrintable(resource),
             qPrintable(reader.errorString()));
  }
  return image;
}

}  // namespace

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

const QPixmap& QtPicture::Pixmap() const {
  if (pixmap_.isNull() && !resource_.isEmpty()) pixmap_ = QPixmap::fromImage(Decode(resource_, {}));
  return pixmap_;
}

QPixmap QtPicture::Part(QSize size) const {
  const QSize part = size.boundedTo(size_);
  if (part.isEmpty()) return {};
  if (resource_.isEmpty()) return pixmap_.copy(QRect(QPoint(0, 0), part));
  return QPixmap::fromImage(Decode(resource_, part));
}

std::shared_ptr<const Picture> QtPictures::DecodeSkin() {
  ui_.Application();  // a pixmap needs the application
  const QString resource = QStringLiteral(":/skin.jpg");
  QImageReader reader(resource);
  const QSize size = reader.size();
  if (!reader.canRead() || size.isEmpty()) {
    // Without Qt's JPEG plugin the windows go without their skin, but they go.
    qWarning("lintrel: the skin could not be decoded: %s", qPrintable(reader.errorString()));
    return nullptr;
  }
  return std::make_shared<QtPicture>(resource, size);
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

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
  if (!picture_) return;
  const qreal ratio = devicePixelRatioF();
  // The pixels the box covers on the screen, of which the picture may have fewer.
  const QSize shown = QSize(qCeil(width() * ratio), qCeil(height() * ratio))
                         .boundedTo(QSize(picture_->Width(), picture_->Height()));
  if (part_.size() != shown) part_ = picture_->Part(shown);
  QPainter painter(this);
  painter.scale(1 / ratio, 1 / ratio);
  painter.drawPixmap(0, 0, part_);
}

}  // namespace lintrel::qt
