// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "unit/command_fixture.h"

namespace lintrel {
namespace {

using testing_command::CommandBench;
using testing_command::CommandTest;
using testing_command::kMsSansSerif;

// The table's values in the order they were read and written.
class RecordingStore : public PropertyTable {
 public:
  RecordingStore() : PropertyTable({}, kMsSansSerif) {}
  PropertyValue ReadProperty(const std::string& name, const PropertyValue& fallback) override {
    reads.push_back(name);
    return PropertyTable::ReadProperty(name, fallback);
  }
  void WriteProperty(const std::string& name, const PropertyValue& value,
                     const PropertyValue& fallback) override {
    writes.push_back(name);
    PropertyTable::WriteProperty(name, value, fallback);
  }
  std::vector<std::string> reads, writes;
};

template <typename T>
T Stored(const PropertyTable& store, const std::string& name) {
  return std::get<T>(store.values.at(name));
}

TEST_F(CommandTest, ANewButtonIsCaptionedCommandEnabledAndDrawnNormal) {
  command.Create();
  EXPECT_EQ(command.Caption(), "Command");
  EXPECT_EQ(store.changed, std::vector<std::string>{"Enabled"});
  EXPECT_EQ(surface().ImagesDrawn(), std::vector<std::string>{"Normal"});
  EXPECT_EQ(command.ButtonState(), Command::Normal);
  EXPECT_EQ(command.FirstRun(), 0);
}

TEST(CommandProperties, LoadAndSaveGoInTheirOrderAndEachSaveAndLoadRedraws) {
  RecordingStore store;
  fake::FakeControlHost host;
  Command command{host, store, testing_command::StandInImages(), [] {}};
  command.LoadProperties();
  EXPECT_EQ(store.reads, (std::vector<std::string>{"Enabled", "Caption", "Font", "FirstRun",
                                                   "FontColour", "Visible"}));
  command.SaveProperties();
  EXPECT_EQ(store.writes, (std::vector<std::string>{"Enabled", "Caption", "FirstRun", "Font",
                                                    "FontColour", "Visible"}));
  EXPECT_EQ(host.surface.ImagesDrawn(), (std::vector<std::string>{"Normal", "Normal"}));
}

TEST_F(CommandTest, TheAboutWindowsButtonGetsItsCaptionAndFontFromTheStore) {
  store.values = {{"Caption", std::string("OK")}, {"Font", kMsSansSerif}};
  command.LoadProperties();
  const auto drawn = surface().CallsOf(fake::DrawCall::DrawText);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "OK");
  EXPECT_EQ(drawn[0].font.face, "MS Sans Serif");
  EXPECT_EQ(drawn[0].font.points, 8.25);
  EXPECT_FALSE(drawn[0].font.bold);
  EXPECT_EQ(host.accessKey, "") << "OK has no access key";
}

TEST_F(CommandTest, AnAbsentFontIsTheWindowsAndAbsentValuesTheirDefaults) {
  surface().font = FontChoice{"Arial", 12, true};
  surface().style = BackStyle::Transparent;
  LoadAndInitialize({});
  EXPECT_EQ(surface().font.face, "MS Sans Serif");
  EXPECT_EQ(command.Caption(), "Command");
  EXPECT_TRUE(command.Enabled());
  EXPECT_EQ(command.FirstRun(), 1);
  EXPECT_EQ(command.FontColour(), 0u);
  EXPECT_EQ(command.Visible(), 255);
}

// A button saved before anyone read Enabled has FirstRun 0: the first read after its load
// enables it, whatever was stored, and from then on it is stored as read.
TEST(CommandProperties, FirstRunZeroMakesTheFirstReadOfEnabledTrue) {
  CommandBench before;
  before.command.Create();
  before.command.SetEnabled(false);
  before.command.SaveProperties();
  EXPECT_EQ(Stored<int32_t>(before.store, "FirstRun"), 0);
  EXPECT_FALSE(Stored<bool>(before.store, "Enabled"));

  CommandBench after;
  after.store.values = before.store.values;
  after.command.LoadProperties();
  EXPECT_EQ(after.surface().ImagesDrawn(), std::vector<std::string>{"Disable"})
      << "the load itself reads no Enabled";
  EXPECT_TRUE(after.command.Enabled());
  EXPECT_EQ(after.command.FirstRun(), 1);
  EXPECT_TRUE(after.command.Enabled());
  after.command.SaveProperties();
  EXPECT_EQ(Stored<int32_t>(after.store, "FirstRun"), 1);
  EXPECT_TRUE(Stored<bool>(after.store, "Enabled"));

  CommandBench read;
  read.LoadAndInitialize({{"Enabled", false}});
  EXPECT_FALSE(read.command.Enabled()) << "FirstRun is 1 when none is stored";
}

TEST(CommandProperties, ACaptionOfCommandSurvivesSaveAndLoad) {
  CommandBench before;
  before.command.Create();
  before.command.SaveProperties();
  EXPECT_EQ(Stored<std::string>(before.store, "Caption"), "Command");
  CommandBench after;
  after.surface().calls.clear();
  after.LoadAndInitialize(before.store.values);
  EXPECT_EQ(after.command.Caption(), "Command");
  after.command.OnResize();
  EXPECT_EQ(after.surface().CallsOf(fake::DrawCall::DrawText).at(0).text, "Command");
}

TEST_F(CommandTest, AStoredFontColourIsTheCaptionColourAfterLoadAndAfterRedraws) {
  store.values = {{"FontColour", int32_t{0x0000FF}}};
  command.LoadProperties();
  command.Initialize();
  command.OnMouseMove(0, 0, 10, 10);
  const auto texts = surface().CallsOf(fake::DrawCall::DrawText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].colour, 0x0000FFu);
  EXPECT_EQ(texts[1].colour, 0x0000FFu);
  EXPECT_EQ(command.FontColour(), 0x0000FFu);
}

