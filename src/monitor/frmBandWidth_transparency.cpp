// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth.h"
#include "monitor/translucency.h"

namespace lintrel {

// Opaque while the window has the user's input, translucent while another window has it; the
// box turns the second half on. A window never in front since the start stays opaque.
void frmBandWidth::SetTransparency() {
  const WindowHandle window = form_->Handle();
  if (form_->CheckValue(chkTransparent) == 0) {
    if (OpaqueActive_) return;
    RemoveTranslucency(platform_.ui, window);
  }
  if (platform_.ui.GetForegroundWindow() == window) {
    if (!OpaqueActive_) {
      RemoveTranslucency(platform_.ui, window);
      OpaqueActive_ = true;
    }
  } else if (OpaqueActive_) {
    OpaqueActive_ = false;
    ApplyTranslucency(platform_.ui, window, kTranslucentAlpha);
  }
}

}  // namespace lintrel
