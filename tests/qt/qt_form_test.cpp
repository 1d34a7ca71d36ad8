// SPDX-License-Identifier: MIT
// The Qt backend's forms: texts, lists, check boxes, timers and the events a user causes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "qt_test_ui.h"

namespace lintrel::qt::test {
namespace {

FormSpec TestLayout() {
  FormSpec layout;
  layout.name = "frmTest";
  layout.clientWidth = 3000;
  layout.clientHeight = 1500;
  ControlSpec label = PlacedControl("lblNote", ControlKind::Label, 0, 0, 1500, 285);
  label.caption = "Note";
  ControlSpec list = PlacedControl("cmbChoice", ControlKind::DropDownList, 0, 300, 1500, 345);
  ControlSpec box = PlacedControl("chkOption", ControlKind::CheckBox, 1600, 300, 195, 165);
  ControlSpec button = PlacedControl("cmdGo", ControlKind::Button, 1600, 0, 315, 315);
  button.caption = "i";
  ControlSpec image = PlacedControl("IMGB", ControlKind::Image, 2000, 0, 375, 345);
  layout.controls = {image, label, list, box, button};
  layout.timers = {{"tmrFast", 20}};
  return layout;
}

class QtForms : public ::testing::Test {
 protected:
  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(TestLayout(), events);
};

TEST_F(QtForms, AFormIsMadeHiddenWithItsLayoutsClientAreaAndCaption) {
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(ClientArea(*form).size(), QSize(200, 100));
  EXPECT_EQ(form->Caption(), "");
  form->SetCaption("Quen Lintrel Größe ✓");
  EXPECT_EQ(form->Caption(), "Quen Lintrel Größe ✓");
  EXPECT_EQ(form->ControlNames(),
            (std::vector<std::string>{"IMGB", "lblNote", "cmbChoice", "chkOption", "cmdGo"}));
}

TEST_F(QtForms, LabelsAndButtonsKeepTheirTexts) {
  EXPECT_EQ(form->Text("lblNote"), "Note");
  EXPECT_EQ(form->Text("cmdGo"), "i");
  // A label shows its text as it is: no markup, no access key.
  for (const std::string text : {"Bytes Received: 4,294,967,295", "<b>&x</b>", "", "Größe ✓"}) {
    form->SetText("lblNote", text);
    form->SetText("cmdGo", text);
    EXPECT_EQ(form->Text("lblNote"), text);
    EXPECT_EQ(form->Text("cmdGo"), text);
  }
}

TEST_F(QtForms, AListChoosesNothingUntilToldAndRefusesAnIndexOutsideItsEntries) {
  for (const char* entry : {"All Interfaces", "lo ", "eth0 "}) form->ListAdd("cmbChoice", entry);
  EXPECT_EQ(form->ListCount("cmbChoice"), 3);
  EXPECT_EQ(form->ListItem("cmbChoice", 2), "eth0 ");
  EXPECT_EQ(form->ListIndex("cmbChoice"), -1);
  form->SetListIndex("cmbChoice", 1);
  EXPECT_EQ(form->ListIndex("cmbChoice"), 1);
  for (int outside : {3, -2, 100}) {
    form->SetListIndex("cmbChoice", outside);
    EXPECT_EQ(form->ListIndex("cmbChoice"), 1) << outside;
  }
  form->SetListIndex("cmbChoice", -1);
  EXPECT_EQ(form->ListIndex("cmbChoice"), -1);
  form->SetListIndex("cmbChoice", 2);
  form->ListClear("cmbChoice");
  EXPECT_EQ(form->ListCount("cmbChoice"), 0);
  EXPECT_EQ(form->ListIndex("cmbChoice"), -1);
  form->ListAdd("cmbChoice", "All Interfaces");
  EXPECT_EQ(form->ListIndex("cmbChoice"), -1) << "a cleared list chose its first new entry";
}

TEST_F(QtForms, ACheckBoxHoldsThreeValuesAndAClickOnlyChecksOrUnchecks) {
  for (int value : {1, 2, 0}) {
    form->SetCheckValue("chkOption", value);
    EXPECT_EQ(form->CheckValue("chkOption"), value);
  }
  form->Show();
  auto& box = static_cast<QCheckBox&>(Control(*form, "chkOption"));
  const struct {
    int before, after;
  } clicks[] = {{2, 1}, {1, 0}, {0, 1}};
  for (const auto& c : clicks) {
    form->SetCheckValue("chkOption", c.before);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(form->CheckValue("chkOption"), c.after) << "clicked at " << c.before;
  }
}

TEST_F(QtForms, ATimerTicksOnlyWhileItIsOn) {
  EXPECT_FALSE(form->TimerEnabled("tmrFast"));
  QTest::qWait(60);
  EXPECT_TRUE(events.timers.empty()) << "a timer ticked before it was turned on";
  form->SetTimerEnabled("tmrFast", true);
  EXPECT_TRUE(form->TimerEnabled("tmrFast"));
  EXPECT_TRUE(EventuallyTrue([&] { return events.timers.size() >= 2; }));
  EXPECT_EQ(events.timers.front(), "tmrFast");
  form->SetTimerEnabled("tmrFast", false);
  EXPECT_FALSE(form->TimerEnabled("tmrFast"));
  const size_t ticks = events.timers.size();
  QTest::qWait(60);
  EXPECT_EQ(events.timers.size(), ticks);
}

TEST_F(QtForms, ANewIntervalStartsARunningTimerAgainAndLeavesAStoppedOneOff) {
  form->SetTimerEnabled("tmrFast", true);
  ASSERT_TRUE(EventuallyTrue([&] { return !events.timers.empty(); }));
  QElapsedTimer since;
  since.start();
  form->SetTimerInterval("tmrFast", 250);
  const size_t ticks = events.timers.size();
  EXPECT_TRUE(EventuallyTrue([&] { return events.timers.size() > ticks; }));
  // Never early: a timer set for the turn of a second must not wake before it.
  EXPECT_GE(since.elapsed(), 250);

  form->SetTimerEnabled("tmrFast", false);
  form->SetTimerInterval("tmrFast", 20);
  EXPECT_FALSE(form->TimerEnabled("tmrFast"));
  const size_t stopped = events.timers.size();
  QTest::qWait(60);
  EXPECT_EQ(events.timers.size(), stopped);
}

TEST_F(QtForms, ButtonAndLabelClicksReachTheOwnerByName) {
  form->Show();
  QTest::mouseClick(&Control(*form, "cmdGo"), Qt::LeftButton);
  QTest::mouseClick(&Control(*form, "lblNote"), Qt::LeftButton);
  // A press on the label that is let go elsewhere is no click.
  QWidget& label = Control(*form, "lblNote");
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 200));
  EXPECT_EQ(events.clicks, (std::vector<std::string>{"cmdGo", "lblNote"}));
}

