// Snapshots in the snapshot folder: one taken in the same second as an
// earlier one keeps that one and takes a name of its own; a write that
// fails leaves nothing and touches nothing else.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/base/textconv.h"
#include "player/resources/player_resources.h"
#include "player/video/snapshot_folder.h"
#include "tests/player/video/snapshot_home.h"

namespace {

namespace fs = std::filesystem;

// Every file of the folder by name, with its content.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

void WriteText(const CString& path, const std::string& text) {
  std::ofstream(orvo::platform::WideToNarrow(path.GetString())) << text;
}

TEST(SnapshotFolder, ASnapshotOfTheSameSecondKeepsTheEarlierOneAndAFailedWriteLeavesNothing) {
  RegisterPlayerResources();
  orvo::test::SnapshotHome home;
  // The first save makes the folder; its name is this second's.
  SaveSnapshotFile(nullptr, L"jpg", [](const CString& path) {
    WriteText(path, "first");
    return true;
  });
  ASSERT_FALSE(home.shown.IsEmpty());
  const fs::path folder = orvo::platform::WideToNarrow(home.shown.GetString());
  // Earlier snapshots under the names of this second and the next few, so
  // that the saves below meet a taken name whenever they run.
  const std::time_t now = std::time(nullptr);
  std::map<std::string, std::string> before;
  for (std::time_t t = now - 1; t <= now + 3; ++t) {
    const std::string name = orvo::platform::WideToNarrow(SnapshotFileName(t).GetString()) + ".jpg";
    if (!fs::exists(folder / name)) std::ofstream(folder / name) << "earlier " << t;
  }
  before = Files(folder);

  SaveSnapshotFile(nullptr, L"jpg", [](const CString& path) {
    WriteText(path, "second");
    return true;
  });
  SaveSnapshotFile(nullptr, L"jpg", [](const CString& path) {
    WriteText(path, "a part");
    return false;
  });
  const std::map<std::string, std::string> after = Files(folder);
  for (const auto& [name, text] : before) {
    ASSERT_EQ(after.count(name), 1u) << name;
    EXPECT_EQ(after.at(name), text) << name;
  }
  ASSERT_EQ(after.size(), before.size() + 1) << "the second snapshot, and nothing of the failed one";
  for (const auto& [name, text] : after) {
    if (before.count(name)) continue;
    EXPECT_EQ(text, "second");
    EXPECT_NE(name.find(" (2).jpg"), std::string::npos) << name;
  }
}

}  // namespace
