// SPDX-License-Identifier: MIT
#pragma once
// What the build's picture tools (skin_ppm, icon_pixels) share: writing a decoded picture's
// rows, as they lie in the QImage, after a header of the tool's own.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstdio>

namespace lintrel::qt::tools {

// Writes `header`, then each row's pixels without padding, to `path`; a file left half written is
// removed. 0, or 1 with the cause said under the tool's name.
inline int WritePixelRows(const char* tool, const char* path, const QByteArray& header,
                          const QImage& image) {
  QFile out(QString::fromLocal8Bit(path));
  bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  written = written && (header.isEmpty() || out.write(header) == header.size());
  const qint64 length = qint64{image.width()} * image.depth() / 8;
  for (int y = 0; written && y < image.height(); ++y) {
    written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), length) == length;
  }
  out.close();
  if (!written || out.error() != QFileDevice::NoError) {
    std::fprintf(stderr, "%s: %s: %s\n", tool, path, qPrintable(out.errorString()));
    out.remove();
    return 1;
  }
  return 0;
}

}  // namespace lintrel::qt::tools
