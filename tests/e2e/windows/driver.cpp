// SPDX-License-Identifier: MIT
// A small Win32 program that the end-to-end scripts use to look at and drive the real Lintrel.exe
// under Wine, as another program on the same desktop would: it finds windows by caption, reads
// their state, styles and children, and posts them the messages a user's actions cause.
//
//   info <caption>                  the window's state, one key=value a line
//   wait <caption> <seconds> <condition>
//        exists gone visible hidden iconic normal foreground topmost opaque alpha=<n>
//   children <caption>              class, id, client rectangle, text, check state of each child
//   items <caption>                 the first drop-down list: count, selection, whether it is
//                                   dropped down, entries
//   syscommand <caption> close|minimize
//   click <caption> <class> [<text>]   clicks the first such child (empty text allowed)
//   activate <caption>              brings the window to the foreground
//   hold <seconds>                  shows a window of its own in the foreground meanwhile
//   menu                            waits for an open pop-up menu, prints its rectangle
//   tip                             waits for a shown tooltip of any program (the tray's are
//                                   explorer.exe's), prints its text, line breaks as \n
//   count <caption>                 how many top-level windows have the caption
//   forget-icon <caption>           has the shell drop the window's tray icon (id 1), as a
//                                   restarted Explorer has forgotten it
//   taskbar-created                 tells every window the taskbar is back, as Explorer does
//   version <file>                  the file's version record: numbers and product name
//   monitors                        each monitor the system reports: its rectangle and work
//                                   area, "left top right bottom" each, the primary first
//
// Exit status: 0 done or condition met, 1 not found or timed out, 2 wrong use.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// The shell's calls need the definitions above.
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

std::string Narrow(const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(strlen(narrow.c_str()));
  return narrow;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

HWND FindTopLevel(const char* caption) { return FindWindowW(nullptr, Widen(caption).c_str()); }

void ForEachChild(HWND parent, const std::function<bool(HWND)>& visit) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!visit(child)) return;
  }
}

struct State {
  HWND window = nullptr;
  bool visible = false, iconic = false, foreground = false;
  LONG exStyle = 0;
  bool layered = false, hasAlpha = false;
  BYTE alpha = 255;
  RECT outer{}, client{};
};

State Look(const char* caption) {
  State state;
  state.window = FindTopLevel(caption);
  if (!state.window) return state;
  state.visible = IsWindowVisible(state.window) != FALSE;
  state.iconic = IsIconic(state.window) != FALSE;
  state.foreground = GetForegroundWindow() == state.window;
  state.exStyle = GetWindowLongW(state.window, GWL_EXSTYLE);
  state.layered = (state.exStyle & WS_EX_LAYERED) != 0;
  COLORREF key = 0;
  DWORD flags = 0;
  if (state.layered && GetLayeredWindowAttributes(state.window, &key, &state.alpha, &flags)) {
    state.hasAlpha = (flags & LWA_ALPHA) != 0;
  }
  GetWindowRect(state.window, &state.outer);
  GetClientRect(state.window, &state.client);
  return state;
}

int Info(const char* caption) {
  const State state = Look(caption);
  if (!state.window) {
    std::fprintf(stderr, "no window \"%s\"\n", caption);
    return 1;
  }
  DWORD process = 0;
  GetWindowThreadProcessId(state.window, &process);
  // The handle tells a window shown again from one made anew.
  std::printf("window=0x%lx\n",
              static_cast<unsigned long>(reinterpret_cast<uintptr_t>(state.window)));
  std::printf("class=%s\n", Narrow(ClassOf(state.window)).c_str());
  std::printf("caption=%s\n", Narrow(TextOf(state.window)).c_str());
  std::printf("process=%lu\n", process);
  std::printf("visible=%d\niconic=%d\nforeground=%d\n", state.visible, state.iconic,
              state.foreground);
  std::printf("style=0x%08lx\n",
              static_cast<unsigned long>(GetWindowLongW(state.window, GWL_STYLE)));
  std::printf("exstyle=0x%08lx\n", static_cast<unsigned long>(state.exStyle));
  std::printf("topmost=%d\nlayered=%d\n", (state.exStyle & WS_EX_TOPMOST) != 0, state.layered);
  if (state.hasAlpha) std::printf("alpha=%u\n", state.alpha);
  std::printf("left=%ld\ntop=%ld\n", state.outer.left, state.outer.top);
  std::printf("width=%ld\nheight=%ld\n", state.outer.right - state.outer.left,
              state.outer.bottom - state.outer.top);
  std::printf("client_width=%ld\nclient_height=%ld\n", state.client.right, state.client.bottom);
  return 0;
}

