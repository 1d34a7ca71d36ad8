// SPDX-License-Identifier: MIT
#include "platform/qt/qt_pictures.h"

#include <QImageReader>
#include <QPainter>

#include "platform/qt/qt_ui.h"

namespace lintrel::qt {

std::shared_ptr<const Picture> QtPictures::DecodeSkin() {
  ui_.Application();  // a pixmap needs the application
  QImageReader reader(QStringLiteral(":/skin.jpg"));
  const QImage image = reader.read();
  if (image.isNull()) {
    // Without Qt's JPEG plugin the windows go without their skin, but they go.
    qWarning("lintrel: the skin could not be decoded: %s", qPrintable(reader.errorString()));
    return nullptr;
  }
  return std::make_shared<QtPicture>(QPixmap::fromImage(image));
}

std::shared_ptr<const Picture> QtPictures::DecodeButtonImage(const std::string& name) {
  ui_.Application();
  QImageReader reader(QStringLiteral(":/button/%1.bmp").arg(QString::fromStdString(name)));
  const QImage image = reader.read();
  if (image.isNull()) {
    qWarning("lintrel: the button image %s could not be decoded: %s", name.c_str(),
             qPrintable(reader.errorString()));
    return nullptr;
  }
  return std::make_shared<QtPicture>(QPixmap::fromImage(image));
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::SetPicture(std::shared_ptr<const QtPicture> picture) {
  picture_ = std::move(picture);
  update();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
  if (!picture_) return;
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  painter.scale(1 / ratio, 1 / ratio);
  painter.drawPixmap(0, 0, picture_->Pixmap());
}

}  // namespace lintrel::qt
