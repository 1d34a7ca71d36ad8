// SPDX-License-Identifier: MIT
// The Qt backend's forms: the client area and the events a user causes (the cases both
// backends share are in tests/backend).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "backend/window_backend.h"
#include "platform/qt/qt_form.h"
#include "qt_test_ui.h"

namespace lintrel::qt::test {
namespace {

class QtForms : public ::testing::Test {
 protected:
  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(lintrel::test::FormControlsLayout(), events);
};

TEST_F(QtForms, TheClientAreaHasTheLayoutsSize) {
  EXPECT_EQ(ClientArea(*form).size(), QSize(200, 100));
}

TEST_F(QtForms, AClickOnACheckBoxOnlyChecksOrUnchecks) {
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

// The list of a drop-down list is made only when it first drops down, and then shows in the
// box's own font as a list made at once would.
TEST(QtDropDownLists, TheListIsMadeWhenItFirstDropsDownInTheListsFont) {
  FormLayout layout = lintrel::test::FormControlsLayout();
  for (ControlLayout& control : layout.controls)
    if (control.name == "cmbChoice") control.font = {"DejaVu Serif", 14, true};
  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(layout, events);
  for (const char* entry : {"All Interfaces", "lo "}) form->ListAdd("cmbChoice", entry);
  form->SetListIndex("cmbChoice", 1);
  form->Show();
  auto& list = static_cast<QComboBox&>(Control(*form, "cmbChoice"));
  ASSERT_NE(list.font(), QApplication::font()) << "the case needs a font of the list's own";
  EXPECT_EQ(list.findChild<QAbstractItemView*>(), nullptr) << "made before it dropped down";

  list.showPopup();
  const QAbstractItemView* view = list.findChild<QAbstractItemView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->font(), list.font());
  list.hidePopup();
  EXPECT_EQ(form->ListIndex("cmbChoice"), 1);
  // Once made, the list follows the box's font.
  list.setFont(QFont("DejaVu Sans", 9));
  EXPECT_EQ(view->font(), list.font());
}

// A pop-up menu is made when it first pops up, with the layout's entries; the tray offers the
// first menu's entries from the layout before then.
TEST(QtPopupMenus, AMenuIsMadeWhenItFirstPopsUpAndTheTrayOffersItsEntriesBefore) {
  FormLayout layout = lintrel::test::FormControlsLayout();
  layout.menus = {{"mnuTray", {{"mnuOpen", "&Open"}, {"mnuBar", "", true}, {"mnuExit", "E&xit"}}},
                  {"mnuOther", {{"mnuAbout", "&About"}}}};
  HeardEvents events;
  std::unique_ptr<Form> form = TheUi().CreateForm(layout, events);
  auto& qtForm = static_cast<QtForm&>(*form);
  EXPECT_EQ(ClientArea(*form).findChild<QMenu*>(), nullptr) << "made before it popped up";
  ASSERT_NE(qtForm.TrayMenu(), nullptr);
  EXPECT_EQ(qtForm.TrayMenu()->name, "mnuTray");

  form->Show();
  QTimer::singleShot(0, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  form->PopupMenu("mnuTray");
  const auto* menu = ClientArea(*form).findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  std::vector<std::pair<QString, QString>> entries;
  for (const QAction* action : menu->actions())
    entries.emplace_back(action->objectName(), action->text());
  EXPECT_EQ(entries, (std::vector<std::pair<QString, QString>>{
                         {"mnuOpen", "&Open"}, {"", ""}, {"mnuExit", "E&xit"}}));
  EXPECT_TRUE(menu->actions().at(1)->isSeparator());
  EXPECT_TRUE(events.menus.empty()) << "a menu closed without a choice chose nothing";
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
  auto other = TheUi().CreateForm(lintrel::test::FormControlsLayout(), otherEvents);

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

#ifndef NDEBUG
TEST(QtFormsDeathTest, AMisnamedControlTimerOrMenuStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HeardEvents events;
  auto form = TheUi().CreateForm(lintrel::test::FormControlsLayout(), events);
  EXPECT_DEATH(form->SetText("lblMissing", "x"), "lblMissing");
  EXPECT_DEATH(form->ListIndex("lblNote"), "lblNote");
  EXPECT_DEATH(form->SetTimerEnabled("tmrMissing", true), "tmrMissing");
  EXPECT_DEATH(form->SetTimerInterval("tmrMissing", 5), "tmrMissing");
  EXPECT_DEATH(form->PopupMenu("mnuMissing"), "mnuMissing");
}
#endif

}  // namespace
}  // namespace lintrel::qt::test
