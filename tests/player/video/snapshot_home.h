// A test's own $HOME (with its Documents folder) while it lives, so that
// snapshots go there, and the folder each save shows instead of opening it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/cstring.h"
#include "player/video/snapshot_folder.h"

namespace orvo::test {

struct SnapshotHome {
  std::filesystem::path home = std::filesystem::temp_directory_path() / ("orvo-snapshots-" + std::to_string(getpid()));
  std::string previous = std::getenv("HOME") ? std::getenv("HOME") : "";
  CString shown;
  SnapshotHome() {
    std::filesystem::create_directories(home / "Documents");
    setenv("HOME", home.c_str(), 1);
    SetSnapshotFolderShower([this](const CString& folder) { shown = folder; });
  }
  ~SnapshotHome() {
    SetSnapshotFolderShower(nullptr);
    setenv("HOME", previous.c_str(), 1);
    std::filesystem::remove_all(home);
  }
  SnapshotHome(const SnapshotHome&) = delete;
  SnapshotHome& operator=(const SnapshotHome&) = delete;
};

}  // namespace orvo::test
