/*
 * Makes a uniquely named folder in the temp directory, fills it with copied modules and written
 * files, can make the layer report it as the program folder, and deletes it all when destroyed.
 */
#include "tests/support/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/textconv.h"
#include "platform/sys/paths.h"

namespace orvo::test {

ProgramFolder::ProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvo-program-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty.
  path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

ProgramFolder::~ProgramFolder() {
  orvo::platform::SetProgramPathForTesting(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ProgramFolder::AddModule(const std::string& fileName, const std::string& fromDir) {
  std::filesystem::copy_file(std::filesystem::path(fromDir) / fileName, std::filesystem::path(path_) / fileName);
}

void ProgramFolder::WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(std::filesystem::path(path_) / name, std::ios::binary) << text;
}

void ProgramFolder::BecomeProgramFolder() {
  orvo::platform::SetProgramPathForTesting(orvo::platform::NarrowToWide(path_ + "/OrvoPlayer").c_str());
}

std::string ProgramFolder::MakeDeepFolder(std::size_t length) {
  std::string folder = path_;
  while (folder.size() <= length) folder += "/" + std::string(100, 'd');
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace orvo::test