// The user's choices are heard as clicks, so that the program can save them as they are made;
// what the program sets itself is not.
TEST_F(QtForms, TheUsersChoiceInAListAndAClickOnABoxAreClicksAndTheProgramsAreNot) {
  for (const char* entry : {"All Interfaces", "lo ", "eth0 "}) form->ListAdd("cmbChoice", entry);
  form->Show();
  form->SetListIndex("cmbChoice", 1);
  form->SetCheckValue("chkOption", 1);
  EXPECT_TRUE(events.clicks.empty());

  auto& list = static_cast<QComboBox&>(Control(*form, "cmbChoice"));
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(form->ListIndex("cmbChoice"), 2);
  QTest::mouseClick(&Control(*form, "chkOption"), Qt::LeftButton);
  QTest::keyClick(&Control(*form, "chkOption"), Qt::Key_Space);
  EXPECT_EQ(events.clicks, (std::vector<std::string>{"cmbChoice", "chkOption", "chkOption"}));
  EXPECT_EQ(form->CheckValue("chkOption"), 1);
}

TEST_F(QtForms, AMoveOfTheWindowIsHeard) {
  form->Show();
  ASSERT_TRUE(EventuallyTrue([&] { return form->Visible(); }));
  const int before = events.moves;
  form->Move(form->Left() + 450, form->Top() + 300);
  EXPECT_TRUE(EventuallyTrue([&] { return events.moves > before; }));
}

