// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fake/fake_platform.h"
#include "look/frmSkin.h"

namespace lintrel {
namespace {

// A custom push button as the skin sees it, recording what was done to it.
class StandInCommand : public CommandControl {
 public:
  StandInCommand(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void Initialize() override {
    log_.push_back("Initialize " + name_);
    if (failing) throw std::runtime_error("failed");
  }
  void SetEnabled(bool enabled) override {
    log_.push_back((enabled ? "Enable " : "Disable ") + name_);
    if (failing) throw std::runtime_error("failed");
  }
  bool failing = false;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// A window of the about window's shape whose two buttons stand in for custom push buttons (their
// own control kind comes with that window); the label and the check box are ordinary controls.
class StandInWindow : public FormEvents, public SkinnedWindow {
 public:
  explicit StandInWindow(Ui& ui) : form_(ui.CreateForm(Layout(), *this)) {}
  static FormLayout Layout() {
    FormLayout layout;
    layout.name = "frmStandIn";
    layout.clientWidth = 4110;
    layout.clientHeight = 1995;
    const auto control = [](const char* name, ControlKind kind, int left) {
      return PlacedControl(name, kind, left, 0, 300, 300);
    };
    layout.controls = {control("cmdFirst", ControlKind::Button, 0),
                       control("lblText", ControlKind::Label, 400),
                       control("IMGB", ControlKind::Image, 3700),
                       control("chkBox", ControlKind::CheckBox, 800),
                       control("cmdSecond", ControlKind::Button, 1200)};
    return layout;
  }
  Form& form() override { return *form_; }
  CommandControl* Command(const std::string& control) override {
    const auto found = commands.find(control);
    return found == commands.end() ? nullptr : found->second.get();
  }

  std::vector<std::string> log;
  std::map<std::string, std::unique_ptr<StandInCommand>> commands;

 private:
  std::unique_ptr<Form> form_;
};

class SkinTest : public ::testing::Test, public fake::FakePlatform {
 protected:
  void SetUp() override {
    for (const char* name : {"cmdSecond", "cmdFirst"})
      window.commands[name] = std::make_unique<StandInCommand>(name, window.log);
  }
  fake::FakeForm& Shown() { return ui.FormNamed("frmStandIn"); }

  frmSkin skin{platform};
  StandInWindow window{ui};
};

TEST_F(SkinTest, TheHolderDecodesTheSkinOnceAndStaysHidden) {
  skin.Load();
  EXPECT_EQ(pictures.decodes, 1);
  fake::FakeForm& holder = ui.FormNamed("frmSkin");
  EXPECT_FALSE(holder.Visible());
  ASSERT_NE(holder.Placement("IMGB").picture, nullptr);
  EXPECT_EQ(holder.Placement("IMGB").picture->Width(), 789);
  EXPECT_EQ(holder.Placement("IMGB").picture->Height(), 461);
}

TEST_F(SkinTest, SkinCoversTheWholeWindowWithTheHoldersPictureBehindEveryControl) {
  skin.Load();
  Shown().SetOuterSize(4200, 2370);
  skin.Skin(window);
  const fake::FakeForm::Placed& image = Shown().Placement("IMGB");
  EXPECT_EQ(image.left, 0);
  EXPECT_EQ(image.top, 0);
  EXPECT_EQ(image.width, 4200);
  EXPECT_EQ(image.height, 2370);
  EXPECT_EQ(image.picture, ui.FormNamed("frmSkin").Placement("IMGB").picture);
  EXPECT_EQ(Shown().DrawingOrder().front(), "IMGB");
  // The other controls keep their places.
  EXPECT_EQ(Shown().Placement("lblText").left, 400);
}

TEST_F(SkinTest, WindowsShareOnePictureAndASecondSkinDecodesNothing) {
  skin.Load();
  StandInWindow second{ui};
  skin.Skin(window);
  skin.Skin(window);
  skin.Skin(second);
  EXPECT_EQ(pictures.decodes, 1);
  EXPECT_EQ(ui.forms.size(), 3u);
  const auto& shared = ui.FormNamed("frmSkin").Placement("IMGB").picture;
  for (fake::FakeForm* form : ui.forms) EXPECT_EQ(form->Placement("IMGB").picture, shared);
  EXPECT_EQ(shared.use_count(), 4);
}

TEST_F(SkinTest, ASkinThatCannotBeDecodedLeavesTheWindowsWithoutAPictureButLaidOut) {
  pictures.failDecode = true;
  skin.Load();
  skin.Skin(window);
  EXPECT_EQ(Shown().Placement("IMGB").picture, nullptr);
  EXPECT_EQ(Shown().Placement("IMGB").width, Shown().Width());
  EXPECT_EQ(window.log, (std::vector<std::string>{"Initialize cmdFirst", "Initialize cmdSecond"}));
}

TEST_F(SkinTest, InitialiseButtonsTreatsOnlyTheCustomButtonsInTheWindowsOrder) {
  const struct {
    bool initialise, enabled;
    std::vector<std::string> log;
  } cases[] = {
      {true, true, {"Initialize cmdFirst", "Initialize cmdSecond"}},
      {true, false, {"Initialize cmdFirst", "Initialize cmdSecond"}},
      {false, true, {"Enable cmdFirst", "Enable cmdSecond"}},
      {false, false, {"Disable cmdFirst", "Disable cmdSecond"}},
  };
  skin.Load();
  for (const auto& c : cases) {
    window.log.clear();
    skin.InitialiseButtons(window, c.initialise, c.enabled);
    EXPECT_EQ(window.log, c.log) << c.initialise << " " << c.enabled;
  }
  // Left out, the last argument is false.
  window.log.clear();
  skin.InitialiseButtons(window, false);
  EXPECT_EQ(window.log, (std::vector<std::string>{"Disable cmdFirst", "Disable cmdSecond"}));
  // Nothing else on the window changed.
  EXPECT_EQ(Shown().Text("lblText"), "");
  EXPECT_EQ(Shown().CheckValue("chkBox"), 0);
  EXPECT_EQ(Shown().Placement("IMGB").picture, nullptr);
}

TEST_F(SkinTest, AButtonThatFailsLeavesTheNextOneToBeTreated) {
  skin.Load();
  window.commands["cmdFirst"]->failing = true;
  skin.Skin(window);
  EXPECT_EQ(window.log, (std::vector<std::string>{"Initialize cmdFirst", "Initialize cmdSecond"}));
  window.log.clear();
  skin.InitialiseButtons(window, false, true);
  EXPECT_EQ(window.log, (std::vector<std::string>{"Enable cmdFirst", "Enable cmdSecond"}));
}

TEST_F(SkinTest, AWindowWithoutCustomButtonsIsSkinnedAlike) {
  skin.Load();
  window.commands.clear();
  skin.Skin(window);
  EXPECT_TRUE(window.log.empty());
  EXPECT_EQ(Shown().DrawingOrder().front(), "IMGB");
}

}  // namespace
}  // namespace lintrel
