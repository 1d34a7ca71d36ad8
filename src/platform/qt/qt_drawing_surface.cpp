// SPDX-License-Identifier: MIT
#include "platform/qt/qt_drawing_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/qt/qt_pictures.h"

namespace lintrel::qt {

namespace {

// DrawText's rules: words wrapped, each line centred, "&" underlining the next character.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap |
                           Qt::TextShowMnemonic;

// A face that the system lacks (the classic "MS Sans Serif" among them) falls to Liberation Sans,
// whose letters are as wide as Arial's, rather than to the desktop's default sans, which is wider.
QFont ToQFont(const FontChoice& wanted) {
  QFont font;
  font.setFamilies({QString::fromStdString(wanted.face), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  if (wanted.points > 0) font.setPointSizeF(wanted.points);
  font.setBold(wanted.bold);
  return font;
}

QRect ToQRect(const PixelRect& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// 0x00BBGGRR.
QColor FromColourRef(uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// A logical pixel's edge on the device's pixels.
int ToDevice(int logical, qreal ratio) { return static_cast<int>(std::lround(logical * ratio)); }

QSize DeviceSize(QSize logical, qreal ratio) {
  return {ToDevice(logical.width(), ratio), ToDevice(logical.height(), ratio)};
}

// Every other logical pixel of the line from its start, its end left out, each channel of every
// device pixel in it inverted.
void InvertDotted(QImage& image, const PixelLine& line) {
  const qreal ratio = image.devicePixelRatio();
  const int dx = (line.x1 > line.x0) - (line.x1 < line.x0);
  const int dy = (line.y1 > line.y0) - (line.y1 < line.y0);
  const int length = std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0));
  for (int i = 0; i < length; i += 2) {
    const int x = line.x0 + dx * i, y = line.y0 + dy * i;
    for (int row = std::max(ToDevice(y, ratio), 0);
         row < std::min(ToDevice(y + 1, ratio), image.height()); ++row) {
      auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
      for (int column = std::max(ToDevice(x, ratio), 0);
           column < std::min(ToDevice(x + 1, ratio), image.width()); ++column)
        pixels[column] = (~pixels[column] & 0x00FFFFFF) | 0xFF000000;
    }
  }
}

}  // namespace

QtDrawingSurface::QtDrawingSurface(QWidget& widget, int twipsPerPixelX, int twipsPerPixelY)
    : widget_(widget), twipsPerPixelX_(twipsPerPixelX), twipsPerPixelY_(twipsPerPixelY) {
  SetFont(font_);
}

void QtDrawingSurface::SetFont(const FontChoice& font) {
  font_ = font;
  qFont_ = ToQFont(font);
}

void QtDrawingSurface::SetStyle(BackStyle style) {
  style_ = style;
  widget_.update();
}

// At the screen's device pixel ratio, so that text and stretched copies are drawn at the
// screen's own pixels rather than enlarged from logical ones.
QImage& QtDrawingSurface::Image() {
  const qreal ratio = widget_.devicePixelRatioF();
  if (image_.size() != DeviceSize(widget_.size(), ratio) || image_.devicePixelRatio() != ratio) {
    image_ = QImage(DeviceSize(widget_.size(), ratio), QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    // Text of a given point size is as many pixels high as the windows' twips say.
    image_.setDotsPerMeterX(static_cast<int>(1440.0 / twipsPerPixelX_ / 0.0254 + 0.5));
    image_.setDotsPerMeterY(static_cast<int>(1440.0 / twipsPerPixelY_ / 0.0254 + 0.5));
    Clear();
  }
  return image_;
}

void QtDrawingSurface::Clear() { Image().fill(widget_.palette().color(QPalette::Button)); }

// Each row of logical pixels covers the device rows from its top edge to the next one's.
void QtDrawingSurface::FillRows(int left, int right, int top, const std::vector<Rgb>& rows) {
  QImage& image = Image();
  const qreal ratio = image.devicePixelRatio();
  const int from = std::max(ToDevice(left, ratio), 0);
  const int to = std::min(ToDevice(right, ratio), image.width());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const QRgb colour = qRgb(rows[i].red, rows[i].green, rows[i].blue);
    const int bottom = std::min(ToDevice(top + i + 1, ratio), image.height());
    for (int y = std::max(ToDevice(top + i, ratio), 0); y < bottom; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      std::fill(line + from, line + std::max(from, to), colour);
    }
  }
}

// Unsmoothed: each pixel of the destination takes the nearest pixel of the source.
void QtDrawingSurface::StretchCopy(const Picture& picture, const PixelRect& source,
                                   const PixelRect& destination) {
  const auto* qtPicture = dynamic_cast<const QtPicture*>(&picture);
  if (!qtPicture) return;
  QPainter painter(&Image());
  painter.drawPixmap(ToQRect(destination), qtPicture->Pixmap(), ToQRect(source));
}

int QtDrawingSurface::TextHeight(const std::string& text, int width) {
  const QRect wrapped = QFontMetrics(qFont_, &Image()).boundingRect(
      QRect(0, 0, std::max(width, 1), 1 << 20), kTextFlags, QString::fromStdString(text));
  return wrapped.height();
}

void QtDrawingSurface::DrawText(const std::string& text, const PixelRect& rect) {
  QPainter painter(&Image());
  painter.setFont(qFont_);
  painter.setPen(FromColourRef(textColour_));
  painter.setClipRect(ToQRect(rect));
  painter.drawText(ToQRect(rect), kTextFlags, QString::fromStdString(text));
}

void QtDrawingSurface::SetFocusLines(const std::vector<PixelLine>& lines) {
  lines_ = lines;
  widget_.update();
}

void QtDrawingSurface::Paint(QWidget& on) {
  if (style_ == BackStyle::Transparent) return;
  QImage shown = Image().copy();
  for (const PixelLine& line : lines_) InvertDotted(shown, line);
  QPainter painter(&on);
  painter.drawImage(QRect(QPoint(0, 0), on.size()), shown);
}

}  // namespace lintrel::qt
