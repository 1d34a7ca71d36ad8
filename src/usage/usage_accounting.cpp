// SPDX-License-Identifier: MIT
#include "usage/usage_accounting.h"

namespace lintrel {
namespace {

bool StartedAgain(const UsageMark& before, const UsageMark& now) {
  return now.index != before.index || now.received < before.received || now.sent < before.sent;
}

}  // namespace

void UsageAccounting::Observe(int64_t monotonicMs, int64_t utcHour, int32_t localDay,
                              const std::vector<UsageReading>& reading) {
  lastReadingMs_ = monotonicMs;
  for (const UsageReading& row : reading) {
    const UsageMark counters{row.index, row.received, row.sent, monotonicMs};
    std::optional<int64_t> startedAfterMs;
    const auto seen = lastSeen_.find(row.link);
    const bool firstSeen = seen == lastSeen_.end();
    if (!firstSeen && StartedAgain(seen->second, counters)) {
      startedAfterMs = seen->second.monotonicMs;
    }
    lastSeen_[row.link] = counters;

    std::vector<Entry>& entries = pending_[row.link];
    if (!startedAfterMs && !entries.empty() && !entries.back().firstSeen &&
        entries.back().utcHour == utcHour && entries.back().localDay == localDay) {
      entries.back().counters = counters;
    } else {
      entries.push_back({utcHour, localDay, counters, startedAfterMs, firstSeen});
    }
  }
}

bool UsageAccounting::Flush(UsageStore& store, const std::string& boot,
                            const std::function<int64_t()>& monotonicNow) {
  if (pending_.empty()) return true;
  const bool written = store.Write(boot, [this, &monotonicNow](UsageTransaction& transaction) {
    const bool storeIsNew = !transaction.KnowsAnyInterface();
    const int64_t nowMs = monotonicNow();
    for (const auto& [link, entries] : pending_) {
      Account(transaction, storeIsNew, nowMs, link, entries);
    }
  });
  if (!written) return false;
  pending_.clear();
  // An interface the last reading did not show is accounted up to when it was last seen, which
  // its mark in the store now holds: should it come back, the mark tells as well whether its
  // counter started again. Kept, links that come and go by the thousand would grow this for good.
  std::erase_if(lastSeen_,
                [&](const auto& seen) { return seen.second.monotonicMs < lastReadingMs_; });
  return true;
}

void UsageAccounting::Account(UsageTransaction& store, bool storeIsNew, int64_t nowMs,
                              const UsageInterface& link, const std::vector<Entry>& entries) {
  std::optional<UsageMark> mark = store.Mark(link);
  if (mark && mark->monotonicMs > nowMs) mark.reset();  // an earlier boot's, by the same name
  bool moved = false;
  for (const Entry& entry : entries) {
    const UsageMark& now = entry.counters;
    UsageMark from{now.index, 0, 0, 0};  // a counter from its own start
    if (!mark) {
      // First accounted in this boot: the counters ran from the boot or the link's start. A
      // store that has never seen an interface starts at them instead: their bytes are older
      // than anything it could put them in.
      if (storeIsNew) from = now;
    } else if (now.monotonicMs <= mark->monotonicMs) {
      continue;  // another recorder has accounted later counters already
    } else if (!StartedAgain(*mark, now) &&
               !(entry.startedAfterMs && *entry.startedAfterMs >= mark->monotonicMs)) {
      from = *mark;
    }
    if (now.received > from.received || now.sent > from.sent) {
      store.Add({link, entry.utcHour, entry.localDay, now.received - from.received,
                 now.sent - from.sent});
    }
    mark = now;
    moved = true;
  }
  if (moved) store.SetMark(link, *mark);
}

}  // namespace lintrel