// While disabled the surface draws in grey; the colour it reports and saves stays the button's,
// so that a disabled button saved and loaded comes back with its own caption colour.
TEST_F(CommandTest, ADisabledButtonKeepsItsCaptionColourThroughSaveAndLoad) {
  LoadAndInitialize({{"FontColour", int32_t{0x00FF00}}});
  command.SetEnabled(false);
  EXPECT_EQ(surface().CallsOf(fake::DrawCall::DrawText).back().colour, 0xC0C0C0u);
  EXPECT_EQ(command.FontColour(), 0x00FF00u);
  command.SaveProperties();
  EXPECT_EQ(Stored<int32_t>(store, "FontColour"), 0x00FF00);
  CommandBench after;
  after.LoadAndInitialize(store.values);
  after.command.SetEnabled(true);
  EXPECT_EQ(after.surface().CallsOf(fake::DrawCall::DrawText).back().colour, 0x00FF00u);
}

TEST_F(CommandTest, VisibleZeroHidesThePaintingWithoutARedrawAndNonZeroStoresOneAndRedraws) {
  LoadAndInitialize({});
  command.SetVisible(0);
  EXPECT_EQ(surface().style, BackStyle::Transparent);
  EXPECT_EQ(command.Visible(), 0);
  EXPECT_TRUE(surface().calls.empty());
  command.SaveProperties();
  EXPECT_EQ(Stored<int32_t>(store, "Visible"), 0);

  surface().calls.clear();
  command.SetVisible(7);
  EXPECT_EQ(surface().style, BackStyle::Opaque);
  EXPECT_EQ(command.Visible(), 255);
  EXPECT_EQ(surface().ImagesDrawn(), std::vector<std::string>{"Normal"});
  command.SaveProperties();
  EXPECT_EQ(Stored<int32_t>(store, "Visible"), 1);
  EXPECT_EQ(store.changed, (std::vector<std::string>{"Visible", "Visible"}));

  CommandBench hidden;
  hidden.LoadAndInitialize({{"Visible", int32_t{0}}});
  EXPECT_EQ(hidden.surface().style, BackStyle::Transparent);
}

