// SPDX-License-Identifier: MIT
// The least a Qt Widgets window costs for this job: a shown window of the monitor window's size
// whose one-second timer writes a new text into one label. scripts/measure-cost runs it beside the
// real program, so that the program's own share of its cost and memory can be told from the
// toolkit's.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(337, 100);  // 5055 x 1500 twips at 15 twips a pixel
  QLabel label(&window);
  label.setGeometry(10, 40, 200, 20);
  window.show();
  int ticks = 0;
  QTimer timer;
  timer.setInterval(1000);
  QObject::connect(&timer, &QTimer::timeout, [&] { label.setText(QString::number(++ticks)); });
  timer.start();
  return application.exec();
}
