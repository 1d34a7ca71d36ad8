#include <windows.h>

#include "platform/profile.h"
#include "platform/system.h"

namespace lintrel {
namespace {

// The system's own private profile calls: they read and write the file as every other Windows
// program does, and the settings file stays beside the program.
class Win32ProfileFiles final : public ProfileFiles {
 public:
  uint32_t GetString(const std::string& section, const std::string& key,
                     const std::string& defaultValue, char* buffer, uint32_t size,
                     const std::string& fileName) override {
    return GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer,
                                    size, fileName.c_str());
  }

  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& fileName) override {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                      fileName.c_str()) != FALSE;
  }

  std::string SettingsFilePath(const std::string& appPath) override {
    return appPath + "Lintrel.ini";
  }
};

}  // namespace

std::unique_ptr<ProfileFiles> MakeSystemProfileFiles() {
  return std::make_unique<Win32ProfileFiles>();
}

}  // namespace lintrel
