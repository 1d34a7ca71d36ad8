// SPDX-License-Identifier: MIT
// The Qt backend's drawing: the form's colour, labels with and without a background of their own,
// pictures shown one picture pixel to one device pixel, shared and decoded from the resources.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include "platform/qt/qt_pictures.h"
#include "qt_test_ui.h"

namespace lintrel::qt::test {
namespace {

constexpr QRgb kFormColour = 0xFF00C0C0;  // (0, 192, 192)

// Every pixel a colour of its own place, so a shifted or scaled copy shows.
std::shared_ptr<const QtPicture> PatternPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 5) % 256, (y * 7) % 256, ((x + y) * 3) % 256));
  return std::make_shared<QtPicture>(QPixmap::fromImage(image));
}

FormLayout PaintedLayout() {
  FormLayout layout;
  layout.name = "frmPainted";
  layout.clientWidth = 3000;
  layout.clientHeight = 1500;
  layout.backColour = RgbFromHex(0x00C0C0);
  ControlLayout image = PlacedControl("IMGB", ControlKind::Image, 2000, 0, 375, 345);
  // Text at the left, so that its right half is clear.
  ControlLayout clear = PlacedControl("lblClear", ControlKind::Label, 150, 150, 1500, 345);
  clear.caption = "W";
  clear.foreColour = RgbFromHex(0x00FFFF);
  clear.backColour = RgbFromHex(0xFF0000);  // never painted: the label has no background
  clear.backStyle = BackStyle::Transparent;
  ControlLayout black = PlacedControl("lblBlack", ControlKind::Label, 150, 600, 1500, 285);
  black.backColour = RgbFromHex(0x000000);
  ControlLayout centred = PlacedControl("lblCentre", ControlKind::Label, 150, 1050, 2700, 285);
  centred.caption = "MMMM";
  centred.foreColour = RgbFromHex(0xFFFFFF);
  centred.backColour = RgbFromHex(0x000000);
  centred.align = TextAlign::Centre;
  centred.font.points = 9.75;
  layout.controls = {image, clear, black, centred};
  return layout;
}

class QtPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    form->Show();
    ratio = ClientArea(*form).devicePixelRatioF();
  }

  // A rectangle of the layout in device pixels, shrunk by a margin that keeps clear of the
  // edges a fractional ratio blurs.
  QRect DeviceRect(int left, int top, int width, int height, int margin = 2) const {
    const double tpp = TheUi().TwipsPerPixelX();
    const auto device = [&](int twips) { return static_cast<int>(std::ceil(twips / tpp * ratio)); };
    const auto deviceEnd = [&](int twips) {
      return static_cast<int>(std::floor(twips / tpp * ratio)) - 1;
    };
    return QRect(QPoint(device(left) + margin, device(top) + margin),
                 QPoint(deviceEnd(left + width) - margin, deviceEnd(top + height) - margin));
  }

  // The points of the rectangle where the drawn form differs from the picture, counted.
  static int DifferentFromPicture(const QImage& drawn, const QImage& picture, const QRect& rect) {
    int different = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x)
        if (drawn.pixel(x, y) != picture.pixel(x, y)) ++different;
    return different;
  }

  void CoverTheFormWithThePicture() {
    form->SetPicture("IMGB", picture);
    form->MoveControl("IMGB", 0, 0, form->Width(), form->Height());
  }

  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(PaintedLayout(), events);
  std::shared_ptr<const QtPicture> picture = PatternPicture(400, 200);
  QImage pictureImage = picture->Pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  double ratio = 1;
};

TEST_F(QtPictures, TheFormShowsItsColourWhereNothingLies) {
  const QImage drawn = Drawn(*form);
  const QRect empty = DeviceRect(1800, 400, 1000, 150);
  for (QPoint at : {empty.topLeft(), empty.bottomRight(), empty.center()})
    EXPECT_EQ(drawn.pixel(at), kFormColour) << at.x() << "," << at.y();
}

