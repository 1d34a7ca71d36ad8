// SPDX-License-Identifier: MIT
// The Qt backend's custom control: its kept image and how it is shown, and the events it raises.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QKeyEvent>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "fake/recorded_control_events.h"
#include "platform/custom_control.h"
#include "platform/qt/qt_pictures.h"
#include "qt_test_ui.h"

namespace lintrel::qt::test {
namespace {

using Log = fake::RecordedControlEvents::Log;
using RecordedEvents = fake::RecordedControlEvents;

constexpr QRgb kFormColour = 0xFF00C0C0;

// A form of the form colour with one custom control of 40 x 20 pixels at (10, 10), 15 twips a
// pixel, and an ordinary button to take the focus away.
FormSpec CustomLayout() {
  FormSpec layout;
  layout.name = "frmCustom";
  layout.clientWidth = 1500;
  layout.clientHeight = 750;
  layout.backColour = RgbFromHex(0x00C0C0);
  layout.controls = {PlacedControl("cmdOwn", ControlKind::Custom, 150, 150, 600, 300),
                     PlacedControl("cmdOther", ControlKind::Button, 900, 150, 450, 300)};
  return layout;
}

class QtCustomControl : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetEvents(&events);
    form->Show();
    ClientArea(*form).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ClientArea(*form)));
    // The window gave the first control in the tab order the focus: begin without it.
    Control(*form, "cmdOther").setFocus();
    Settle();
    events.log.clear();
  }
  void TearDown() override { host.SetEvents(nullptr); }

  QWidget& widget() { return Control(*form, "cmdOwn"); }
  // What the control shows now, in its own logical pixels.
  QImage Shown() {
    return widget().grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(
        widget().size());
  }
  void Settle() { QCoreApplication::processEvents(); }

  HeardEvents formEvents;
  std::unique_ptr<Form> form = TheUi().CreateForm(CustomLayout(), formEvents);
  CustomControlHost& host = form->CustomControl("cmdOwn");
  DrawingSurface& surface = host.Surface();
  RecordedEvents events;
};

TEST_F(QtCustomControl, TheSurfaceIsTheControlsSizeAndShowsTheRowsAndCopiesItKeeps) {
  ASSERT_EQ(TheUi().TwipsPerPixelX(), 15);
  EXPECT_EQ(surface.PixelWidth(), 40);
  EXPECT_EQ(surface.PixelHeight(), 20);
  surface.Clear();
  std::vector<Rgb> rows;
  for (int i = 0; i < 19; ++i) rows.push_back({static_cast<uint8_t>(10 * i), 100, 200});
  surface.FillRows(0, 39, 0, rows);
  const auto normal = std::dynamic_pointer_cast<const QtPicture>(
      QtPictures(TheUi()).DecodeButtonImage("Normal"));
  ASSERT_NE(normal, nullptr);
  // The image's top edge, middle 56 pixels, stretched over 20 pixels of the top.
  surface.StretchCopy(*normal, {4, 0, 60, 4}, {10, 0, 30, 4});
  surface.Refresh();
  Settle();
  const QImage shown = Shown();
  for (int y = 4; y < 19; ++y) EXPECT_EQ(shown.pixel(5, y), qRgb(10 * y, 100, 200)) << y;
  // The last column and row are left to the clear colour.
  EXPECT_EQ(shown.pixel(39, 10), widget().palette().color(QPalette::Button).rgb());
  EXPECT_EQ(shown.pixel(5, 19), widget().palette().color(QPalette::Button).rgb());
  const QImage image = normal->Pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(shown.pixel(10, y), image.pixel(32, y)) << y;
    EXPECT_EQ(shown.pixel(29, y), image.pixel(32, y)) << y;
  }
  EXPECT_EQ(shown.pixel(30, 0), qRgb(0, 100, 200)) << "the copy ran past its destination";

  // Covered and shown again, it shows what it kept; nothing is asked of the control.
  Control(*form, "cmdOther").setGeometry(widget().geometry());
  Control(*form, "cmdOther").raise();
  Settle();
  Control(*form, "cmdOther").lower();
  Settle();
  EXPECT_EQ(Shown(), shown);
  EXPECT_TRUE(events.log.empty());
}

