// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_platform.h"
#include "lintrel_version.h"
#include "look/frmAbout.h"
#include "monitor/frmBandWidth.h"

namespace lintrel {
namespace {

using Images = std::vector<std::string>;

// The monitor window loaded and started as the program does it; the about window comes from its
// about button.
class AboutWindow : public ::testing::Test, public fake::FakePlatform {
 protected:
  void SetUp() override {
    skin.Load();
    monitor.Load();
    monitor.Start();
  }

  void PressAbout() { ui.FormNamed(frmBandWidth::kName).Click(frmBandWidth::cmdAbout); }
  fake::FakeForm& about() { return ui.FormNamed(frmAbout::kName); }
  fake::FakeControlHost& ok() { return about().ControlHost(frmAbout::cmdOk); }

  // A click with the mouse, as the host reports one: over, pressed, focused, released.
  void ClickOk() {
    ok().events->OnMouseMove(0, 0, 150, 150);
    ok().events->OnMouseDown(kLeftButton, 0, 150, 150);
    ok().GiveFocus();
    ok().events->OnMouseUp(kLeftButton, 0, 150, 150);
  }

  // What a freshly built window shows, before it has been brought to the front.
  void ExpectJustBuilt() {
    EXPECT_TRUE(about().Visible());
    EXPECT_EQ(about().Text(frmAbout::lblApp), "XXX");
    EXPECT_EQ(about().Text(frmAbout::lblVersion), "XXX");
    const fake::FakeForm::Placed& image = about().Placement(frmAbout::IMGB);
    EXPECT_EQ(image.picture, ui.FormNamed(frmSkin::kName).Placement(frmSkin::IMGB).picture);
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 0);
    EXPECT_EQ(image.width, about().Width());
    EXPECT_EQ(image.height, about().Height());
    EXPECT_EQ(about().DrawingOrder().front(), frmAbout::IMGB);
    // Loaded from its stored properties (one redraw), then readied by the skin: the hover poll.
    EXPECT_EQ(ok().surface.ImagesDrawn(), Images{"Normal"});
    EXPECT_EQ(ok().timerIntervalMs, 100);
  }