TEST_F(QtPictures, APictureShowsUnscaledFromTheImagesCornerAndIsCutAtItsBounds) {
  form->SetPicture("IMGB", picture);
  // 80 x 40 pixels at 15 twips a pixel: whole device pixels at the ratios tested.
  const int width = 80 * TheUi().TwipsPerPixelX(), height = 40 * TheUi().TwipsPerPixelY();
  form->MoveControl("IMGB", 0, 0, width, height);
  form->SendToBack("IMGB");
  const QImage drawn = Drawn(*form);
  const QRect shown = DeviceRect(0, 0, width, height, 0);
  // Above and left of the labels, which stand from 150 twips on.
  const QRect top = DeviceRect(0, 0, width, 150, 0), left = DeviceRect(0, 0, 150, height, 0);
  EXPECT_EQ(DifferentFromPicture(drawn, pictureImage, top), 0)
      << "at a device pixel ratio of " << ratio;
  EXPECT_EQ(DifferentFromPicture(drawn, pictureImage, left), 0);
  // Beyond the image's bounds the form's own colour, though the picture is larger.
  EXPECT_EQ(drawn.pixel(shown.right() + 3, top.center().y()), kFormColour);
  EXPECT_EQ(drawn.pixel(left.center().x(), shown.bottom() + 3), kFormColour);
}

TEST_F(QtPictures, ALabelWithoutABackgroundShowsThePictureAroundItsTextAndAnOpaqueOneItsColour) {
  CoverTheFormWithThePicture();
  const QImage drawn = Drawn(*form);
  // The clear label's right half holds no text: the picture, untouched.
  const QRect clearRight = DeviceRect(900, 150, 750, 345);
  EXPECT_EQ(DifferentFromPicture(drawn, pictureImage, clearRight), 0);
  // Its text is drawn over the picture in its own colour (0, 255, 255), smoothed at its edges;
  // the picture has no such colour there.
  const QRect clearText = DeviceRect(150, 150, 300, 345, 0);
  int textPixels = 0;
  for (int y = clearText.top(); y <= clearText.bottom(); ++y)
    for (int x = clearText.left(); x <= clearText.right(); ++x) {
      const QRgb pixel = drawn.pixel(x, y);
      if (qRed(pixel) < 40 && qGreen(pixel) > 215 && qBlue(pixel) > 215) ++textPixels;
    }
  EXPECT_GT(textPixels, 5) << "no text in the label's colour";
  const QRect black = DeviceRect(150, 600, 1500, 285);
  for (QPoint at : {black.topLeft(), black.bottomRight(), black.center()})
    EXPECT_EQ(drawn.pixel(at), 0xFF000000) << at.x() << "," << at.y();
}

TEST_F(QtPictures, AControlSentToTheBackLiesUnderThePicture) {
  CoverTheFormWithThePicture();
  form->SendToBack("lblBlack");
  const QImage drawn = Drawn(*form);
  EXPECT_EQ(DifferentFromPicture(drawn, pictureImage, DeviceRect(150, 600, 1500, 285)), 0);
}

TEST_F(QtPictures, CentredTextStandsInTheMiddleOfItsLabel) {
  const QImage drawn = Drawn(*form);
  const QRect label = DeviceRect(150, 1050, 2700, 285, 0);
  int left = label.right(), right = label.left();
  for (int y = label.top(); y <= label.bottom(); ++y)
    for (int x = label.left(); x <= label.right(); ++x)
      if (qGray(drawn.pixel(x, y)) > 128) left = std::min(left, x), right = std::max(right, x);
  ASSERT_LT(left, right) << "no text drawn";
  const double textMiddle = (left + right) / 2.0, labelMiddle = label.center().x();
  EXPECT_NEAR(textMiddle, labelMiddle, 2 * ratio);
}

TEST_F(QtPictures, TwoFormsShareOnePictureAndDrawTheSamePixels) {
  HeardEvents secondEvents;
  auto second = TheUi().CreateForm(PaintedLayout(), secondEvents);
  second->Show();
  const long holders = picture.use_count();
  for (Form* each : {form.get(), second.get()}) {
    each->SetPicture("IMGB", picture);
    each->MoveControl("IMGB", 0, 0, each->Width(), each->Height());
  }
  EXPECT_EQ(picture.use_count(), holders + 2) << "a form holds a copy, not the picture";
  const QRect area = DeviceRect(1800, 400, 1000, 150);
  EXPECT_EQ(DifferentFromPicture(Drawn(*form), pictureImage, area), 0);
  EXPECT_EQ(DifferentFromPicture(Drawn(*second), pictureImage, area), 0);
  form->SetPicture("IMGB", nullptr);
  EXPECT_EQ(picture.use_count(), holders + 1);
  EXPECT_EQ(Drawn(*form).pixel(area.center()), kFormColour);
}

// The points where the image differs from the JPEG's corner of its size, counted.
int DifferentFromJpeg(const QImage& image, const QImage& jpeg) {
  const QImage shown = image.convertToFormat(QImage::Format_RGB32);
  int different = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != jpeg.pixel(x, y)) ++different;
  return different;
}

