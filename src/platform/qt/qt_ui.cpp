// SPDX-License-Identifier: MIT
#include "platform/qt/qt_ui.h"

#include <QCursor>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include <unistd.h>

#include "platform/linux/runtime_folder.h"
#include "platform/linux/show_requests.h"
#include "platform/qt/display_check.h"
#include "platform/qt/file_limit.h"
#include "platform/qt/platform_choice.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_pictures.h"

// Qt's resources in a static library register only when something names them.
static void RegisterResources() {
  Q_INIT_RESOURCE(lintrel);
  Q_INIT_RESOURCE(skin);
  Q_INIT_RESOURCE(icon);
}

namespace lintrel::qt {

namespace {

constexpr const char* kDesktopFileName = "io.github.lintrel.Lintrel";

int TwipsPerPixel(qreal dotsPerInch) {
  if (dotsPerInch <= 0) return 15;
  return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
}

}  // namespace

QtUi::QtUi(int& argc, char** argv) : argc_(argc), argv_(argv) {}

QtUi::~QtUi() {
  showRequests_.reset();
  if (showSocket_ >= 0) close(showSocket_);
}

QApplication& QtUi::Application() {
  if (application_) return *application_;
  ChoosePlatform();
  // First: the display check itself opens a connection.
  EndUnlessEnoughFilesMayOpen();
  EndUnlessDisplayReachable(argc_, argv_);
  // Through shared memory, Qt waits for the X server before it paints again where it last put
  // an image: a round trip at every tick for the figures that change, dearer than sending their
  // few thousand pixels over the connection.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  application_ = std::make_unique<QApplication>(argc_, argv_);
  RegisterResources();
  // The Wayland app id, and what docks and trays match with the desktop entry.
  QGuiApplication::setDesktopFileName(kDesktopFileName);
  if (OnWayland()) TellOfWaylandLimits();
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
  screenWatch_ = std::make_unique<ScreenWatch>([this] { DisplayChanged(); });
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

// A handler may take a form away: ask by handle.
void QtUi::DisplayChanged() {
  std::vector<WindowHandle> handles;
  for (QtForm* form : forms_) handles.push_back(form->Handle());
  for (WindowHandle handle : handles)
    if (QtForm* form = FindForm(handle)) form->DisplayChanged();
}

const QIcon& QtUi::ProgramIcon() {
  Application();
  if (!programIcon_) {
    // Every size installed, so that a tray, a task bar or a scaled screen picks the nearest
    // rather than enlarging the 32-pixel one.
    programIcon_ = std::make_unique<QIcon>();
    for (int size : kIconSizes) programIcon_->addPixmap(CarriedIcon(size));
  }
  return *programIcon_;
}

std::unique_ptr<Form> QtUi::CreateForm(const FormLayout& layout, FormEvents& events) {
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

// Without a place to listen the program runs as before: a later start then just ends.
void QtUi::ListenForShowRequests() {
  Application();
  if (showSocket_ >= 0) return;
  std::string why;
  const std::string folder = PrivateRuntimeFolder(why);
  if (folder.empty() || (showSocket_ = OpenShowRequestSocket(folder)) < 0) return;
  showRequests_ = std::make_unique<QSocketNotifier>(showSocket_, QSocketNotifier::Read);
  QObject::connect(showRequests_.get(), &QSocketNotifier::activated, [this] {
    if (!TakeShowRequests(showSocket_)) return;
    // A handler may take a form away: ask by handle.
    std::vector<WindowHandle> handles;
    for (QtForm* form : forms_) handles.push_back(form->Handle());
    for (WindowHandle handle : handles)
      if (QtForm* form = FindForm(handle)) form->HearShowRequest();
  });
}

// Needs no display: the running copy shows the window on its own.
bool QtUi::AskRunningCopyToShow() {
  std::string why;
  const std::string folder = PrivateRuntimeFolder(why);
  return !folder.empty() && SendShowRequest(folder);
}

int QtUi::TwipsPerPixelX() {
  Application();
  return TwipsPerPixel(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
}

int QtUi::TwipsPerPixelY() {
  Application();
  return TwipsPerPixel(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

TwipsRect QtUi::WorkArea(WindowHandle window) {
  Application();
  const QtForm* form = FindForm(window);
  const QScreen* screen = form ? form->Screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  const int x = TwipsPerPixelX(), y = TwipsPerPixelY();
  return {area.x() * x, area.y() * y, area.width() * x, area.height() * y};
}

// Qt's logical pixels, the units forms are placed in, at the primary screen's twips per pixel.
std::vector<TwipsRect> QtUi::MonitorAreasTwips() {
  Application();
  const int x = TwipsPerPixelX(), y = TwipsPerPixelY();
  std::vector<TwipsRect> areas;
  const auto add = [&](const QScreen* screen) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x() * x, area.y() * y, area.width() * x, area.height() * y});
  };
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) add(primary);
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary) add(screen);
  return areas;
}

// A host's place of (0, 0) is no place: some hosts send it when they know none.
QPoint QtUi::PopupPlace() const {
  if (popupPlace_ && !popupPlace_->isNull()) return *popupPlace_;
  return QCursor::pos();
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
