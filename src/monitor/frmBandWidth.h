// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look/skinned_window.h"
#include "monitor/frmBandWidth_usage.h"
#include "monitor/monitor_settings.h"
#include "monitor/traffic_sampler.h"
#include "monitor/tray_tip.h"
#include "platform/notify_icon.h"
#include "platform/ui.h"
#include "usage/usage_entry.h"

namespace lintrel {

class CInterfaces;
class CIpHelper;
class frmAbout;
class frmBWInfo;
class frmSkin;
class frmUsage;
struct Platform;

inline constexpr const char* kAllInterfaces = "All Interfaces";

// The monitor window: the traffic figures, the interface list, the translucency box, and the
// tray icon through which a hidden window comes back.
class frmBandWidth : public FormEvents, public SkinnedWindow {
 public:
  // The names of the window, its controls, timers and menu items, as the layout gives them.
  static constexpr const char* kName = "frmBandWidth";
  static constexpr const char* IMGB = "IMGB";
  static constexpr const char* cmbInterfaces = "cmbInterfaces";
  static constexpr const char* cmdInfo = "cmdInfo";
  static constexpr const char* chkTransparent = "chkTransparent";
  static constexpr const char* lblAuto = "lblAuto";
  static constexpr const char* cmdAbout = "cmdAbout";
  static constexpr const char* lblDownloadSpeedTop = "lblDownloadSpeedTop";
  static constexpr const char* lblUploadSpeedTop = "lblUploadSpeedTop";
  static constexpr const char* lblDownloadSpeedAverage = "lblDownloadSpeedAverage";
  static constexpr const char* lblUploadSpeedAverage = "lblUploadSpeedAverage";
  static constexpr const char* lblRecv = "lblRecv";
  static constexpr const char* lblSent = "lblSent";
  static constexpr const char* lblDSpeed = "lblDSpeed";
  static constexpr const char* lblUSpeed = "lblUSpeed";
  static constexpr const char* tmrUpdate = "tmrUpdate";
  static constexpr const char* tmrReset = "tmrReset";
  static constexpr const char* tmrSavePlace = "tmrSavePlace";
  static constexpr const char* mnuTray = "mnuTray";
  static constexpr const char* mnuRestore = "mnuRestore";
  static constexpr const char* mnuUsage = "mnuUsage";
  static constexpr const char* mnuBar1 = "mnuBar1";
  static constexpr const char* mnuExit = "mnuExit";

  frmBandWidth(Platform& platform, MonitorSettingsStore& settings, frmSkin& skin);
  ~frmBandWidth() override;

  static FormLayout Layout();

  // Builds the window from its layout and runs its load handler.
  void Load();
  Form& form() override { return *form_; }
  // Its buttons are the platform's own.
  CommandControl* Command(const std::string& /*control*/) override { return nullptr; }

  // The settings as the window's controls hold them now, and loaded ones mapped to the controls
  // (the translucency box; the saved entry is chosen by Start).
  MonitorSettings CurrentSettings();
  void ApplySettings(const MonitorSettings& loaded);
  // The monitors and this window's outer size, for a loaded place.
  ScreenFit Fit();
  // Brings the window whole onto a monitor where it is not, as a loaded place is; the settings
  // keep the place the user left it at.
  void KeepOnMonitors();

  // Public operations.
  void TrayOn();
  void TrayOff();
  void Start();
  void UpdateInfo();
  void SetTransparency();

  // Handlers.
  void Form_Load();
  void Form_Resize();
  bool Form_QueryUnload(int unloadMode);  // true refuses the close
  void Form_MouseMove(int button, int shift, float x, float y);
  // Where there is no notification area, the window's own right click opens the tray's menu, so
  // that the program can still be ended by hand.
  void Form_ContextMenu();
  // A drag moves the window many times: the place is saved once it has stood still for a moment
  // (tmrSavePlace), not once a pixel.
  void Form_Move();
  void tmrSavePlace_Timer();
  // The user's choices are saved as they are made, so that no way the program ends loses them.
  void cmbInterfaces_Click();
  void chkTransparent_Click();
  // Another start of the program asks for the window: it comes back even when the tray that
  // held its icon has gone.
  void Form_ShowRequest();
  void mnuRestore_Click();
  void mnuUsage_Click();
  void mnuExit_Click();
  void tmrUpdate_Timer();
  void tmrReset_Timer();
  void lblAuto_Click();
  void cmdInfo_Click();
  void cmdAbout_Click();
  // The window's end: the information window goes with it.
  void Form_Terminate();