// The program carries the skin's pixels as the build decoded them: the windows must show what
// Qt's own JPEG decoder makes of assets/skin.jpg, to the pixel, in whole and in each part.
TEST_F(QtPictures, TheCarriedSkinIsTheJpegAsQtDecodesIt) {
  QImageReader reader(QStringLiteral(LINTREL_SKIN_JPEG));
  const QImage jpeg = reader.read().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(jpeg.isNull()) << "the test decodes the JPEG with Qt's image plugin: "
                              << reader.errorString().toStdString();
  lintrel::qt::QtPictures pictures(TheUi());
  const auto skin = std::dynamic_pointer_cast<const QtPicture>(pictures.DecodeSkin());
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(QSize(skin->Width(), skin->Height()), jpeg.size());
  EXPECT_EQ(DifferentFromJpeg(skin->Pixmap().toImage(), jpeg), 0);
  // The monitor window's and the information window's sizes, a sliver, and more than all.
  for (QSize size : {QSize(337, 100), QSize(400, 300), QSize(1, 461), QSize(900, 500)}) {
    const QImage part = skin->Part(size).toImage();
    EXPECT_EQ(part.size(), size.boundedTo(jpeg.size())) << size.width() << "x" << size.height();
    EXPECT_EQ(DifferentFromJpeg(part, jpeg), 0) << size.width() << "x" << size.height();
  }
  const std::shared_ptr<const Picture> again = pictures.DecodeSkin();
  EXPECT_NE(again, skin) << "each decode is a picture of its own";
}

// The whole pages of a resource that this process has mapped now (the present bit of
// /proc/self/pagemap), whether or not the system still holds them in its page cache.
int MappedPages(const QString& name) {
  const QResource resource(name);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(resource.data());
  const std::uintptr_t first = (begin + page - 1) / page, end = (begin + resource.size()) / page;
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  int mapped = 0;
  for (std::uintptr_t at = first; at < end; ++at) {
    std::uint64_t entry = 0;
    if (pread(pagemap, &entry, sizeof entry, static_cast<off_t>(at * sizeof entry)) !=
        sizeof entry) {
      ADD_FAILURE() << "/proc/self/pagemap could not be read";
      break;
    }
    if (entry >> 63) ++mapped;
  }
  close(pagemap);
  return mapped;
}

// The carried pictures' pixels are copied where they are kept (a window's part of the skin, its
// icon); the program's own pages of them then go back to the system rather than staying counted
// in its memory, and a picture made again reads the same pixels.
TEST_F(QtPictures, TheCarriedPicturesPagesGoBackOnceTheWindowsHaveTheirCopies) {
  lintrel::qt::QtPictures pictures(TheUi());
  const auto skin = std::dynamic_pointer_cast<const QtPicture>(pictures.DecodeSkin());
  ASSERT_NE(skin, nullptr);
  const QImage before = skin->Pixmap().toImage();
  EXPECT_GT(MappedPages(QStringLiteral(":/skin.ppm")), 0) << "the whole skin was just read";
  form->SetPicture("IMGB", skin);
  form->MoveControl("IMGB", 0, 0, form->Width(), form->Height());
  const QImage drawn = Drawn(*form);
  EXPECT_EQ(MappedPages(QStringLiteral(":/skin.ppm")), 0);
  for (int size : kIconSizes)
    EXPECT_EQ(MappedPages(QStringLiteral(":/lintrel-%1.argb").arg(size)), 0) << size;
  EXPECT_EQ(Drawn(*form), drawn);
  EXPECT_EQ(skin->Part(QSize(337, 100)).toImage(), before.copy(0, 0, 337, 100));
}

// The icon the program carries at each size is its PNG's, as the windows and the tray showed it.
TEST(QtProgramIcon, EachSizeIsItsPngToThePixel) {
  const QIcon& icon = TheUi().ProgramIcon();
  EXPECT_EQ(icon.availableSizes().size(), std::size(kIconSizes));
  for (int size : kIconSizes) {
    const QString file = QStringLiteral(LINTREL_ICONS "/lintrel-%1.png").arg(size);
    const QImage png = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(png.size(), QSize(size, size)) << file.toStdString();
    const QImage carried = icon.pixmap(QSize(size, size))
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(carried, png) << size;
  }
}

}  // namespace
}  // namespace lintrel::qt::test
