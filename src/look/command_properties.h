// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui.h"

namespace lintrel {

// A value that a window keeps for a control it holds. Numbers of every width travel as int32_t.
using PropertyValue = std::variant<bool, int32_t, std::string, FontChoice>;

// The store a window offers the controls it holds, through which they load and save what they
// keep, and tell the window what changed.
class PropertyStore {
 public:
  virtual ~PropertyStore() = default;
  // The stored value, or defaultValue when the name is absent.
  virtual PropertyValue ReadProperty(const std::string& name,
                                     const PropertyValue& defaultValue) = 0;
  // A value equal to its default need not be kept.
  virtual void WriteProperty(const std::string& name, const PropertyValue& value,
                             const PropertyValue& defaultValue) = 0;
  virtual void PropertyChanged(const std::string& name) = 0;
  // The font of the window that holds the control.
  virtual FontChoice AmbientFont() = 0;
};

// A store that is a small table of named values, as a window's layout gives them; it keeps every
// value written, and the names reported changed in their order.
class PropertyTable : public PropertyStore {
 public:
  PropertyTable(std::map<std::string, PropertyValue> values, FontChoice ambientFont);

  PropertyValue ReadProperty(const std::string& name, const PropertyValue& defaultValue) override;
  void WriteProperty(const std::string& name, const PropertyValue& value,
                     const PropertyValue& defaultValue) override;
  void PropertyChanged(const std::string& name) override;
  FontChoice AmbientFont() override { return ambientFont_; }

  std::map<std::string, PropertyValue> values;
  std::vector<std::string> changed;

 private:
  FontChoice ambientFont_;
};

// A stored value as the type the control keeps: none when it cannot be one (a text that is no
// number, a number out of range), and the control then keeps what it had. Texts of numbers are
// decimal, or hexadecimal after "&H"; True is -1, and any number but 0 is True.
std::optional<int64_t> NumberFromText(const std::string& text);
std::optional<bool> AsBoolean(const PropertyValue& value);
std::optional<uint8_t> AsByte(const PropertyValue& value);
std::optional<int16_t> AsInteger(const PropertyValue& value);
std::optional<int32_t> AsLong(const PropertyValue& value);
std::optional<std::string> AsText(const PropertyValue& value);
std::optional<FontChoice> AsFont(const PropertyValue& value);

}  // namespace lintrel
