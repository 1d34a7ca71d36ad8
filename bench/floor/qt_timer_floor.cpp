// SPDX-License-Identifier: MIT
// The least a Qt Widgets window with a 100 ms timer costs: a shown, empty window of the monitor
// window's size whose timer does nothing. scripts/measure-cost runs it beside the real program,
// so that the program's own share of its cost can be told from the toolkit's.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(337, 100);  // 5055 x 1500 twips at 15 twips a pixel
  window.show();
  QTimer timer;
  timer.setInterval(100);
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start();
  return application.exec();
}
