// SPDX-License-Identifier: MIT
// A build step of the Linux program: decodes one of the icon's PNGs and writes its pixels as they
// lie in a QPixmap on this machine (QImage::Format_ARGB32_Premultiplied, the rows one after the
// other, no header: the icon is square, its side the resource's name gives). The program's
// icon then stands over the program's own bytes (platform/qt/qt_ui), its sizes paged in only when
// asked for, where decoded PNGs would each be a copy of their own in memory.
// Usage: lintrel_icon_pixels ICON_PNG OUTPUT
#include <QCoreApplication>
#include <QImageReader>
#include <cstdio>

#include "platform/qt/tools/pixel_rows.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: lintrel_icon_pixels ICON_PNG OUTPUT\n");
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || image.width() != image.height()) {
    std::fprintf(stderr, "lintrel_icon_pixels: %s: %s\n", argv[1],
                 image.isNull() ? qPrintable(reader.errorString()) : "not square");
    return 1;
  }
  return lintrel::qt::tools::WritePixelRows("lintrel_icon_pixels", argv[2], {}, image);
}