bool Holds(const State& state, const std::string& condition) {
  if (condition == "gone") return !state.window;
  if (!state.window) return false;
  if (condition == "exists") return true;
  if (condition == "visible") return state.visible;
  if (condition == "hidden") return !state.visible;
  if (condition == "iconic") return state.iconic;
  if (condition == "normal") return !state.iconic;
  if (condition == "foreground") return state.foreground;
  if (condition == "topmost") return (state.exStyle & WS_EX_TOPMOST) != 0;
  if (condition == "opaque") return !state.layered;
  if (condition.rfind("alpha=", 0) == 0) {
    return state.layered && state.hasAlpha && state.alpha == std::atoi(condition.c_str() + 6);
  }
  std::fprintf(stderr, "unknown condition \"%s\"\n", condition.c_str());
  std::exit(2);
}

int Wait(const char* caption, double seconds, const std::string& condition) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (Holds(Look(caption), condition)) return 0;
    if (static_cast<LONG>(GetTickCount() - until) >= 0) break;
    Sleep(50);
  }
  std::fprintf(stderr, "\"%s\" is not %s after %.1f s\n", caption, condition.c_str(), seconds);
  return 1;
}

int Children(const char* caption) {
  HWND window = FindTopLevel(caption);
  if (!window) return 1;
  ForEachChild(window, [&](HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    const std::wstring className = ClassOf(child);
    // A button's check state; only check boxes ever have one other than 0.
    const long check = lstrcmpiW(className.c_str(), L"Button") == 0
                           ? static_cast<long>(SendMessageW(child, BM_GETCHECK, 0, 0))
                           : -1;
    std::printf("%s\t%d\t%ld,%ld,%ld,%ld\t%s\t%ld\n", Narrow(className).c_str(),
                GetDlgCtrlID(child), rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, Narrow(TextOf(child)).c_str(), check);
    return true;
  });
  return 0;
}

int Items(const char* caption) {
  HWND window = FindTopLevel(caption);
  HWND list = window ? FindWindowExW(window, nullptr, L"ComboBox", nullptr) : nullptr;
  if (!list) return 1;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  std::printf("count=%ld\nselected=%ld\ndropped=%d\n", static_cast<long>(count),
              static_cast<long>(SendMessageW(list, CB_GETCURSEL, 0, 0)),
              SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) ? 1 : 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(wcslen(text.c_str()));
    std::printf("item=%s\n", Narrow(text).c_str());
  }
  return 0;
}

int SysCommand(const char* caption, const std::string& command) {
  HWND window = FindTopLevel(caption);
  if (!window) return 1;
  WPARAM code = 0;
  if (command == "close") code = SC_CLOSE;
  if (command == "minimize") code = SC_MINIMIZE;
  if (!code) return 2;
  return PostMessageW(window, WM_SYSCOMMAND, code, 0) ? 0 : 1;
}

int Click(const char* caption, const char* className, const char* text) {
  HWND window = FindTopLevel(caption);
  if (!window) return 1;
  HWND target = nullptr;
  const std::wstring wantedClass = Widen(className), wantedText = Widen(text);
  ForEachChild(window, [&](HWND child) {
    if (lstrcmpiW(ClassOf(child).c_str(), wantedClass.c_str()) == 0 &&
        TextOf(child) == wantedText) {
      target = child;
      return false;
    }
    return true;
  });
  if (!target) {
    std::fprintf(stderr, "no %s \"%s\" in \"%s\"\n", className, text, caption);
    return 1;
  }
  // The button presses and releases itself, as under the mouse, and tells its parent.
  return PostMessageW(target, BM_CLICK, 0, 0) ? 0 : 1;
}

int Activate(const char* caption) {
  HWND window = FindTopLevel(caption);
  if (!window) return 1;
  return SetForegroundWindow(window) ? 0 : 1;
}

LRESULT CALLBACK HoldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

int Hold(double seconds) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HoldProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"LintrelDriverWindow";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Lintrel driver",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);
  SetTimer(window, 1, static_cast<UINT>(seconds * 1000), nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

int Menu() {
  for (int tries = 0; tries < 100; ++tries) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    RECT rect{};
    if (menu && IsWindowVisible(menu) && GetWindowRect(menu, &rect)) {
      std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
      return 0;
    }
    Sleep(50);
  }
  std::fprintf(stderr, "no pop-up menu open\n");
  return 1;
}

