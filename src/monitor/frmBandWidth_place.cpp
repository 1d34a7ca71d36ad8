// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth.h"
#include "monitor/monitor_place.h"

namespace lintrel {

// A monitor unplugged or a resolution lowered can leave the window where nobody sees it, shown
// or waiting in the tray. Nothing is saved here: the saved place stays the user's (the monitor
// may come back) until the user moves the window or a close saves where it then stands. The
// place kept is taken as the one saved, so that the move it makes is not saved as the user's.
void frmBandWidth::KeepOnMonitors() {
  const WindowPlace now{form_->Left(), form_->Top()};
  const WindowPlace kept =
      PlaceOnMonitors(now, form_->Width(), form_->Height(), platform_.ui.MonitorAreasTwips());
  if (kept == now) return;
  form_->Move(kept.left, kept.top);
  placeLeft_ = kept.left;
  placeTop_ = kept.top;
}

}  // namespace lintrel
