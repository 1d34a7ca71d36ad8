// SPDX-License-Identifier: MIT
#pragma once
#include "fake/fake_clock.h"
#include "fake/fake_locale.h"
#include "fake/fake_process.h"
#include "fake/fake_profile.h"
#include "fake/fake_registry.h"
#include "fake/fake_ui.h"
#include "fake/fake_usage_store.h"
#include "fake/if_table_builder.h"
#include "platform/platform.h"

namespace lintrel::fake {

// Every service as an in-memory fake, bundled the way a program's entry bundles the real ones.
struct FakePlatform {
  FakeInterfaceTable interfaceTable;
  FakeRegistry registry;
  FakeProfileFiles profiles;
  FakeProcess process;
  FakeClock clock;
  FakeLocale locale;
  FakeUi ui;
  FakeNotifyIcon notifyIcon;
  FakePictures pictures;
  FakeUsageStore usage;
  Platform platform{interfaceTable, registry, profiles,   process,  clock,
                    locale,         ui,       notifyIcon, pictures, usage};
};

}  // namespace lintrel::fake
