// SPDX-License-Identifier: MIT
#include "monitor/translucency.h"

namespace lintrel {

int32_t ApplyTranslucency(Ui& ui, WindowHandle window, int16_t alpha) {
  if (alpha < 0 || alpha > 255) return kLayeredBadAlpha;
  bool ok = false;
  int32_t style = 0;
  // Without the current style, writing one would wipe the window's other styles (topmost among
  // them): the step is skipped instead.
  if (ui.GetExtendedStyle(window, &style))
    ok = ui.SetExtendedStyle(window, style | kExStyleLayered);
  ok = ui.SetLayeredWindowAttributes(window, 0, static_cast<uint8_t>(alpha), kLayeredAlpha) && ok;
  return ok ? kLayeredDone : kLayeredFailed;
}

int32_t RemoveTranslucency(Ui& ui, WindowHandle window) {
  bool ok = false;
  int32_t style = 0;
  if (ui.GetExtendedStyle(window, &style))
    ok = ui.SetExtendedStyle(window, style & ~kExStyleLayered);
  // The window is no longer layered, so this has no visible effect (and the system may refuse it).
  ok = ui.SetLayeredWindowAttributes(window, 0, 0, kLayeredAlpha) && ok;
  return ok ? kLayeredDone : kLayeredFailed;
}

void SetTopMost(Ui& ui, Form& window) {
  ui.SetWindowPos(window.Handle(), kHwndTopmost, 0, 0, 0, 0, kSwpNoSize | kSwpNoMove);
}

}  // namespace lintrel