TEST_F(QtCustomControl, FocusLinesInvertEveryOtherPixelOverTheImageWhichKeepsItsPixels) {
  surface.Clear();
  surface.FillRows(0, 40, 0, std::vector<Rgb>(20, Rgb{200, 100, 50}));
  surface.SetFocusLines({{4, 4, 36, 4}, {4, 4, 4, 16}});
  Settle();
  QImage shown = Shown();
  const QRgb plain = qRgb(200, 100, 50), inverted = qRgb(55, 155, 205);
  EXPECT_EQ(shown.pixel(4, 4), plain) << "two lines' common pixel is inverted twice";
  for (int x = 6; x < 36; x += 2) EXPECT_EQ(shown.pixel(x, 4), inverted) << x;
  for (int x = 5; x < 36; x += 2) EXPECT_EQ(shown.pixel(x, 4), plain) << x;
  EXPECT_EQ(shown.pixel(36, 4), plain) << "the end point is not on the line";
  for (int y = 6; y < 16; y += 2) EXPECT_EQ(shown.pixel(4, y), inverted) << y;
  EXPECT_EQ(shown.pixel(4, 16), plain);
  surface.SetFocusLines({});
  Settle();
  shown = Shown();
  EXPECT_EQ(shown.pixel(6, 4), plain);
  EXPECT_EQ(shown.pixel(4, 6), plain);
}

TEST_F(QtCustomControl, ATransparentControlShowsWhatLiesBehindIt) {
  surface.FillRows(0, 40, 0, std::vector<Rgb>(20, Rgb{0, 0, 0}));
  surface.SetFocusLines({{4, 4, 36, 4}});
  surface.SetStyle(BackStyle::Transparent);
  Settle();
  const QImage drawn = Drawn(*form);
  for (QPoint at : {QPoint(10, 10), QPoint(30, 14), QPoint(16, 14)})
    EXPECT_EQ(drawn.pixel(at), kFormColour) << at.x() << "," << at.y();
  surface.SetStyle(BackStyle::Opaque);
  Settle();
  EXPECT_EQ(Drawn(*form).pixel(30, 20), qRgb(0, 0, 0));
}

