// SPDX-License-Identifier: MIT
#pragma once
#include <QApplication>
#include <QPoint>
#include <QSocketNotifier>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/end_signals.h"
#include "platform/qt/screen_watch.h"
#include "platform/ui.h"

namespace lintrel::qt {

class QtForm;

// The sizes of the program's icon in assets/icons, as installed.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The window services on Qt Widgets. The QApplication comes to life on the first call that
// needs it, so that the program's command-line switches run without any display.
class QtUi : public Ui {
 public:
  QtUi(int& argc, char** argv);
  ~QtUi() override;

  std::unique_ptr<Form> CreateForm(const FormLayout& layout, FormEvents& events) override;
  int MessageBox(const std::string& text, int buttons, const std::string& caption) override;
  void DoEvents() override;
  int RunMessageLoop() override;
  void ListenForShowRequests() override;
  bool AskRunningCopyToShow() override;

  int TwipsPerPixelX() override;
  int TwipsPerPixelY() override;
  TwipsRect WorkArea(WindowHandle window) override;
  std::vector<TwipsRect> MonitorAreasTwips() override;

  WindowHandle GetForegroundWindow() override;
  bool SetForegroundWindow(WindowHandle window) override;

  bool GetExtendedStyle(WindowHandle window, int32_t* style) override;
  bool SetExtendedStyle(WindowHandle window, int32_t style) override;
  bool SetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha,
                                  uint32_t flags) override;
  bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                    uint32_t flags) override;

  QApplication& Application();
  const QIcon& ProgramIcon();
  // Where the next pop-up menu opens: a tray host's place for it while the host's click is being
  // handled (none afterwards), else the pointer.
  void SetNextPopupPlace(std::optional<QPoint> place) { popupPlace_ = place; }
  QPoint PopupPlace() const;
  // The live form with this handle, or none.
  QtForm* FindForm(WindowHandle window) const;
  void Forget(QtForm* form);

 private:
  // Asks every form to close because the user's session ends; true when one refused.
  bool EndOfSession();
  // Tells every form that the monitors changed.
  void DisplayChanged();

  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<QIcon> programIcon_;
  std::vector<QtForm*> forms_;
  std::unique_ptr<EndSignals> endSignals_;
  std::unique_ptr<ScreenWatch> screenWatch_;
  std::optional<QPoint> popupPlace_;
  // The socket on which later starts ask this copy to show itself.
  int showSocket_ = -1;
  std::unique_ptr<QSocketNotifier> showRequests_;
};

}  // namespace lintrel::qt
