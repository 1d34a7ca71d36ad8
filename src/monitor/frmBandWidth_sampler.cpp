// SPDX-License-Identifier: MIT
#include <cstdint>

#include "monitor/entry_octets.h"
#include "monitor/frmBandWidth.h"
#include "monitor/update_gate.h"
#include "platform/platform.h"
#include "stats/CIpHelper.h"
#include "usage/usage_recorder.h"

namespace lintrel {

// tmrUpdate's gate opens once a second: the timer sleeps until just past the clock's next turn
// instead of waking ten times a second to look.
void frmBandWidth::ArmUpdateTimer() {
  form_->SetTimerInterval(tmrUpdate,
                          1000 - platform_.clock.MillisecondsIntoSecond() + kPastTheTurnMs);
}

// About once a second: the eight figures for the chosen entry, the list kept in step with the
// interfaces present, then the information window and the translucency. One reading, without
// descriptions, serves the whole tick; the list, when it must be filled anew, takes a second.
void frmBandWidth::tmrUpdate_Timer() {
  // Woken before the turn (a timer that ran early, a clock set back by less than a second): the
  // timer sleeps again until the turn.
  if (!IsNewSecond(LastSampleTime, platform_.clock.LocalSeconds())) return ArmUpdateTimer();
  form_->SetTimerEnabled(tmrUpdate, false);

  const int selected = form_->ListIndex(cmbInterfaces);
  const int64_t readAtMs = platform_.clock.MonotonicMilliseconds();
  const std::shared_ptr<CInterfaces> reading = IpHelper->Interfaces();
  // Other interfaces than last time: nothing to compare with. A failed reading is empty, so it
  // compares nothing and leaves nothing for the next tick to compare with either.
  const bool entryChanged = selected != sampledEntry_;
  if (entryChanged) sampler_.Forget();
  sampledEntry_ = selected;

  const SampleResult sample =
      sampler_.Sample(OctetsOfEntry(*reading, selected), readAtMs - sampledAtMs_);
  sampledAtMs_ = readAtMs;
  const MonitorUsageRecording::Write write =
      usage_.Tick(*reading, IpHelper->LastReadingFailed());
  if (sample.topRaised) {
    form_->SetTimerEnabled(tmrReset, false);
    form_->SetTimerEnabled(tmrReset, true);
  }
  const SamplerTexts& texts = sample.texts;
  form_->SetText(lblRecv, texts.recv);
  form_->SetText(lblSent, texts.sent);
  form_->SetText(lblDownloadSpeedTop, texts.downloadSpeedTop);
  form_->SetText(lblUploadSpeedTop, texts.uploadSpeedTop);
  form_->SetText(lblDownloadSpeedAverage, texts.downloadSpeedAverage);
  form_->SetText(lblUploadSpeedAverage, texts.uploadSpeedAverage);
  form_->SetText(lblDSpeed, texts.dSpeed);
  form_->SetText(lblUSpeed, texts.uSpeed);
  const int32_t day = LocalDayNow(platform_.clock);
  UpdateTrayTip(sample,
                today_.Tick(day, entryChanged, write, sample.receivedMoved + sample.sentMoved,
                            [&] { return StoredToday(*reading, selected, day); }));

  LastSampleTime = platform_.clock.LocalSeconds();

  // A reading that failed says nothing about the interfaces: the list and the choice stay.
  if (!IpHelper->LastReadingFailed() && !ListShows(*reading)) RebuildInterfaceList();

  UpdateInfo();
  UpdateUsage(*reading);
  SetTransparency();
  ArmUpdateTimer();
  form_->SetTimerEnabled(tmrUpdate, true);
}

// The tick's reading showed no descriptions: the entries come from a reading of their own that
// does. Should that one fail, the list stays as it is and the next tick sees it is out of step.
void frmBandWidth::RebuildInterfaceList() {
  const std::shared_ptr<CInterfaces> described = ReadingWithDescriptions();
  if (IpHelper->LastReadingFailed()) return;
  form_->ListClear(cmbInterfaces);
  FillInterfaceList(*described);
  form_->SetListIndex(cmbInterfaces, 0);
}

void frmBandWidth::tmrReset_Timer() { sampler_.ResetTops(); }

void frmBandWidth::lblAuto_Click() {
  SaveCurrentSettings();
  ApplySettings(settings_.LoadSettings(Fit()));
}

}  // namespace lintrel
