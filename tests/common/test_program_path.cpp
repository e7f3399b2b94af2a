// The program's path whole, however long: both programs take the folder of
// their settings file and language modules from it.
#include <gtest/gtest.h>

#include <string>

#include "common/program_path.h"
#include "platform/sys/paths.h"

namespace {

struct ProgramPathOverride {
  explicit ProgramPathOverride(const std::wstring& path) { orvo::platform::SetProgramPathForTesting(path.c_str()); }
  ~ProgramPathOverride() { orvo::platform::SetProgramPathForTesting(nullptr); }
};

// "/opt/<folder of `folderLength` characters>/OrvoPlayer".
std::wstring PathInFolderOf(size_t folderLength) {
  return L"/opt/" + std::wstring(folderLength, L'f') + L"/OrvoPlayer";
}

}  // namespace

// A path of 256 characters or more used to be cut at 255, which put its last
// "/" inside an ancestor folder.
TEST(ProgramPath, IsWholeAtAnyLength) {
  for (const size_t folderLength : {size_t{10}, size_t{240}, size_t{300}, size_t{5000}}) {
    const std::wstring path = PathInFolderOf(folderLength);
    ProgramPathOverride program(path);
    EXPECT_EQ(ProgramPath(), path) << folderLength;
  }
}
