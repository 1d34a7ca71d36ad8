#include <cstdint>

#include "monitor/frmBandWidth.h"
#include "text/cut_at_null.h"

namespace lintrel {

// About once a second: the eight figures for the chosen entry, the list kept in step with the
// interfaces present, then the information window and the translucency.
void frmBandWidth::tmrUpdate_Timer() {
  if (platform_.clock.LocalSeconds() - LastSampleTime < 1) return;
  form_->SetTimerEnabled("tmrUpdate", false);

  const int selected = form_->ListIndex("cmbInterfaces");
  IpHelper->Interfaces();
  uint64_t currentReceived = 0;
  uint64_t currentSent = 0;
  if (selected == 0) {
    currentReceived = static_cast<uint64_t>(IpHelper->BytesReceived());
    currentSent = static_cast<uint64_t>(IpHelper->BytesSent());
  } else {
    // An entry that the reading does not have (or no entry) leaves the value at 0 for this tick.
    if (auto record = IpHelper->Interfaces()->Item(selected))
      currentReceived = static_cast<uint32_t>(record->OctetsReceived());
    if (auto record = IpHelper->Interfaces()->Item(selected))
      currentSent = static_cast<uint32_t>(record->OctetsSent());
  }

  const SampleResult sample = sampler_.Sample(currentReceived, currentSent);
  if (sample.topRaised) {
    form_->SetTimerEnabled("tmrReset", false);
    form_->SetTimerEnabled("tmrReset", true);
  }
  const SamplerTexts& texts = sample.texts;
  form_->SetText("lblRecv", texts.Recv);
  form_->SetText("lblSent", texts.Sent);
  form_->SetText("lblDownloadSpeedTop", texts.DownloadSpeedTop);
  form_->SetText("lblUploadSpeedTop", texts.UploadSpeedTop);
  form_->SetText("lblDownloadSpeedAverage", texts.DownloadSpeedAverage);
  form_->SetText("lblUploadSpeedAverage", texts.UploadSpeedAverage);
  form_->SetText("lblDSpeed", texts.DSpeed);
  form_->SetText("lblUSpeed", texts.USpeed);

  LastSampleTime = platform_.clock.LocalSeconds();

  if (IpHelper->Interfaces()->Count() != form_->ListCount("cmbInterfaces") - 1) {
    form_->ListClear("cmbInterfaces");
    FillInterfaceList();
    form_->SetListIndex("cmbInterfaces", 0);
  }

  UpdateInfo();
  SetTransparency();
  form_->SetTimerEnabled("tmrUpdate", true);
}

void frmBandWidth::tmrReset_Timer() { sampler_.ResetTops(); }

void frmBandWidth::lblAuto_Click() {
  settings_.SaveSettings(*form_);
  settings_.LoadSettings(platform_.ui, *form_);
}

}  // namespace lintrel
