// SPDX-License-Identifier: MIT
#include "platform/qt/qt_drawing_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/qt_pictures.h"

namespace lintrel::qt {

namespace {

// DrawText's rules: words wrapped, each line centred, "&" underlining the next character.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap |
                           Qt::TextShowMnemonic;

// A face that the system lacks (the classic "MS Sans Serif" among them) falls to Liberation Sans,
// whose letters are as wide as Arial's, rather than to the desktop's default sans, which is wider.
QFont ToQFont(const FontSpec& wanted) {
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

// Every other pixel of the line from its start, its end left out, each channel inverted.
void InvertDotted(QImage& image, const PixelLine& line) {
  const int dx = (line.x1 > line.x0) - (line.x1 < line.x0);
  const int dy = (line.y1 > line.y0) - (line.y1 < line.y0);
  const int length = std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0));
  for (int i = 0; i < length; i += 2) {
    const int x = line.x0 + dx * i, y = line.y0 + dy * i;
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
    auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
    *pixel = (~*pixel & 0x00FFFFFF) | 0xFF000000;
  }
}

}  // namespace

QtDrawingSurface::QtDrawingSurface(QWidget& widget, int twipsPerPixelX, int twipsPerPixelY)
    : widget_(widget), twipsPerPixelX_(twipsPerPixelX), twipsPerPixelY_(twipsPerPixelY) {
  SetFont(font_);
}

void QtDrawingSurface::SetFont(const FontSpec& font) {
  font_ = font;
  qFont_ = ToQFont(font);
}

void QtDrawingSurface::SetStyle(BackStyle style) {
  style_ = style;
  widget_.update();
}

QImage& QtDrawingSurface::Image() {
  if (image_.size() != widget_.size()) {
    image_ = QImage(widget_.size(), QImage::Format_RGB32);
    // Text of a given point size is as many pixels high as the windows' twips say.
    image_.setDotsPerMeterX(static_cast<int>(1440.0 / twipsPerPixelX_ / 0.0254 + 0.5));
    image_.setDotsPerMeterY(static_cast<int>(1440.0 / twipsPerPixelY_ / 0.0254 + 0.5));
    Clear();
  }
  return image_;
}

void QtDrawingSurface::Clear() { Image().fill(widget_.palette().color(QPalette::Button)); }

void QtDrawingSurface::FillRows(int left, int right, int top, const std::vector<Rgb>& rows) {
  QImage& image = Image();
  const int from = std::max(left, 0), to = std::min(right, image.width());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const int y = top + i;
    if (y < 0 || y >= image.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb colour = qRgb(rows[i].red, rows[i].green, rows[i].blue);
    std::fill(line + from, line + std::max(from, to), colour);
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
