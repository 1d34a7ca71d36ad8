// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth.h"
#include "monitor/monitor_place.h"

namespace lintrel {

// A monitor unplugged or a resolution lowered can leave the window where nobody sees it, shown
// or waiting in the tray. Nothing is saved here: the saved place stays the user's until a close
// saves where the window then stands.
void frmBandWidth::KeepOnMonitors() {
  const WindowPlace now{form_->Left(), form_->Top()};
  const WindowPlace kept =
      PlaceOnMonitors(now, form_->Width(), form_->Height(), platform_.ui.MonitorAreasTwips());
  if (kept != now) form_->Move(kept.left, kept.top);
}

}  // namespace lintrel
