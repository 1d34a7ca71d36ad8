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
    // Runs at every tick while the box is clear and the window is behind: a window already
    // opaque needs no call (the system would refuse the alpha of a window no longer layered).
    if (translucent_) MakeOpaque(window);
  }
  if (platform_.ui.GetForegroundWindow() == window) {
    if (!OpaqueActive_) {
      MakeOpaque(window);
      OpaqueActive_ = true;
    }
  } else if (OpaqueActive_) {
    OpaqueActive_ = false;
    ApplyTranslucency(platform_.ui, window, kTranslucentAlpha);
    translucent_ = true;
  }
}

void frmBandWidth::MakeOpaque(WindowHandle window) {
  RemoveTranslucency(platform_.ui, window);
  translucent_ = false;
}

}  // namespace lintrel
