// SPDX-License-Identifier: MIT
// The window backends' shared cases (tests/backend) on the Qt backend's real widgets, on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <cmath>

#include "backend/window_backend.h"
#include "qt_test_ui.h"

namespace lintrel::test {
namespace {

using qt::test::ClientArea;
using qt::test::Control;

Rgb RgbOf(QRgb pixel) {
  return {static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
          static_cast<uint8_t>(qBlue(pixel))};
}

class QtWindowBackend : public WindowBackend {
 public:
  Ui& TheUi() override { return qt::test::TheUi(); }
  void Open(Form& form) override {
    form.Show();
    ClientArea(form).activateWindow();
    if (!QTest::qWaitForWindowActive(&ClientArea(form))) ADD_FAILURE() << "the form is not active";
    // The window gave the first control in the tab order the focus: begin without it.
    Control(form, "cmdOther").setFocus();
    Settle();
  }
  void Settle() override { QCoreApplication::processEvents(); }
  void Wait(int milliseconds) override { QTest::qWait(milliseconds); }
  bool Eventually(const std::function<bool()>& condition) override {
    return qt::test::EventuallyTrue(condition);
  }
  // The control's own drawing, in its logical pixels.
  Rgb ControlShows(Form& form, int x, int y) override {
    QWidget& own = Control(form, "cmdOwn");
    const QImage shown =
        own.grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(own.size());
    return RgbOf(shown.pixel(x, y));
  }
  // The client area with its children as drawn, in device pixels: the logical point scaled.
  Rgb FormShows(Form& form, int x, int y) override {
    const qreal ratio = ClientArea(form).devicePixelRatioF();
    return RgbOf(qt::test::Drawn(form).pixel(static_cast<int>(std::lround(x * ratio)),
                                             static_cast<int>(std::lround(y * ratio))));
  }
  void RightClickControl(Form& form, int x, int y) override {
    QTest::mousePress(&Control(form, "cmdOwn"), Qt::RightButton, {}, QPoint(x, y));
    QTest::mouseRelease(&Control(form, "cmdOwn"), Qt::RightButton, {}, QPoint(x, y));
    Settle();
  }
  bool FocusOnOther(Form& form) override {
    return Control(form, "cmdOther").hasFocus() && !Control(form, "cmdOwn").hasFocus();
  }
  void UserCloses(Form& form) override { ClientArea(form).close(); }
  void PointerToControl(Form& form, int x, int y) override {
    QCursor::setPos(Control(form, "cmdOwn").mapToGlobal(QPoint(x, y)));
  }
};

}  // namespace

std::unique_ptr<WindowBackend> MakeWindowBackend() {
  return std::make_unique<QtWindowBackend>();
}

}  // namespace lintrel::test