TEST_F(QtCustomControl, TextIsMeasuredWrappedAndDrawnCutAtItsRectangle) {
  surface.SetFont({"MS Sans Serif", 8.25, false});
  const int line = surface.TextHeight("OK", 32);
  EXPECT_GT(line, 8);
  EXPECT_LT(line, 20);
  EXPECT_EQ(surface.TextHeight("&OK", 32), line) << "the & is not measured as a line of its own";
  EXPECT_EQ(surface.TextHeight("one two three", 1), 3 * line);
  EXPECT_EQ(surface.TextHeight("one two three", 0), 3 * line);
  surface.FillRows(0, 40, 0, std::vector<Rgb>(20, Rgb{255, 255, 255}));
  surface.SetTextColour(0x0000FF);  // red
  surface.DrawText("MMMMMMMM", {10, 5, 30, 15});
  Settle();
  const QImage shown = Shown();
  int inside = 0, outside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      if (shown.pixel(x, y) == qRgb(255, 255, 255)) continue;
      (x >= 10 && x < 30 && y >= 5 && y < 15 ? inside : outside)++;
      if (qGreen(shown.pixel(x, y)) > qRed(shown.pixel(x, y))) ADD_FAILURE() << "not red";
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(QtCustomControl, ANewSizeIsANewImageWhichTheControlHearsOf) {
  form->MoveControl("cmdOwn", 150, 150, 900, 300);
  EXPECT_EQ(surface.PixelWidth(), 60);
  form->MoveControl("cmdOwn", 300, 300, 900, 300);
  EXPECT_EQ(events.log, Log{"resize"}) << "a move alone is no new size";
  surface.FillRows(0, 60, 0, std::vector<Rgb>(20, Rgb{1, 2, 3}));
  Settle();
  EXPECT_EQ(Shown().pixel(59, 0), qRgb(1, 2, 3));
}

// On a scaled screen the kept image has the screen's own pixels: text drawn into it is as sharp
// as the screen allows, not enlarged from logical pixels, whose every block would be flat.
TEST_F(QtCustomControl, OnAScaledScreenTextIsDrawnAtTheScreensOwnPixels) {
  const qreal ratio = widget().devicePixelRatioF();
  if (ratio < 1.5) GTEST_SKIP() << "needs a device pixel ratio of 1.5 or more, here " << ratio;
  surface.SetFont({"Arial", 9.75, true});
  surface.FillRows(0, 40, 0, std::vector<Rgb>(20, Rgb{255, 255, 255}));
  surface.SetTextColour(0x000000);
  surface.DrawText("OK", {0, 2, 40, 20});
  surface.SetFocusLines({{4, 4, 36, 4}});
  Settle();
  const QImage device = widget().grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(device.width(), std::lround(40 * ratio));
  // At 2, an image enlarged from logical pixels has every block of 2 x 2 device pixels flat.
  if (ratio == 2) {
    int uneven = 0;
    for (int y = 0; y + 1 < device.height(); y += 2)
      for (int x = 0; x + 1 < device.width(); x += 2) {
        const QRgb first = device.pixel(x, y);
        if (device.pixel(x + 1, y) != first || device.pixel(x, y + 1) != first ||
            device.pixel(x + 1, y + 1) != first)
          ++uneven;
      }
    EXPECT_GT(uneven, 10) << "the text is enlarged from logical pixels";
  }
  // The focus line still inverts whole logical pixels: the first, at (4, 4), and not the next.
  const int at = static_cast<int>(std::lround(4 * ratio));
  EXPECT_EQ(device.pixel(at, at), qRgb(0, 0, 0));
  EXPECT_EQ(device.pixel(static_cast<int>(std::lround(5 * ratio)), at), qRgb(255, 255, 255));
}

TEST_F(QtCustomControl, ALeftPressFocusesTheControlAndMovesAndTheReleaseOffItStillArrive) {
  QTest::mouseMove(&widget(), QPoint(5, 6));
  QTest::mousePress(&widget(), Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mouseMove(&widget(), QPoint(60, 6));
  QTest::mouseRelease(&widget(), Qt::LeftButton, {}, QPoint(60, 6));
  Settle();
  // The pointer's coming onto the control is a move, and so is the move that brought it.
  EXPECT_EQ(events.log, (Log{"move 0 75,90", "move 0 75,90", "down 1 75,90", "focus",
                             "move 1 900,90", "up 1 900,90"}));
  events.log.clear();
  Control(*form, "cmdOther").setFocus();
  Settle();
  EXPECT_EQ(events.log, Log{"lost focus"});
}

// A pointer that jumps onto the control in one step brings Qt's enter alone, and no move.
TEST_F(QtCustomControl, APointerThatComesOntoTheControlIsAMoveOverIt) {
  QEnterEvent enter(QPointF(7, 8), widget().mapTo(widget().window(), QPointF(7, 8)),
                    widget().mapToGlobal(QPointF(7, 8)));
  QCoreApplication::sendEvent(&widget(), &enter);
  EXPECT_EQ(events.log, Log{"move 0 105,120"});
}

TEST_F(QtCustomControl, ARightPressLeavesTheFocusWhereItWas) {
  QTest::mousePress(&widget(), Qt::RightButton, {}, QPoint(5, 6));
  QTest::mouseRelease(&widget(), Qt::RightButton, {}, QPoint(5, 6));
  Settle();
  EXPECT_EQ(events.log, (Log{"down 2 75,90", "up 2 75,90"}));
  EXPECT_FALSE(widget().hasFocus());
}

TEST_F(QtCustomControl, TheAccessKeyWithAltAnywhereOrAloneOnTheControlFocusesItThenArrives) {
  host.SetAccessKey("g");
  QTest::keyClick(&Control(*form, "cmdOther"), Qt::Key_G, Qt::AltModifier);
  Settle();
  EXPECT_EQ(events.log, (Log{"focus", "access key"}));
  events.log.clear();
  // On the control itself the key alone, either case; no other letter reaches it.
  QTest::keyClick(&widget(), Qt::Key_H);
  QTest::keyClick(&widget(), Qt::Key_G, Qt::ShiftModifier);
  Settle();
  EXPECT_EQ(events.log, Log{"access key"});
  events.log.clear();
  host.SetAccessKey("");
  QTest::keyClick(&widget(), Qt::Key_G, Qt::AltModifier);
  QTest::keyClick(&widget(), Qt::Key_G);
  Settle();
  EXPECT_TRUE(events.log.empty());
}

// Return and Space reach the focused control as a push button takes them, once a press; Escape
// passes on to the window.
TEST_F(QtCustomControl, ReturnAndSpaceReachTheFocusedControlAndEscapeTheWindow) {
  QTest::keyClick(&Control(*form, "cmdOther"), Qt::Key_Return);
  host.SetFocus();
  Settle();
  EXPECT_EQ(events.log, Log{"focus"}) << "Return on another control";
  events.log.clear();
  QTest::keyClick(&widget(), Qt::Key_Return);
  QTest::keyClick(&widget(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(&widget(), Qt::Key_Space);
  QTest::keyClick(&widget(), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(&widget(), Qt::Key_Space, Qt::AltModifier);
  QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
  QCoreApplication::sendEvent(&widget(), &repeated);
  Settle();
  EXPECT_EQ(events.log, (Log{"key 13", "key 13", "key 32"}));
  EXPECT_EQ(formEvents.escapes, 0);
  QTest::keyClick(&widget(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(formEvents.escapes, 1);
  EXPECT_EQ(events.log.size(), 3u) << "Escape reached the control";
}

TEST_F(QtCustomControl, TheTimerTicksAndThePointerIsOverTheControlOnlyWhereItIs) {
  host.StartTimer(20);
  EXPECT_TRUE(EventuallyTrue([&] { return events.ticks >= 2; }));
  QCursor::setPos(widget().mapToGlobal(QPoint(20, 10)));
  EXPECT_TRUE(host.PointerOverControl());
  QCursor::setPos(widget().mapToGlobal(QPoint(45, 10)));
  EXPECT_FALSE(host.PointerOverControl());
}

TEST(QtButtonImages, TheSixDecodeFromTheResourcesAtTheirSizeAndAnUnknownNameToNone) {
  TheUi();
  const struct {
    const char* name;
    QRgb topOuter;
  } images[] = {{"Normal", 0xDCD6C2},   {"HighLight", 0xDCD6C2},       {"Selected", 0x003C74},
                {"HighLightSelect", 0x003C74}, {"Pressed", 0xDCD6C2}, {"Disable", 0xECE9D8}};
  QtPictures pictures(TheUi());
  for (const auto& image : images) {
    const auto decoded = std::dynamic_pointer_cast<const QtPicture>(
        pictures.DecodeButtonImage(image.name));
    ASSERT_NE(decoded, nullptr) << image.name;
    EXPECT_EQ(decoded->Width(), 64);
    EXPECT_EQ(decoded->Height(), 25);
    EXPECT_EQ(decoded->Pixmap().toImage().pixel(32, 0) & 0xFFFFFF, image.topOuter) << image.name;
  }
  EXPECT_EQ(pictures.DecodeButtonImage("Hover"), nullptr);
}

}  // namespace
}  // namespace lintrel::qt::test
