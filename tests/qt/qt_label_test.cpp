// SPDX-License-Identifier: MIT
// The Qt backend's labels: drawn pixel for pixel as Qt's own QLabel draws them and seen by screen
// readers as its labels are; a text that changes repaints the glyphs that changed alone and asks
// the window for no layout.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <map>
#include <vector>

#include "platform/qt/form_label.h"
#include "qt_test_ui.h"

namespace lintrel::qt::test {
namespace {

constexpr QSize kLabelSize(165, 19);  // 2475 x 285 twips, a figure of the monitor window

// Whatever lies behind a label without a background of its own: every pixel a colour of its own.
QImage Behind() {
  QImage image(kLabelSize, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 5) % 256, (y * 13) % 256, ((x + y) * 3) % 256));
  return image;
}

// The label as it draws itself over the picture behind it: its background first where it has
// one, then its text.
QImage Render(QWidget& label) {
  QImage image = Behind();
  label.render(&image, QPoint(), QRegion(),
               label.autoFillBackground() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
  return image;
}

// Gives a label, ours or Qt's, the look the form gives it.
void Dress(QWidget& label, const QFont& font, Qt::Alignment align, bool opaque) {
  if (auto* ours = qobject_cast<FormLabel*>(&label)) {
    ours->SetAlignment(align);
  } else {
    auto& qts = static_cast<QLabel&>(label);
    qts.setTextFormat(Qt::PlainText);
    qts.setAlignment(align | Qt::AlignTop);
  }
  label.setFont(font);
  label.setAutoFillBackground(opaque);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, QColor(0x80, 0xFF, 0xFF));
  palette.setColor(QPalette::Window, QColor(0, 0, 0));
  label.setPalette(palette);
  label.resize(kLabelSize);
}

TEST(QtLabels, DrawTheirTextsAsQtsOwnLabelDoes) {
  const char* const texts[] = {
      "Top download: 97,656.25 KB/s", "Avg. download: 1,234.56 KB/s", "Received: 2,929,688 KB",
      "Down: 700 BS ",                "Transparent",                  "AVAVA To Te Ty 11 1,111",
      "  leading blanks",             "Größe ✓ ÆØÅ",                  "a line\nand another",
      "wider than the label is, far wider than that: it is cut at the edge",
  };
  const struct {
    double points;
    bool bold;
  } fonts[] = {{8.25, false}, {8.25, true}, {9.75, true}};
  TheUi().Application();
  for (const auto& look : fonts) {
    QFont font("Arial");
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    for (Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
      for (bool opaque : {true, false}) {
        for (const char* text : texts) {
          SCOPED_TRACE(testing::Message() << text << " in " << look.points << " pt, bold "
                                          << look.bold << ", alignment " << align << ", opaque "
                                          << opaque);
          QLabel qts;
          FormLabel ours(nullptr, [] {});
          // One asked first whether the text fits, as the monitor window asks, draws it from
          // the layout it measured.
          FormLabel measured(nullptr, [] {});
          Dress(qts, font, align, opaque);
          Dress(ours, font, align, opaque);
          Dress(measured, font, align, opaque);
          qts.setText(QString::fromUtf8(text));
          ours.SetText(text);
          measured.Fits("a text measured before");
          measured.Fits(text);
          measured.SetText(text);
          EXPECT_EQ(ours.Text(), qts.text());
          EXPECT_TRUE(Render(ours) == Render(qts));
          EXPECT_TRUE(Render(measured) == Render(qts));
          // Drawn again, from what it laid out the first time.
          EXPECT_TRUE(Render(ours) == Render(qts));
        }
      }
    }
    // A font changed after the text lays the text out anew.
    FormLabel ours(nullptr, [] {});
    QLabel qts;
    Dress(ours, QFont("Arial"), Qt::AlignLeft, true);
    ours.SetText("Sent: 111,111,111 KB");
    Render(ours);
    Dress(ours, font, Qt::AlignLeft, true);
    Dress(qts, font, Qt::AlignLeft, true);
    qts.setText("Sent: 111,111,111 KB");
    EXPECT_TRUE(Render(ours) == Render(qts)) << look.points;
    // And a text measured before the font changed is measured anew.
    FormLabel measured(nullptr, [] {});
    Dress(measured, QFont("Arial"), Qt::AlignLeft, true);
    measured.Fits("Sent: 111,111,111 KB");
    Dress(measured, font, Qt::AlignLeft, true);
    measured.SetText("Sent: 111,111,111 KB");
    EXPECT_TRUE(Render(measured) == Render(qts)) << look.points;
  }
}

