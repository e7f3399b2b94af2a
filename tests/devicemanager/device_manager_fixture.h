// A device manager application object in a temporary program folder, with
// its data folder under a temporary XDG_DATA_HOME and its diagnostic lines
// captured, those at level debug too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devicemanager/app/orvo_device_manager_app.h"
#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "tests/support/program_folder.h"

namespace orvo::test {

class DeviceManagerFixture {
 public:
  DeviceManagerFixture() {
    dataHome_ = program.path() + "/data-home";
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    program.BecomeProgramFolder();
    orvo::platform::SetDebugOutputSink([this](const std::wstring& line) { lines.push_back(line); });
    orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevel::kDebug);
  }
  ~DeviceManagerFixture() {
    orvo::platform::SetDiagnosticLevelForTesting(orvo::platform::DiagLevelFromEnvironment());
    orvo::platform::SetDebugOutputSink(nullptr);
    unsetenv("XDG_DATA_HOME");
  }

  std::string DataFolder() const { return dataHome_ + "/TELMIR"; }
  std::string DataSettings() const { return DataFolder() + "/EnvInfo.ini"; }
  std::string ProgramSettings() const { return program.path() + "/EnvInfo.ini"; }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ProgramFolder program;
  std::vector<std::wstring> lines;

 private:
  std::string dataHome_;
};

}  // namespace orvo::test
