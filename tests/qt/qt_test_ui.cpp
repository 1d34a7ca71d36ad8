// SPDX-License-Identifier: MIT
#include "qt_test_ui.h"

#include <QTest>
#include <cstdlib>

namespace lintrel::qt::test {

QtUi& TheUi() {
  static int argc = 1;
  static char name[] = "lintrel_qt_tests";
  static char* argv[] = {name, nullptr};
  static QtUi* ui = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QtUi(argc, argv);  // lives as long as the program, as the program's own does
  }();
  return *ui;
}

QWidget& ClientArea(Form& form) { return *reinterpret_cast<QWidget*>(form.Handle()); }

QWidget& Control(Form& form, const std::string& name) {
  auto* control = ClientArea(form).findChild<QWidget*>(QString::fromStdString(name));
  if (!control) throw std::invalid_argument("no control " + name);
  return *control;
}

QImage Drawn(Form& form) {
  return ClientArea(form).grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool EventuallyTrue(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 1000);
}

}  // namespace lintrel::qt::test