// Counts the paints each widget of a window receives, and the window's layout requests.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched->objectName().toStdString()];
    if (event->type() == QEvent::LayoutRequest) ++layoutRequests;
    return false;
  }
  std::map<std::string, int> paints;
  int layoutRequests = 0;
};

TEST(QtLabels, ANewTextRepaintsTheLabelAloneAndTheSameTextNothing) {
  FormLayout layout;
  layout.name = "frmFigures";
  layout.clientWidth = 5055;
  layout.clientHeight = 1500;
  ControlLayout image = PlacedControl("IMGB", ControlKind::Image, 0, 0, 0, 0);
  ControlLayout recv = PlacedControl("lblRecv", ControlKind::Label, 2550, 360, 2475, 285);
  recv.backColour = RgbFromHex(0x000000);
  ControlLayout sent = PlacedControl("lblSent", ControlKind::Label, 2550, 630, 2475, 285);
  sent.backColour = RgbFromHex(0x000000);
  layout.controls = {image, recv, sent};
  HeardEvents events;
  auto form = TheUi().CreateForm(layout, events);
  form->SetText("lblRecv", "Received: 1 KB");
  form->Show();
  QWidget& window = ClientArea(*form);
  window.setObjectName("window");
  PaintCounter counter;
  window.installEventFilter(&counter);
  for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(&counter);
  QTest::qWait(50);
  counter.paints.clear();
  counter.layoutRequests = 0;

  form->SetText("lblRecv", "Received: 1 KB");
  QTest::qWait(50);
  EXPECT_TRUE(counter.paints.empty()) << "an unchanged text repainted something";

  form->SetText("lblRecv", "Received: 2 KB");
  EXPECT_TRUE(EventuallyTrue([&] { return counter.paints["lblRecv"] > 0; }));
  QTest::qWait(50);
  EXPECT_EQ(counter.paints, (std::map<std::string, int>{{"lblRecv", 1}}));
  EXPECT_EQ(form->Text("lblRecv"), "Received: 2 KB");
  // The label's size is the layout's: its new text asks the window for no layout.
  EXPECT_EQ(counter.layoutRequests, 0);
  // A label moved and sized anew keeps its new place and size.
  form->MoveControl("lblRecv", 2550, 900, 1500, 300);
  EXPECT_EQ(window.findChild<QWidget*>("lblRecv")->geometry(), QRect(170, 60, 100, 20));
}

// The paints of one widget, each with the region it repainted.
class PaintRegions : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  std::vector<QRegion> regions;
};

// A figure that changes in its last digits repaints those alone: the glyphs that changed, with
// what their ink covers, and the window then shows what drawing the whole label anew shows.
// A text that moves every glyph, or one in another alignment whose start moves, repaints the
// whole label; a label sized anew places its glyphs anew.
TEST(QtLabels, ANewTextRepaintsTheGlyphsThatChanged) {
  const struct {
    const char* before;
    const char* after;
    TextAlign align;
    int leftAtLeast;  // the repainted part's left edge lies at least this far in, in pixels
    int widthAtMost;  // and is at most this wide
  } cases[] = {
      {"Bytes Received: 185,696,035,835", "Bytes Received: 185,696,135,835", TextAlign::Left, 120,
       60},
      {"Bytes Received: 999,999,999", "Bytes Received: 1,000,000,000", TextAlign::Left, 80, 120},
      {"Down: 196530.53 KBS", "Down: 196530.6 KBS", TextAlign::Left, 60, 80},
      {"Sent: 1 KB", "Sent: 1 KB ", TextAlign::Left, 0, 0},
      {"Top download: 7.00 KB/s", "Top download: 17.00 KB/s", TextAlign::Right, 0, 297},
      {"Top download: 7.00 KB/s", "Top download: 8.00 KB/s", TextAlign::Centre, 100, 30},
      {"Description: eth0", "Description: ÆØÅ ✓", TextAlign::Left, 0, 297},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(testing::Message() << change.before << " to " << change.after);
    FormLayout layout;
    layout.name = "frmBWInfo";
    layout.clientWidth = 4620;
    layout.clientHeight = 600;
    ControlLayout line = PlacedControl("lblInfo(4)", ControlKind::Label, 90, 150, 4455, 285);
    line.font = {"Arial", 8.25, false};
    line.foreColour = RgbFromHex(0x00FF00);
    line.backColour = RgbFromHex(0x000000);
    line.align = change.align;
    layout.controls = {line};
    HeardEvents events;
    auto form = TheUi().CreateForm(layout, events);
    form->SetText("lblInfo(4)", change.before);
    form->Show();
    QWidget& window = ClientArea(*form);
    QWidget& label = Control(*form, "lblInfo(4)");
    ASSERT_TRUE(EventuallyTrue([&] { return window.windowHandle()->isExposed(); }));
    PaintRegions paints;
    label.installEventFilter(&paints);
    QTest::qWait(50);
    paints.regions.clear();

    form->SetText("lblInfo(4)", change.after);
    if (change.widthAtMost == 0) {
      QTest::qWait(50);
      EXPECT_TRUE(paints.regions.empty()) << "the same glyphs repainted";
      continue;
    }
    ASSERT_TRUE(EventuallyTrue([&] { return !paints.regions.empty(); }));
    QTest::qWait(50);
    ASSERT_EQ(paints.regions.size(), 1u);
    const QRect repainted = paints.regions[0].boundingRect();
    EXPECT_GE(repainted.left(), change.leftAtLeast) << repainted.left();
    EXPECT_LE(repainted.width(), change.widthAtMost) << repainted.width();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
    EXPECT_TRUE(shown == Drawn(*form)) << "the window shows other pixels than the whole label drawn";

    // Narrowed, the label places its glyphs anew, and a text given next is drawn right.
    form->MoveControl("lblInfo(4)", 90, 150, 3900, 285);
    QTest::qWait(50);
    form->SetText("lblInfo(4)", change.before);
    QTest::qWait(50);
    EXPECT_TRUE(window.screen()->grabWindow(window.winId()).toImage().convertToFormat(
                    QImage::Format_RGB32) == Drawn(*form))
        << "the narrowed label shows other pixels than the whole label drawn";
  }
}

