// SPDX-License-Identifier: MIT
// A build step of the Linux program: decodes the skin with Qt's JPEG support and writes its pixels
// as a binary PPM ("P6\n<width> <height>\n255\n", then the rows, three bytes a pixel), which the
// program carries in its resources in place of the JPEG. The running program then needs no JPEG
// decoder, and a window's part of the skin is a copy of the rows it shows
// (platform/qt/qt_pictures).
// Usage: lintrel_skin_ppm SKIN_JPEG OUTPUT_PPM
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);  // the image plugins are found through it
  if (argc != 3) {
    std::fprintf(stderr, "usage: lintrel_skin_ppm SKIN_JPEG OUTPUT_PPM\n");
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
  if (image.isNull()) {
    std::fprintf(stderr, "lintrel_skin_ppm: %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  written = written && out.write("P6\n" + QByteArray::number(image.width()) + ' ' +
                                 QByteArray::number(image.height()) + "\n255\n") > 0;
  for (int y = 0; written && y < image.height(); ++y) {
    const qint64 length = qint64{image.width()} * 3;
    written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), length) == length;
  }
  out.close();
  if (!written || out.error() != QFileDevice::NoError) {
    std::fprintf(stderr, "lintrel_skin_ppm: %s: %s\n", argv[2], qPrintable(out.errorString()));
    out.remove();
    return 1;
  }
  return 0;
}