TEST_F(CommandTest, EverySetterReportsItsPropertyChangedAndRedraws) {
  LoadAndInitialize({});
  const struct {
    const char* name;
    std::function<void()> set;
  } setters[] = {
      {"Caption", [&] { command.SetCaption("&Go"); }},
      {"Enabled", [&] { command.SetEnabled(true); }},
      {"Font", [&] { command.SetFont(FontChoice{"Arial", 10, true}); }},
      {"FontColour", [&] { command.SetFontColour(0x123456); }},
  };
  for (const auto& setter : setters) {
    SCOPED_TRACE(setter.name);
    store.changed.clear();
    surface().calls.clear();
    setter.set();
    EXPECT_EQ(store.changed, std::vector<std::string>{setter.name});
    EXPECT_EQ(surface().ImagesDrawn(), std::vector<std::string>{"Normal"});
  }
  EXPECT_EQ(command.Caption(), "&Go");
  EXPECT_EQ(command.Font().face, "Arial");
  EXPECT_EQ(surface().CallsOf(fake::DrawCall::DrawText).back().colour, 0x123456u);
}

// The store may hold what the button cannot take; that value is skipped and the rest loads.
TEST_F(CommandTest, AStoredValueOfTheWrongKindLeavesItsPropertyAsItWas) {
  command.Create();
  LoadAndInitialize({{"Enabled", std::string("maybe")},
                     {"Caption", kMsSansSerif},
                     {"Font", std::string("Arial")},
                     {"FirstRun", int32_t{300}},
                     {"FontColour", std::string("red")},
                     {"Visible", std::string("&H10000")}});
  EXPECT_EQ(command.Caption(), "Command");
  EXPECT_EQ(command.FirstRun(), 0);
  EXPECT_EQ(surface().font.face, "Arial") << "the surface's own font is kept";
  EXPECT_EQ(command.FontColour(), 0u);
  EXPECT_EQ(command.Visible(), 255);
  EXPECT_TRUE(command.Enabled());
}

TEST(CommandProperties, StoredValuesConvertAsTheirTypesTake) {
  EXPECT_EQ(NumberFromText("&HC6C5D7"), 0xC6C5D7);
  EXPECT_EQ(NumberFromText("&hff"), 255);
  EXPECT_EQ(NumberFromText("-12"), -12);
  EXPECT_EQ(NumberFromText("+7"), 7);
  for (const char* notANumber : {"", "&H", "&H-1", "1.5", "12a", " 1", "&H123456789"})
    EXPECT_EQ(NumberFromText(notANumber), std::nullopt) << notANumber;

  EXPECT_EQ(AsByte(std::string("1")), 1);
  EXPECT_EQ(AsByte(int32_t{255}), 255);
  EXPECT_EQ(AsByte(int32_t{256}), std::nullopt);
  EXPECT_EQ(AsByte(int32_t{-1}), std::nullopt);
  EXPECT_EQ(AsInteger(std::string("-32768")), -32768);
  EXPECT_EQ(AsInteger(int32_t{32768}), std::nullopt);
  EXPECT_EQ(AsInteger(true), -1);
  EXPECT_EQ(AsLong(std::string("0")), 0);
  EXPECT_EQ(AsBoolean(std::string("TRUE")), true);
  EXPECT_EQ(AsBoolean(std::string("false")), false);
  EXPECT_EQ(AsBoolean(int32_t{2}), true);
  EXPECT_EQ(AsBoolean(std::string("0")), false);
  EXPECT_EQ(AsBoolean(kMsSansSerif), std::nullopt);
  EXPECT_EQ(AsText(int32_t{44}), "44");
  EXPECT_EQ(AsText(true), "True");
  EXPECT_EQ(AsFont(std::string("Arial")), std::nullopt);
}

}  // namespace
}  // namespace lintrel
