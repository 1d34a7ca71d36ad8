// SPDX-License-Identifier: MIT
#pragma once
// The system's header, without the macros that would rename Ui::MessageBox and
// DrawingSurface::DrawText in the files that see both (the W and A calls are named in full here).
#include <windows.h>
// The shell's calls need the definitions above.
#include <shellapi.h>
#undef MessageBox
#undef DrawText