TEST_F(QtForms, ALaterStartsRequestReachesEveryFormOfTheListeningCopy) {
  char folder[] = "/tmp/lintrel-qt-run-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string oldRuntime = old ? old : "";
  setenv("XDG_RUNTIME_DIR", folder, 1);
  HeardEvents otherEvents;
  auto other = TheUi().CreateForm(TestLayout(), otherEvents);

  TheUi().ListenForShowRequests();
  EXPECT_TRUE(TheUi().AskRunningCopyToShow());
  EXPECT_TRUE(EventuallyTrue([&] { return events.showRequests == 1 && otherEvents.showRequests == 1; }));

  if (old) setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1); else unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(folder);
}

TEST_F(QtForms, ARightClickOnTheWindowItsLabelsOrItsPictureAsksForItsContextMenu) {
  form->Show();
  QWidget& window = ClientArea(*form);
  // Through the native window, as the system's clicks come, so that Qt makes its context menu
  // events of them.
  const auto click = [&](Qt::MouseButton button, QPoint at) {
    QTest::mouseClick(window.windowHandle(), button, {}, at);
    QCoreApplication::processEvents();
  };
  const QPoint label = Control(*form, "lblNote").geometry().center();
  click(Qt::LeftButton, label);
  EXPECT_EQ(events.contextMenus, 0);
  click(Qt::RightButton, label);
  EXPECT_EQ(events.contextMenus, 1);
  EXPECT_EQ(events.clicks, std::vector<std::string>{"lblNote"}) << "a right click is no click";
  // The picture lets the mouse through to the window; the window's bare corner is its own.
  click(Qt::RightButton, Control(*form, "IMGB").geometry().center());
  click(Qt::RightButton, QPoint(window.width() - 2, window.height() - 2));
  EXPECT_EQ(events.contextMenus, 3);
}

TEST_F(QtForms, ARefusedCloseKeepsTheWindow) {
  form->Show();
  ClientArea(*form).close();
  EXPECT_EQ(events.closeRequests, std::vector<int>{kUnloadFormControlMenu});
  EXPECT_TRUE(form->Visible());
  QTest::qWait(20);
  EXPECT_EQ(events.closings, 0);
}

TEST_F(QtForms, AnAcceptedCloseIsHeardAfterwardsAndTheOwnerMayDestroyTheFormThen) {
  events.refuseClose = false;
  events.whenClosed = [&] { form.reset(); };
  form->Show();
  ClientArea(*form).close();
  EXPECT_EQ(events.closeRequests, std::vector<int>{kUnloadFormControlMenu});
  EXPECT_EQ(events.closings, 0) << "heard while Qt still handled the close";
  EXPECT_TRUE(EventuallyTrue([&] { return events.closings == 1; }));
  EXPECT_EQ(form, nullptr);
  QTest::qWait(20);
  EXPECT_EQ(events.closings, 1);
}

TEST_F(QtForms, ActivationIsHeardWhenTheWindowGetsTheInput) {
  HeardEvents otherEvents;
  auto other = TheUi().CreateForm(TestLayout(), otherEvents);
  other->Show();
  form->Show();
  TheUi().SetForegroundWindow(form->Handle());
  EXPECT_TRUE(EventuallyTrue([&] { return events.activations >= 1; }));
  EXPECT_EQ(TheUi().GetForegroundWindow(), form->Handle());
  const int before = events.activations;
  TheUi().SetForegroundWindow(other->Handle());
  EXPECT_TRUE(EventuallyTrue([&] { return otherEvents.activations >= 1; }));
  EXPECT_EQ(events.activations, before) << "losing the input is no activation";
}

#ifndef NDEBUG
TEST(QtFormsDeathTest, AMisnamedControlTimerOrMenuStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HeardEvents events;
  auto form = TheUi().CreateForm(TestLayout(), events);
  EXPECT_DEATH(form->SetText("lblMissing", "x"), "lblMissing");
  EXPECT_DEATH(form->ListIndex("lblNote"), "lblNote");
  EXPECT_DEATH(form->SetTimerEnabled("tmrMissing", true), "tmrMissing");
  EXPECT_DEATH(form->SetTimerInterval("tmrMissing", 5), "tmrMissing");
  EXPECT_DEATH(form->PopupMenu("mnuMissing"), "mnuMissing");
}
#endif

}  // namespace
}  // namespace lintrel::qt::test
