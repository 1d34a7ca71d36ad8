// SPDX-License-Identifier: MIT
#include "monitor/frmBandWidth.h"

#include <array>
#include <optional>
#include <string_view>

#include "info/frmBWInfo.h"
#include "look/frmAbout.h"
#include "look/frmSkin.h"
#include "look/product.h"
#include "monitor/update_gate.h"
#include "monitor/window_beside.h"
#include "platform/platform.h"
#include "stats/CIpHelper.h"
#include "text/cut_at_null.h"
#include "usage/frmUsage.h"

namespace lintrel {

namespace {

ControlLayout Control(const char* name, ControlKind kind, int left, int top, int width, int height,
                    std::optional<Rgb> fore, std::optional<Rgb> back, double points, bool bold,
                    const char* caption = "") {
  return {name,    kind,           left, top, width, height, fore, back, {"Arial", points, bold},
          caption, TextAlign::Left};
}

// The label of each of the sampler's figures, in the order of its Figure numbers.
constexpr std::array<const char*, TrafficSampler::kFigures> kFigureLabels = {
    frmBandWidth::lblRecv,
    frmBandWidth::lblSent,
    frmBandWidth::lblDSpeed,
    frmBandWidth::lblUSpeed,
    frmBandWidth::lblDownloadSpeedTop,
    frmBandWidth::lblUploadSpeedTop,
    frmBandWidth::lblDownloadSpeedAverage,
    frmBandWidth::lblUploadSpeedAverage};

constexpr Rgb kBlack = RgbFromHex(0x000000);
constexpr Rgb kSkyBlue = RgbFromHex(0x92D8F5);

// The eight figures: labels of one size in Arial 8.25 pt on black, each in its own colour.
ControlLayout Figure(const char* name, int left, int top, uint32_t foreColour) {
  return Control(name, ControlKind::Label, left, top, 2475, 285, RgbFromHex(foreColour), kBlack,
                 8.25, false);
}

}  // namespace

FormLayout frmBandWidth::Layout() {
  using K = ControlKind;
  // The box stands over the label's left end: the caption keeps to the right, clear of it.
  ControlLayout autoLabel = Control(lblAuto, K::Label, 3330, 60, 1305, 285, RgbFromHex(0xFFFFFF),
                                  kSkyBlue, 8.25, true, "Transparent");
  autoLabel.align = TextAlign::Right;
  // Flush with the box's right side, the last letter's ink would touch the box's edge.
  autoLabel.textInset = 30;
  FormLayout layout;
  layout.name = kName;
  layout.clientWidth = 5055;
  layout.clientHeight = 1500;
  layout.minButton = true;
  layout.maxButton = false;
  // One row a control, as the layout table gives them: name, kind, left, top, width, height
  // in twips, text and background colours, font points and weight, caption.
  layout.controls = {
      Control(IMGB, K::Image, 0, 0, 0, 0, {}, {}, 8.25, false),
      Control(cmbInterfaces, K::DropDownList, 30, 0, 3045, 345, RgbFromHex(0xC0C0C0), kBlack, 9,
              true),
      Control(cmdInfo, K::Button, 3060, 0, 315, 315, {}, {}, 9.75, true, "i"),
      autoLabel,
      Control(chkTransparent, K::CheckBox, 3390, 90, 195, 165, {}, kSkyBlue, 9.75, true),
      Control(cmdAbout, K::Button, 4710, 30, 315, 285, {}, {}, 9.75, true, "A"),
      Figure(lblDownloadSpeedTop, 30, 360, 0x80FFFF),
      Figure(lblUploadSpeedTop, 30, 630, 0xFFFF00),
      Figure(lblDownloadSpeedAverage, 30, 900, 0x00FFFF),
      Figure(lblUploadSpeedAverage, 30, 1170, 0xFFFF00),
      Figure(lblRecv, 2550, 360, 0x00FF00),
      Figure(lblSent, 2550, 630, 0xFF8000),
      Figure(lblDSpeed, 2550, 900, 0x00FF00),
      Figure(lblUSpeed, 2550, 1170, 0xFF8000),
  };
  // tmrUpdate never runs at its 100 ms: each time it is turned on or wakes, it is set to wake
  // just past the next turn of the clock's second.
  // tmrSavePlace waits out a drag: each move starts its half second again.
  layout.timers = {{tmrUpdate, 100}, {tmrReset, kTopsResetMs}, {tmrSavePlace, 500}};
  layout.menus = {
      {mnuTray,
       {{mnuRestore, "&Restore", false},
        {mnuUsage, "&Usage", false},
        {mnuBar1, "", true},
        {mnuExit, "&Exit", false}}}};
  return layout;
}

frmBandWidth::frmBandWidth(Platform& platform, MonitorSettingsStore& settings, frmSkin& skin)
    : platform_(platform),
      settings_(settings),
      skin_(skin),
      sampler_(platform.locale),
      usage_(platform.usage, platform.clock) {
  // The labels are as wide as the layout gives them: a figure too wide for its label at the
  // window's font comes in a larger unit rather than cut off.
  sampler_.FitTextsTo([this](TrafficSampler::Figure figure, const std::string& text) {
    return form_->TextFits(kFigureLabels[figure], text);
  });
}

frmBandWidth::~frmBandWidth() { Form_Terminate(); }

void frmBandWidth::Form_Terminate() {
  if (usageWindow_) {
    usageWindow_->form().Hide();
    usageWindow_.reset();
  }
  if (!bwInfo_) return;
  bwInfo_->form().Hide();
  bwInfo_.reset();
}

frmBWInfo& frmBandWidth::BWInfo() {
  if (!bwInfo_) {
    bwInfo_ = std::make_unique<frmBWInfo>(platform_, skin_);
    bwInfo_->Load();
  }
  return *bwInfo_;
}

void frmBandWidth::Load() {
  form_ = platform_.ui.CreateForm(Layout(), *this);
  Form_Load();
}

void frmBandWidth::Form_Load() {
  skin_.Skin(*this);
  TrayOn();
}

MonitorSettings frmBandWidth::CurrentSettings() {
  return {form_->Top(), form_->Left(), static_cast<int16_t>(form_->ListIndex(cmbInterfaces)),
          form_->CheckValue(chkTransparent) != 0};
}

void frmBandWidth::ApplySettings(const MonitorSettings& loaded) {
  SavedConnectionIndex = loaded.connectionIndex;
  placeTop_ = loaded.top;
  placeLeft_ = loaded.left;
  form_->SetCheckValue(chkTransparent, loaded.transparent ? 1 : 0);
}

ScreenFit frmBandWidth::Fit() {
  return {platform_.ui.MonitorAreasTwips(), form_->Width(), form_->Height()};
}

void frmBandWidth::Start() {
  LastSampleTime = platform_.clock.LocalSeconds();
  IpHelper = std::make_unique<CIpHelper>(platform_.interfaceTable, platform_.locale);
  FillInterfaceList(*ReadingWithDescriptions());
  const int saved = SavedConnectionIndex;
  const int entries = form_->ListCount(cmbInterfaces);
  form_->SetListIndex(cmbInterfaces, saved >= 0 && saved <= entries - 1 ? saved : 0);
  form_->SetCaption(kProductName);
  BWInfo();
  form_->SetTimerEnabled(tmrReset, true);
  ArmUpdateTimer();
  form_->SetTimerEnabled(tmrUpdate, true);
}

// The list and the information window's description line show descriptions; the ticks' figures
// do not. Only readings for those texts let the platform spend what keeping descriptions current
// costs it (on Linux, a question per link that is down).
std::shared_ptr<CInterfaces> frmBandWidth::ReadingWithDescriptions() {
  platform_.interfaceTable.ReaderShowsDescriptions(true);
  std::shared_ptr<CInterfaces> reading = IpHelper->Interfaces();
  platform_.interfaceTable.ReaderShowsDescriptions(false);
  return reading;
}

// Entry i stands for the record at position i of a reading, as the sampler expects.
void frmBandWidth::FillInterfaceList(const CInterfaces& reading) {
  form_->ListAdd(cmbInterfaces, kAllInterfaces);
  listedInterfaces_.clear();
  for (const auto& record : reading) {
    form_->ListAdd(cmbInterfaces, CutAtNull(record->InterfaceDescription() + " "));
    listedInterfaces_.push_back(record->InterfaceIndex());
  }
}

bool frmBandWidth::ListShows(const CInterfaces& reading) const {
  if (static_cast<size_t>(reading.Count()) != listedInterfaces_.size()) return false;
  size_t position = 0;
  for (const auto& record : reading) {
    if (record->InterfaceIndex() != listedInterfaces_[position++]) return false;
  }
  return true;
}

void frmBandWidth::Form_Resize() {
  // Without a notification area a hidden window could never come back: it stays minimised.
  if (form_->State() == kStateMinimised && platform_.notifyIcon.Available()) form_->Hide();
}

void frmBandWidth::SaveCurrentSettings() {
  const MonitorSettings values = CurrentSettings();
  settings_.SaveSettings(values);
  placeTop_ = values.top;
  placeLeft_ = values.left;
}

void frmBandWidth::Form_Move() { form_->SetTimerEnabled(tmrSavePlace, true); }

void frmBandWidth::tmrSavePlace_Timer() {
  form_->SetTimerEnabled(tmrSavePlace, false);
  if (form_->Top() != placeTop_ || form_->Left() != placeLeft_) SaveCurrentSettings();
}

void frmBandWidth::cmbInterfaces_Click() { SaveCurrentSettings(); }

void frmBandWidth::chkTransparent_Click() { SaveCurrentSettings(); }

void frmBandWidth::Form_ShowRequest() { ShowRestored(); }

bool frmBandWidth::Form_QueryUnload(int unloadMode) {
  SaveCurrentSettings();
  if (unloadMode == kUnloadAppWindows) {
    TrayOff();
    EndApplication();
    return false;
  }
  form_->SetState(kStateMinimised);
  return true;
}

void frmBandWidth::ShowRestored() {
  KeepOnMonitors();
  form_->SetState(kStateNormal);
  platform_.ui.SetForegroundWindow(form_->Handle());
  form_->Show();
}

void frmBandWidth::mnuRestore_Click() { ShowRestored(); }

void frmBandWidth::mnuExit_Click() {
  const int answer = platform_.ui.MessageBox("Do you really want to close this application?",
                                             kMbOkCancel, kAppTitle);
  if (answer != kIdOk) return;
  SaveCurrentSettings();
  TrayOff();
  EndApplication();
}

void frmBandWidth::EndApplication() {
  usage_.WayOut(IpHelper.get());
  platform_.process.Exit(0);
}

// While the information window is shown: its lines for the chosen entry, each from a reading of
// its own, about the link the entry was listed for, wherever later readings have it. Hidden, or
// with nothing chosen, it costs nothing: nothing is read.
void frmBandWidth::UpdateInfo() {
  Form& info = BWInfo().form();
  if (!info.Visible()) return;
  const int entry = form_->ListIndex(cmbInterfaces);
  if (entry < 0 || static_cast<size_t>(entry) > listedInterfaces_.size()) return;
  std::optional<int32_t> index;
  if (entry > 0) index = listedInterfaces_[static_cast<size_t>(entry - 1)];
  const auto write = [&info](int line, std::string_view text) {
    info.SetText(frmBWInfo::lblInfo(line), std::string(text));
  };
  const InfoLinesEnd end = WriteInfoLines(
      index,
      [this](int line) {
        std::shared_ptr<CInterfaces> reading =
            line == kDescriptionLine ? ReadingWithDescriptions() : IpHelper->Interfaces();
        return IpHelper->LastReadingFailed() ? nullptr : reading;
      },
      write, platform_.locale);
  // Until the next tick finds the list out of step and lists the links anew.
  if (end == InfoLinesEnd::kInterfaceGone) {
    write(0, kInterfaceWentAway);
    for (int line = 1; line < kInfoLineCount; ++line) write(line, "");
  }
}

// Shown with no owner and no wait; a window already shown stays so.
void frmBandWidth::cmdInfo_Click() {
  Form& info = BWInfo().form();
  if (!infoPlaced_) PlaceInfoWindow(info);
  info.Show();
}

void frmBandWidth::PlaceInfoWindow(Form& info) {
  const TwipsRect monitor{form_->Left(), form_->Top(), form_->Width(), form_->Height()};
  const TwipsRect place = PlaceBeside(monitor, info.Width(), info.Height(),
                                      platform_.ui.WorkArea(form_->Handle()));
  info.Move(place.left, place.top);
  infoPlaced_ = true;
}

// Shown with no owner and no wait, built first where there is none or its close box destroyed it.
void frmBandWidth::cmdAbout_Click() {
  if (!about_ || !about_->Loaded()) {
    about_ = std::make_unique<frmAbout>(platform_, skin_);
    about_->Load();
  }
  about_->form().Show();
}

void frmBandWidth::OnClick(const std::string& control) {
  if (control == cmbInterfaces) cmbInterfaces_Click();
  if (control == chkTransparent) chkTransparent_Click();
  if (control == lblAuto) lblAuto_Click();
  if (control == cmdInfo) cmdInfo_Click();
  if (control == cmdAbout) cmdAbout_Click();
}

void frmBandWidth::OnTimer(const std::string& timer) {
  if (timer == tmrUpdate) tmrUpdate_Timer();
  if (timer == tmrReset) tmrReset_Timer();
  if (timer == tmrSavePlace) tmrSavePlace_Timer();
}

void frmBandWidth::OnMenu(const std::string& item) {
  if (item == mnuRestore) mnuRestore_Click();
  if (item == mnuUsage) mnuUsage_Click();
  if (item == mnuExit) mnuExit_Click();
}

}  // namespace lintrel
