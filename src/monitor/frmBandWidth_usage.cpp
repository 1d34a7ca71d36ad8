// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth_usage.h"

#include <cstdio>

#include "monitor/frmBandWidth.h"
#include "stats/interface_choice.h"
#include "usage/usage_entry.h"
#include "usage/usage_summary.h"
#include "usage/frmUsage.h"

namespace lintrel {

void MonitorUsageRecording::Tick(const CInterfaces& reading, bool readingFailed) {
  // A failed reading counts nothing: the next one takes its bytes.
  if (!readingFailed) recorder_.Observe(reading);
  recorder_.FlushIfDue();
  SayFailure();
}

void MonitorUsageRecording::WayOut(CIpHelper* helper) {
  if (helper != nullptr) {
    const std::shared_ptr<CInterfaces> reading = helper->Interfaces();
    if (!helper->LastReadingFailed()) recorder_.Observe(*reading);
  }
  recorder_.Flush();
  SayFailure();
}

void MonitorUsageRecording::SayFailure() {
  if (const auto why = recorder_.UnsaidFailure()) {
    std::fprintf(stderr, "lintrel: usage is not recorded: %s\n", why->c_str());
  }
}

frmUsage& frmBandWidth::Usage() {
  if (!usageWindow_) {
    usageWindow_ = std::make_unique<frmUsage>(platform_, skin_);
    usageWindow_->Load();
  }
  return *usageWindow_;
}

void frmBandWidth::mnuUsage_Click() {
  Usage().form().Show();
  if (IpHelper) UpdateUsage(*IpHelper->Interfaces());
}

// The chosen entry's interfaces are found in this reading by the index the list has for them.
void frmBandWidth::UpdateUsage(const CInterfaces& reading) {
  if (!usageWindow_ || !usageWindow_->form().Visible()) return;
  const int entry = form_->ListIndex(cmbInterfaces);
  if (entry < 0 || static_cast<size_t>(entry) > listedInterfaces_.size()) return;
  const int position =
      entry == 0 ? 0
                 : PositionOfIndex(reading, listedInterfaces_[static_cast<size_t>(entry - 1)]);
  const std::optional<UsageEntry> chosen = entry != 0 && position == 0
                                                ? std::nullopt
                                                : UsageEntryOf(reading, position);
  if (!chosen) return usageWindow_->ShowCause("The interface went away.");
  const auto today = static_cast<int32_t>(LocalDayNow(platform_.clock));
  const auto days = platform_.usage.Days(SummaryFirstDay(today));
  if (!days) return usageWindow_->ShowCause(platform_.usage.LastError());
  usageWindow_->ShowUsage(chosen->title, SummariseUsage(*days, today, chosen->takes));
}

}  // namespace lintrel