// A screen reader sees a label as Qt's own: static text named by its text, or by the name the
// label was given.
TEST(QtLabels, ScreenReadersSeeALabelNamedByItsText) {
  TheUi().Application();
  FormLabel label(nullptr, [] {});
  label.SetText("Received: 2 KB");
  QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&label);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->role(), QAccessible::StaticText);
  EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("Received: 2 KB"));
  label.SetText("Received: 3 KB");
  EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("Received: 3 KB"));
  label.setAccessibleName(QStringLiteral("Total received"));
  EXPECT_EQ(seen->text(QAccessible::Name), QStringLiteral("Total received"));
}

// The rightmost column of a label's picture that differs from the label's background.
int RightmostInk(QWidget& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  label.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != qRgb(0, 0, 0)) return x;
  return -1;
}

// Whether a text fits is answered as the label lays it out: a text that fits leaves no ink past
// the label's edge when drawn in a wider label, and one that does not fit has ink there. At the
// font's size of 96 and of 192 dots per inch, with the label's size scaling with it.
TEST(QtLabels, ATextFitsWhenDrawnItWouldShowWhole) {
  const char* const texts[] = {
      "Received: 1,099,511,627,776 KB", "Avg. download: 999,999.99 KB/s",
      "Avg. download: 1,065,759.99 KB/s", "Top download: 1,065,759.99 KB/s",
      "Down: 1432183.64 KBS",           "Avg. download: 12,207,031.25 KB/s",
      "Avg. download: 11,920.93 MB/s",  "a line\nand a far longer line than the label is",
  };
  TheUi().Application();
  int fitting = 0, cut = 0;
  for (const int scale : {1, 2}) {
    QFont font("Arial");
    font.setPointSizeF(8.25 * scale);
    for (const char* text : texts) {
      SCOPED_TRACE(testing::Message() << text << " at " << 96 * scale << " dpi");
      FormLabel label(nullptr, [] {});
      Dress(label, font, Qt::AlignLeft, true);
      const int width = kLabelSize.width() * scale;
      label.resize(width, kLabelSize.height() * scale);
      const bool fits = label.Fits(text);
      label.resize(width * 2, kLabelSize.height() * scale);
      label.SetText(text);
      const int ink = RightmostInk(label);
      if (fits) {
        EXPECT_LT(ink, width);
        ++fitting;
      } else {
        EXPECT_GE(ink, width - 2 * scale) << "its advance overruns, its ink ends well inside";
        ++cut;
      }
      EXPECT_EQ(label.Text(), QString::fromUtf8(text)) << "measuring changed nothing shown";
    }
  }
  EXPECT_GT(fitting, 0);
  EXPECT_GT(cut, 0);
}

}  // namespace
}  // namespace lintrel::qt::test
