// SPDX-License-Identifier: MIT
// A window with the program's own push button captioned "&Go", which says "Click" on standard
// output at each of its clicks, and an ordinary button beside it to hold the focus: the access
// key of a real button, for the end-to-end tests of both platforms.
#include <cstdio>
#include <string>

#include "look/Command.h"
#include "platform/desktop.h"

namespace {

using namespace lintrel;

// The window raises nothing the test needs: the button hears its own events.
class QuietWindow : public FormEvents {};

FormLayout Layout() {
  FormLayout layout;
  layout.name = "frmGo";
  layout.caption = "Go";
  layout.clientWidth = 3000;
  layout.clientHeight = 1200;
  layout.centred = true;
  ControlLayout go;
  go.name = "cmdGo";
  go.kind = ControlKind::Custom;
  go.left = 300, go.top = 450, go.width = 1080, go.height = 375;
  ControlLayout other;
  other.name = "cmdOther";
  other.kind = ControlKind::Button;
  other.caption = "Other";
  other.left = 1620, other.top = 450, other.width = 1080, other.height = 375;
  layout.controls = {go, other};
  return layout;
}

}  // namespace

int main(int argc, char** argv) {
  const auto ui = MakeDesktopUi(argc, argv);
  const auto pictures = MakeDesktopPictures(*ui);
  CommandImages images;
  for (std::size_t i = 0; i < images.size(); ++i)
    images[i] = pictures->DecodeButtonImage(kCommandImageNames[i]);
  QuietWindow events;
  const auto form = ui->CreateForm(Layout(), events);
  const FontChoice font{"MS Sans Serif", 8.25, false};
  PropertyTable store({{"Caption", std::string("&Go")}, {"Font", font}}, font);
  Command go(form->CustomControl("cmdGo"), store, images, [] {
    std::puts("Click");
    std::fflush(stdout);
  });
  go.LoadProperties();
  go.Initialize();
  form->Show();
  return ui->RunMessageLoop();
}
