// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth_usage.h"

#include <cstdio>

#include "monitor/frmBandWidth.h"
#include "stats/interface_choice.h"
#include "usage/usage_entry.h"
#include "usage/usage_summary.h"
#include "usage/frmUsage.h"

namespace lintrel {

MonitorUsageRecording::Write MonitorUsageRecording::Tick(const CInterfaces& reading,
                                                        bool readingFailed) {
  // A failed reading counts nothing: the next one takes its bytes.
  if (!readingFailed) recorder_.Observe(reading);
  const std::optional<bool> written = recorder_.FlushIfDue();
  SayFailure();
  if (!written) return Write::kNone;
  return *written ? Write::kWritten : Write::kRefused;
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

// The entry's interfaces are found in this reading by the index the list has for them.
std::optional<UsageEntry> frmBandWidth::UsageEntryOfList(const CInterfaces& reading,
                                                         int entry) const {
  const int position =
      entry == 0 ? 0
                 : PositionOfIndex(reading, listedInterfaces_[static_cast<size_t>(entry - 1)]);
  if (entry != 0 && position == 0) return std::nullopt;
  return UsageEntryOf(reading, position);
}

bool frmBandWidth::IsListEntry(int entry) const {
  return entry >= 0 && static_cast<size_t>(entry) <= listedInterfaces_.size();
}

std::optional<uint64_t> frmBandWidth::StoredToday(const CInterfaces& reading, int entry,
                                                  int32_t day) {
  if (!IsListEntry(entry)) return std::nullopt;
  const std::optional<UsageEntry> chosen = UsageEntryOfList(reading, entry);
  if (!chosen) return std::nullopt;
  const auto days = platform_.usage.Days(day);
  if (!days) return std::nullopt;
  uint64_t bytes = 0;
  for (const UsageTotal& total : *days) {
    if (total.period == day && chosen->takes(total.link)) bytes += total.received + total.sent;
  }
  return bytes;
}

void frmBandWidth::UpdateUsage(const CInterfaces& reading) {
  if (!usageWindow_ || !usageWindow_->form().Visible()) return;
  const int entry = form_->ListIndex(cmbInterfaces);
  if (!IsListEntry(entry)) return;
  const std::optional<UsageEntry> chosen = UsageEntryOfList(reading, entry);
  if (!chosen) return usageWindow_->ShowCause("The interface went away.");
  const auto today = static_cast<int32_t>(LocalDayNow(platform_.clock));
  const auto days = platform_.usage.Days(SummaryFirstDay(today));
  if (!days) return usageWindow_->ShowCause(platform_.usage.LastError());
  usageWindow_->ShowUsage(chosen->title, SummariseUsage(*days, today, chosen->takes));
}

}  // namespace lintrel
