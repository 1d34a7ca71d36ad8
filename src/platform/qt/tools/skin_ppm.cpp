// SPDX-License-Identifier: MIT
// A build step of the Linux program: decodes the skin with Qt's JPEG support and writes its pixels
// as a binary PPM ("P6\n<width> <height>\n255\n", then the rows, three bytes a pixel), which the
// program carries in its resources in place of the JPEG. The running program then needs no JPEG
// decoder, and a window's part of the skin is a copy of the rows it shows
// (platform/qt/qt_pictures).
// Usage: lintrel_skin_ppm SKIN_JPEG OUTPUT_PPM
#include <QCoreApplication>
#include <QImageReader>
#include <cstdio>

#include "platform/qt/tools/pixel_rows.h"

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
  return lintrel::qt::tools::WritePixelRows(
      "lintrel_skin_ppm", argv[2],
      "P6\n" + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()) +
          "\n255\n",
      image);
}
