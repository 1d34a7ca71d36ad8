// SPDX-License-Identifier: MIT
#include "platform/qt/qt_ui.h"

#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/qt/display_check.h"
#include "platform/qt/file_limit.h"
#include "platform/qt/qt_form.h"

// Qt's resources in a static library register only when something names them.
static void RegisterResources() { Q_INIT_RESOURCE(lintrel); }

namespace lintrel::qt {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Wayland lets no client place its own window or keep it above the others, which the saved
// position and the topmost placement need; XWayland does both. Native Wayland stays the fallback
// for a session without XWayland, where the program would otherwise not start at all. A platform
// the user chose wins.
void PreferXcbOnWayland() {
  if (Set("QT_QPA_PLATFORM")) return;
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const bool wayland = Set("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0);
  if (wayland) setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}

int TwipsPerPixel(qreal dotsPerInch) {
  if (dotsPerInch <= 0) return 15;
  return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
}

}  // namespace

QtUi::QtUi(int& argc, char** argv) : argc_(argc), argv_(argv) {}

QtUi::~QtUi() = default;

QApplication& QtUi::Application() {
  if (application_) return *application_;
  PreferXcbOnWayland();
  // First: the display check itself opens a connection.
  EndUnlessEnoughFilesMayOpen();
  EndUnlessDisplayReachable(argc_, argv_);
  application_ = std::make_unique<QApplication>(argc_, argv_);
  RegisterResources();
  // The monitor window hides into the tray; that is no reason to end.
  QApplication::setQuitOnLastWindowClosed(false);
  // The end of the user's session asks every form, as Windows does with its end-session query.
  QObject::connect(application_.get(), &QGuiApplication::commitDataRequest,
                   [this](QSessionManager& manager) {
                     if (EndOfSession()) manager.cancel();
                   });
  // Without a session manager the end of the session comes as a signal: the same question, and
  // the program ends whatever the answer, as the signal asks.
  endSignals_ = std::make_unique<EndSignals>([this] {
    EndOfSession();
    QApplication::quit();
  });
  // Starting with the session is the program's own autorun setting, not the session's.
  QObject::connect(
      application_.get(), &QGuiApplication::saveStateRequest,
      [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
  return *application_;
}

bool QtUi::EndOfSession() {
  // A handler may end the program or take a form away: ask by handle.
  std::vector<WindowHandle> handles;
  for (QtForm* form : forms_) handles.push_back(form->Handle());
  bool refused = false;
  for (WindowHandle handle : handles)
    if (QtForm* form = FindForm(handle); form && form->RequestClose(kUnloadAppWindows))
      refused = true;
  return refused;
}

const QIcon& QtUi::ProgramIcon() {
  Application();
  if (!programIcon_) programIcon_ = std::make_unique<QIcon>(":/lintrel.png");
  return *programIcon_;
}

std::unique_ptr<Form> QtUi::CreateForm(const FormSpec& layout, FormEvents& events) {
  Application();
  auto form = std::make_unique<QtForm>(*this, layout, events);
  forms_.push_back(form.get());
  return form;
}

QtForm* QtUi::FindForm(WindowHandle window) const {
  for (QtForm* form : forms_)
    if (form->Handle() == window) return form;
  return nullptr;
}

void QtUi::Forget(QtForm* form) { std::erase(forms_, form); }

int QtUi::MessageBox(const std::string& text, int buttons, const std::string& caption) {
  Application();
  const bool okCancel = buttons == kMbOkCancel;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                  QString::fromStdString(text),
                  okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowIcon(ProgramIcon());
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(okCancel ? QMessageBox::Cancel : QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok ? kIdOk : kIdCancel;
}

void QtUi::DoEvents() {
  Application();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int QtUi::RunMessageLoop() { return Application().exec(); }

int QtUi::ScreenWidthTwips() {
  Application();
  return QGuiApplication::primaryScreen()->geometry().width() * TwipsPerPixelX();
}

int QtUi::ScreenHeightTwips() {
  Application();
  return QGuiApplication::primaryScreen()->geometry().height() * TwipsPerPixelY();
}

int QtUi::TwipsPerPixelX() {
  Application();
  return TwipsPerPixel(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
}

int QtUi::TwipsPerPixelY() {
  Application();
  return TwipsPerPixel(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

// 0 while another program's window has the input.
WindowHandle QtUi::GetForegroundWindow() {
  Application();
  return reinterpret_cast<WindowHandle>(QApplication::activeWindow());
}

bool QtUi::SetForegroundWindow(WindowHandle window) {
  QtForm* form = FindForm(window);
  if (!form) return false;
  form->SetForeground();
  return true;
}

bool QtUi::GetExtendedStyle(WindowHandle window, int32_t* style) {
  QtForm* form = FindForm(window);
  if (!form || !style) return false;
  *style = form->ExtendedStyle();
  return true;
}

bool QtUi::SetExtendedStyle(WindowHandle window, int32_t style) {
  QtForm* form = FindForm(window);
  if (!form) return false;
  form->SetExtendedStyle(style);
  return true;
}

// Only the alpha is supported: a colour key has no counterpart in a window's opacity.
bool QtUi::SetLayeredWindowAttributes(WindowHandle window, uint32_t /*colourKey*/, uint8_t alpha,
                                      uint32_t flags) {
  QtForm* form = FindForm(window);
  return form && flags == kLayeredAlpha && form->SetAlpha(alpha);
}

// Only the topmost placement that keeps place and size is supported.
bool QtUi::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int /*x*/, int /*y*/,
                        int /*cx*/, int /*cy*/, uint32_t flags) {
  QtForm* form = FindForm(window);
  const uint32_t keepPlace = kSwpNoSize | kSwpNoMove;
  if (!form || insertAfter != kHwndTopmost || (flags & keepPlace) != keepPlace) return false;
  form->MakeTopmost();
  return true;
}

}  // namespace lintrel::qt