  Settings settings{profiles, locale, "C:\\Tools\\Lintrel.ini"};
  frmSkin skin{platform};
  frmBandWidth monitor{platform, settings, skin};
};

// Where the window's lines stand and how they look the end-to-end pictures show; no line sends
// the reader to a web address.
TEST_F(AboutWindow, NoLineNamesAWebAddress) {
  for (const ControlLayout& control : frmAbout::Layout().controls) {
    EXPECT_EQ(control.caption.find("www"), std::string::npos) << control.name;
    EXPECT_EQ(control.caption.find("http"), std::string::npos) << control.name;
  }
}

TEST_F(AboutWindow, TheAboutButtonBuildsItOnceInTheSkinWithItsButtonLoadedAsStored) {
  EXPECT_FALSE(ui.HasForm(frmAbout::kName)) << "built before it was asked for";
  PressAbout();
  ExpectJustBuilt();
  // The button's caption and font are what the window stores for it.
  const std::vector<fake::DrawCall> texts = ok().surface.CallsOf(fake::DrawCall::DrawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "OK");
  EXPECT_EQ(texts[0].font.face, "MS Sans Serif");
  EXPECT_EQ(texts[0].font.points, 8.25);
  EXPECT_FALSE(texts[0].font.bold);
  EXPECT_EQ(texts[0].colour, 0u);
  // The images and the skin were decoded once, by the holder, for every window.
  EXPECT_EQ(pictures.decodes, 1);
  EXPECT_EQ(pictures.buttonImagesDecoded,
            (Images{"Normal", "HighLight", "Selected", "HighLightSelect", "Pressed", "Disable"}));
  // A second press leaves the shown window as it is.
  const int made = ui.formsMade;
  PressAbout();
  EXPECT_EQ(ui.formsMade, made);
  EXPECT_TRUE(about().Visible());
}

TEST_F(AboutWindow, EachActivationWritesTheProductNameAndTheProgramsVersion) {
  PressAbout();
  about().Activate();
  EXPECT_EQ(about().Text(frmAbout::lblApp), "Quen Lintrel");
  EXPECT_EQ(about().Text(frmAbout::lblVersion), "Version 1.0 Build 44");
  // The same numbers as the version record's.
  EXPECT_EQ(std::string(LINTREL_RECORD_VERSION_TEXT), "1.0.0.44");
  about().SetText(frmAbout::lblVersion, "stale");
  about().Activate();
  EXPECT_EQ(about().Text(frmAbout::lblVersion), "Version 1.0 Build 44");
}

TEST_F(AboutWindow, OkHidesItAndTheNextAboutShowsTheSameWindowWithoutALoad) {
  PressAbout();
  about().Activate();
  ClickOk();
  EXPECT_FALSE(about().Visible());
  const int made = ui.formsMade;
  const std::size_t redraws = ok().surface.ImagesDrawn().size();
  PressAbout();
  EXPECT_EQ(ui.formsMade, made);
  EXPECT_TRUE(about().Visible());
  about().Activate();
  EXPECT_EQ(about().Text(frmAbout::lblApp), "Quen Lintrel");
  EXPECT_EQ(about().Text(frmAbout::lblVersion), "Version 1.0 Build 44");
  EXPECT_EQ(about().DrawingOrder().front(), frmAbout::IMGB);
  EXPECT_EQ(ok().surface.ImagesDrawn().size(), redraws) << "the showing redrew the button";
  EXPECT_EQ(ok().timerStarts, 1) << "the load step ran again";
}

TEST_F(AboutWindow, TheCloseBoxDestroysItAndTheNextAboutBuildsItAnew) {
  PressAbout();
  about().Activate();
  ClickOk();
  PressAbout();
  EXPECT_FALSE(about().RequestClose(kUnloadFormControlMenu));
  EXPECT_FALSE(ui.HasForm(frmAbout::kName)) << "the closed window was kept";
  const int made = ui.formsMade;
  PressAbout();
  EXPECT_EQ(ui.formsMade, made + 1);
  ExpectJustBuilt();
  EXPECT_EQ(ok().timerStarts, 1);
  EXPECT_EQ(pictures.decodes, 1);
}

TEST_F(AboutWindow, TheEndOfTheSessionPassesIt) {
  PressAbout();
  EXPECT_FALSE(about().RequestClose(kUnloadAppWindows));
}

TEST_F(AboutWindow, OkHasNoAccessKeyAndOnlyItsClickHidesTheWindow) {
  PressAbout();
  EXPECT_EQ(ok().accessKey, "");
  for (const char* key : {"O", "o", "K", "&"}) EXPECT_FALSE(ok().PressAccessKey(key)) << key;
  // Pressed and released away from the button: the poll saw the pointer leave first.
  ok().pointerOver = true;
  ok().events->OnMouseMove(0, 0, 150, 150);
  ok().events->OnMouseDown(kLeftButton, 0, 150, 150);
  ok().GiveFocus();
  ok().pointerOver = false;
  ok().FireTimer();
  ok().events->OnMouseUp(kLeftButton, 0, -300, 150);
  EXPECT_TRUE(about().Visible());
}

// The keyboard as a dialog's: the window's activation gives OK the focus, Return and Space click
// it, Escape leaves as OK does; each hides the window, which the next About shows again.
TEST_F(AboutWindow, ReturnSpaceAndEscapeLeaveAsOkDoes) {
  const std::function<void()> keys[] = {[this] { EXPECT_TRUE(ok().PressKey(kKeyReturn)); },
                                        [this] { EXPECT_TRUE(ok().PressKey(kKeySpace)); },
                                        [this] { about().PressEscape(); }};
  for (const auto& press : keys) {
    PressAbout();
    about().Activate();
    ASSERT_TRUE(ok().focused) << "the activation left OK without the focus";
    EXPECT_EQ(ok().surface.ImagesDrawn().back(), "Selected");
    press();
    EXPECT_FALSE(about().Visible());
    EXPECT_EQ(ok().accessKey, "") << "OK keeps the caption's access key rule: none";
    ok().TakeFocus();
  }
  // Other keys reach the button too on some desktops: they click nothing.
  PressAbout();
  about().Activate();
  for (const int key : {27, 9, 65, 79}) ok().events->OnKeyDown(key);
  EXPECT_TRUE(about().Visible());
}

TEST_F(AboutWindow, InitialiseButtonsReachesTheRealButtonBothWays) {
  frmAbout window{platform, skin};
  window.Load();
  window.form().Show();
  ok().surface.calls.clear();
  skin.InitialiseButtons(window, false, false);
  EXPECT_EQ(window.OkButton().ButtonState(), Command::Disable);
  EXPECT_EQ(ok().surface.ImagesDrawn(), Images{"Disable"});
  EXPECT_EQ(ok().surface.CallsOf(fake::DrawCall::DrawText).back().colour, 0xC0C0C0u);
  // Disabled, it ignores a click.
  ClickOk();
  EXPECT_TRUE(about().Visible());
  skin.InitialiseButtons(window, false, true);
  EXPECT_EQ(window.OkButton().ButtonState(), Command::Normal);
  EXPECT_EQ(ok().surface.ImagesDrawn().back(), "Normal");
  ok().TakeFocus();
  skin.InitialiseButtons(window, true);
  EXPECT_EQ(ok().timerStarts, 2);
  ClickOk();
  EXPECT_FALSE(about().Visible());
}

TEST_F(AboutWindow, ItGoesWithTheMonitorWindow) {
  {
    frmBandWidth second{platform, settings, skin};
    second.Load();
    second.Start();
    static_cast<fake::FakeForm&>(second.form()).Click(frmBandWidth::cmdAbout);
    EXPECT_TRUE(ui.HasForm(frmAbout::kName));
  }
  EXPECT_FALSE(ui.HasForm(frmAbout::kName)) << "the about window outlived its monitor window";
}

}  // namespace
}  // namespace lintrel