int Tip() {
  for (int tries = 0; tries < 100; ++tries) {
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, L"tooltips_class32", nullptr)) != nullptr) {
      wchar_t text[512] = {};
      DWORD_PTR copied = 0;
      // Another program's window: its text is asked for, as a screen reader asks.
      if (!IsWindowVisible(tip) ||
          !SendMessageTimeoutW(tip, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                               SMTO_ABORTIFHUNG, 1000, &copied) ||
          text[0] == L'\0') {
        continue;
      }
      std::string line;
      for (const char c : Narrow(text)) line += c == '\n' ? std::string("\\n") : std::string(1, c);
      std::printf("%s\n", line.c_str());
      return 0;
    }
    Sleep(50);
  }
  std::fprintf(stderr, "no tooltip shown\n");
  return 1;
}

int Count(const char* caption) {
  int count = 0;
  HWND window = nullptr;
  const std::wstring wanted = Widen(caption);
  while ((window = FindWindowExW(nullptr, window, nullptr, wanted.c_str())) != nullptr) ++count;
  std::printf("%d\n", count);
  return 0;
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM primaryPass) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  if (((info.dwFlags & MONITORINFOF_PRIMARY) != 0) != (primaryPass != 0)) return TRUE;
  std::printf("%ld %ld %ld %ld\t%ld %ld %ld %ld\n", info.rcMonitor.left, info.rcMonitor.top,
              info.rcMonitor.right, info.rcMonitor.bottom, info.rcWork.left, info.rcWork.top,
              info.rcWork.right, info.rcWork.bottom);
  return TRUE;
}

int Monitors() {
  for (const LPARAM primaryPass : {1, 0}) {
    if (!EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, primaryPass)) return 1;
  }
  return 0;
}

int ForgetIcon(const char* caption) {
  HWND window = FindTopLevel(caption);
  if (!window) return 1;
  NOTIFYICONDATAW icon{};
  icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
  icon.hWnd = window;
  icon.uID = 1;
  return Shell_NotifyIconW(NIM_DELETE, &icon) ? 0 : 1;
}

int TaskbarCreated() {
  const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message && PostMessageW(HWND_BROADCAST, message, 0, 0) ? 0 : 1;
}

int Version(const char* file) {
  const std::wstring path = Widen(file);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (!size) return 1;
  std::vector<unsigned char> record(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, record.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return 1;
  std::printf("file_version=%d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
              LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
              LOWORD(fixed->dwFileVersionLS));
  wchar_t* product = nullptr;
  if (VerQueryValueW(record.data(), L"\\StringFileInfo\\040904B0\\ProductName",
                     reinterpret_cast<void**>(&product), &length)) {
    std::printf("product_name=%s\n", Narrow(product).c_str());
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lintrel_driver info|wait|children|items|syscommand|click|"
               "activate|hold|menu|tip|count|forget-icon|taskbar-created|version|monitors ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The scripts read plain lines, without carriage returns.
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "info" && argc == 3) return Info(argv[2]);
  if (command == "wait" && argc == 5) return Wait(argv[2], std::atof(argv[3]), argv[4]);
  if (command == "children" && argc == 3) return Children(argv[2]);
  if (command == "items" && argc == 3) return Items(argv[2]);
  if (command == "syscommand" && argc == 4) return SysCommand(argv[2], argv[3]);
  if (command == "click" && (argc == 4 || argc == 5)) {
    return Click(argv[2], argv[3], argc == 5 ? argv[4] : "");
  }
  if (command == "activate" && argc == 3) return Activate(argv[2]);
  if (command == "hold" && argc == 3) return Hold(std::atof(argv[2]));
  if (command == "menu" && argc == 2) return Menu();
  if (command == "tip" && argc == 2) return Tip();
  if (command == "count" && argc == 3) return Count(argv[2]);
  if (command == "forget-icon" && argc == 3) return ForgetIcon(argv[2]);
  if (command == "taskbar-created" && argc == 2) return TaskbarCreated();
  if (command == "version" && argc == 3) return Version(argv[2]);
  if (command == "monitors" && argc == 2) return Monitors();
  return Usage();
}
