// SPDX-License-Identifier: MIT
// What either window backend's forms do for the core through the Form calls alone: the controls
// named in the layout's order, texts kept as given, a list's choice, a check box's three values,
// activation as the window gets the input, and the user's close: refused, or heard once it is
// done.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/window_backend.h"

namespace lintrel::test {
namespace {

struct HeardActivations : FormEvents {
  void OnActivate() override { ++activations; }
  bool OnQueryUnload(int unloadMode) override {
    closeRequests.push_back(unloadMode);
    return refuseClose;
  }
  void OnClosed() override {
    ++closings;
    if (whenClosed) whenClosed();
  }
  int activations = 0, closings = 0;
  std::vector<int> closeRequests;
  bool refuseClose = true;
  std::function<void()> whenClosed;
};

class FormControlsContract : public ::testing::Test {
 protected:
  std::unique_ptr<WindowBackend> backend = MakeWindowBackend();
  HeardActivations events;
  std::unique_ptr<Form> form = backend->TheUi().CreateForm(FormControlsLayout(), events);
};

TEST_F(FormControlsContract, AFormIsMadeHiddenWithItsCaptionAndItsControlsInTheLayoutsOrder) {
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->Caption(), "");
  form->SetCaption("Quen Lintrel Größe ✓");
  EXPECT_EQ(form->Caption(), "Quen Lintrel Größe ✓");
  EXPECT_EQ(form->ControlNames(),
            (std::vector<std::string>{"IMGB", "lblNote", "cmbChoice", "chkOption", "cmdGo"}));
}

TEST_F(FormControlsContract, LabelsAndButtonsKeepTheirTexts) {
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

TEST_F(FormControlsContract, AListChoosesNothingUntilToldAndRefusesAnIndexOutsideItsEntries) {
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

TEST_F(FormControlsContract, ACheckBoxHoldsThreeValues) {
  for (int value : {1, 2, 0}) {
    form->SetCheckValue("chkOption", value);
    EXPECT_EQ(form->CheckValue("chkOption"), value);
  }
}

TEST_F(FormControlsContract, ActivationIsHeardWhenTheWindowGetsTheInput) {
  HeardActivations otherEvents;
  auto other = backend->TheUi().CreateForm(FormControlsLayout(), otherEvents);
  other->Show();
  form->Show();
  backend->TheUi().SetForegroundWindow(form->Handle());
  EXPECT_TRUE(backend->Eventually([&] { return events.activations >= 1; }));
  EXPECT_EQ(backend->TheUi().GetForegroundWindow(), form->Handle());
  const int before = events.activations;
  backend->TheUi().SetForegroundWindow(other->Handle());
  EXPECT_TRUE(backend->Eventually([&] { return otherEvents.activations >= 1; }));
  EXPECT_EQ(events.activations, before) << "losing the input is no activation";
}

TEST_F(FormControlsContract, ARefusedCloseKeepsTheWindow) {
  form->Show();
  backend->UserCloses(*form);
  EXPECT_TRUE(backend->Eventually([&] { return !events.closeRequests.empty(); }));
  EXPECT_EQ(events.closeRequests, std::vector<int>{kUnloadFormControlMenu});
  EXPECT_TRUE(form->Visible());
  backend->Wait(20);
  EXPECT_EQ(events.closings, 0);
}

TEST_F(FormControlsContract, AnAcceptedCloseIsHeardAfterwardsAndTheOwnerMayDestroyTheFormThen) {
  events.refuseClose = false;
  events.whenClosed = [&] { form.reset(); };
  form->Show();
  backend->UserCloses(*form);
  EXPECT_EQ(events.closings, 0) << "heard while the backend still handled the close";
  EXPECT_TRUE(backend->Eventually([&] { return events.closings == 1; }));
  EXPECT_EQ(events.closeRequests, std::vector<int>{kUnloadFormControlMenu});
  EXPECT_EQ(form, nullptr);
  backend->Wait(20);
  EXPECT_EQ(events.closings, 1);
}

}  // namespace

FormLayout FormControlsLayout() {
  FormLayout layout;
  layout.name = "frmTest";
  layout.clientWidth = 3000;
  layout.clientHeight = 1500;
  ControlLayout label = PlacedControl("lblNote", ControlKind::Label, 0, 0, 1500, 285);
  label.caption = "Note";
  ControlLayout list = PlacedControl("cmbChoice", ControlKind::DropDownList, 0, 300, 1500, 345);
  ControlLayout box = PlacedControl("chkOption", ControlKind::CheckBox, 1600, 300, 195, 165);
  ControlLayout button = PlacedControl("cmdGo", ControlKind::Button, 1600, 0, 315, 315);
  button.caption = "i";
  ControlLayout image = PlacedControl("IMGB", ControlKind::Image, 2000, 0, 375, 345);
  layout.controls = {image, label, list, box, button};
  return layout;
}

}  // namespace lintrel::test