  // The information window, made and loaded, hidden, on its first reference.
  frmBWInfo& BWInfo();
  // The usage window, the same way.
  frmUsage& Usage();

  bool IsOpaqueActive() const { return OpaqueActive; }
  const TrafficSampler& Sampler() const { return sampler_; }

 private:
  void OnClick(const std::string& control) override;
  void OnTimer(const std::string& timer) override;
  void OnMenu(const std::string& item) override;
  void OnResize() override { Form_Resize(); }
  bool OnQueryUnload(int unloadMode) override { return Form_QueryUnload(unloadMode); }
  void OnMouseMove(int button, int shift, float x, float y) override {
    Form_MouseMove(button, shift, x, y);
  }
  void OnContextMenu() override { Form_ContextMenu(); }
  void OnDisplayChange() override { KeepOnMonitors(); }
  void OnMove() override { Form_Move(); }
  void OnShowRequest() override { Form_ShowRequest(); }

  std::shared_ptr<CInterfaces> ReadingWithDescriptions();
  void FillInterfaceList(const CInterfaces& reading);
  // Whether the list's entries stand for this reading's interfaces, position by position: the
  // same number, and the same interface at each. Links come and go together (a container
  // stopped, another started), so an unchanged count does not tell.
  bool ListShows(const CInterfaces& reading) const;
  void RebuildInterfaceList();
  // While the usage window is shown: its figures for the chosen entry, from the store.
  void UpdateUsage(const CInterfaces& reading);
  bool IsListEntry(int entry) const;
  // The list's entry as usage takes it: none when its interface is not in the reading.
  std::optional<UsageEntry> UsageEntryOfList(const CInterfaces& reading, int entry) const;
  // The bytes the store holds of the entry on that local day; none where it cannot say.
  std::optional<uint64_t> StoredToday(const CInterfaces& reading, int entry, int32_t day);
  // The tip tells this tick's amounts and today's bytes of the entry; the icon is given it only
  // when its text changed.
  void UpdateTrayTip(const SampleResult& sample, std::optional<uint64_t> today);
  // Sets tmrUpdate to wake just past the clock's next whole second.
  void ArmUpdateTimer();
  void MakeOpaque(WindowHandle window);
  void ShowRestored();
  // The first time it is shown, the information window stands beside this one where the screen
  // has room for it, not at the system's default place, which may lie under this window.
  void PlaceInfoWindow(Form& info);
  // Saves the settings as the controls hold them now.
  void SaveCurrentSettings();
  // Ends the whole program at once; no close-request handler runs.
  void EndApplication();

  Platform& platform_;
  MonitorSettingsStore& settings_;
  frmSkin& skin_;
  // The entry the last loaded settings chose, for Start.
  int16_t SavedConnectionIndex = 0;
  // The place last loaded or saved: a move that ends where the window stood writes nothing.
  int32_t placeTop_ = 0, placeLeft_ = 0;
  std::unique_ptr<Form> form_;
  std::unique_ptr<frmBWInfo> bwInfo_;
  std::unique_ptr<frmUsage> usageWindow_;
  bool infoPlaced_ = false;
  // Built at the first about button, and anew once its close box destroyed it.
  std::unique_ptr<frmAbout> about_;
  std::unique_ptr<CIpHelper> IpHelper;
  int64_t LastSampleTime = 0;
  // The interface index of each entry after "All Interfaces", as the list was filled.
  std::vector<int32_t> listedInterfaces_;
  // The list entry the last processed tick sampled; -1 before the first.
  int sampledEntry_ = -1;
  // When the last processed tick read the table, on the monotonic clock: its amounts are per
  // second of the time since, which the wall clock's gate does not measure.
  int64_t sampledAtMs_ = 0;
  TrafficSampler sampler_;
  MonitorUsageRecording usage_;
  TodayOfEntry today_;
  NotifyIconData NotifyData;
  // What the tip last told; none before the first tick.
  std::optional<TrayTipFigures> tipFigures_;
  bool OpaqueActive = false;
  // Made translucent since it was last made opaque; a window starts opaque.
  bool translucent_ = false;
};

}  // namespace lintrel
