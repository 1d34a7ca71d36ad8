#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/settings.h"
#include "monitor/traffic_sampler.h"
#include "platform/platform.h"
#include "stats/CIpHelper.h"

namespace lintrel {

inline constexpr const char* kProductName = "Quen Lintrel";
inline constexpr const char* kAppTitle = "Lintrel";
inline constexpr const char* kAllInterfaces = "All Interfaces";

// The monitor window: the traffic figures, the interface list, the translucency box, and the
// tray icon through which a hidden window comes back.
class frmBandWidth : public FormEvents {
 public:
  frmBandWidth(Platform& platform, Settings& settings);
  ~frmBandWidth() override;

  static FormSpec Layout();

  // Builds the window from its layout and runs its load handler.
  void Load();
  Form& form() { return *form_; }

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
  void mnuRestore_Click();
  void mnuExit_Click();
  void tmrUpdate_Timer();
  void tmrReset_Timer();
  void lblAuto_Click();

  const NotifyIconData& NotifyData() const { return NotifyData_; }
  bool OpaqueActive() const { return OpaqueActive_; }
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

  void FillInterfaceList(const CInterfaces& reading);
  void ShowRestored();

  Platform& platform_;
  Settings& settings_;
  std::unique_ptr<Form> form_;
  std::unique_ptr<CIpHelper> IpHelper;
  int64_t LastSampleTime = 0;
  // The list entry the last processed tick sampled; -1 before the first.
  int sampledEntry_ = -1;
  TrafficSampler sampler_;
  NotifyIconData NotifyData_;
  bool OpaqueActive_ = false;
};

}  // namespace lintrel
