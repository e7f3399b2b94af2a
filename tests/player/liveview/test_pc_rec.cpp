// "PC REC": which addresses reach the desktop's opener, read from the
// player's settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "player/liveview/page/pc_rec.h"

namespace {

TEST(PcRec, OnlyAddressesWithoutCredentialsReachTheOpener) {
  const struct {
    const wchar_t* address;
    bool openable;
  } cases[] = {
      {L"ftp://recorder.example:51021/", true},
      {L"https://recorder.example/clips?user=a@b", true},  // '@' past the host
      {L"ftp://user:secret@recorder.example:51021/", false},
      {L"ftp://user@recorder.example/", false},
      {L"--help", false},
      {L"-ftp://recorder.example/", false},
      {L"recorder.example", false},
      {L"ftp://", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenablePcRecAddress(c.address), c.openable) << CStringA(c.address).GetString();

  const std::filesystem::path ini = std::filesystem::path(ORVO_TEST_OUTPUT_DIR) / "pc-rec-EnvInfo.ini";
  std::filesystem::create_directories(ini.parent_path());
  std::vector<CString> opened;
  SetUrlOpenerForTesting([&](const CString& address) {
    opened.push_back(address);
    return true;
  });
  const CString path(ini.c_str());
  std::ofstream(ini) << "[General]\nLanguage=kr\n";
  EXPECT_FALSE(OpenPcRecAddress(path));  // no address: nothing
  std::ofstream(ini) << "[General]\nPcRecAddress=ftp://u:p@recorder.example/\n";
  EXPECT_FALSE(OpenPcRecAddress(path));
  std::ofstream(ini) << "[General]\nPcRecAddress = ftp://recorder.example:51021/ \n";
  EXPECT_TRUE(OpenPcRecAddress(path));
  SetUrlOpenerForTesting(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], L"ftp://recorder.example:51021/");
}

// The device manager's first start moves the settings file beside the
// programs into its data folder, this key with it: the player then finds
// the address there. Its own file, when it names one, comes first.
TEST(PcRec, TheAddressIsFoundInTheFileTheDeviceManagerMoved) {
  namespace fs = std::filesystem;
  const fs::path home = fs::path(ORVO_TEST_OUTPUT_DIR) / "pc-rec-data-home";
  fs::remove_all(home);
  fs::create_directories(home / "TELMIR");
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string kept = previous ? previous : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  std::ofstream(home / "TELMIR" / "EnvInfo.ini") << "[General]\nPcRecAddress=ftp://moved.example/\n";
  const fs::path own = home / "own-EnvInfo.ini";
  const CString ownPath(own.c_str());

  EXPECT_EQ(ReadPcRecAddress(PcRecSettingsPath(ownPath)), L"ftp://moved.example/");  // no file of its own
  std::ofstream(own) << "[General]\nLanguage=kr\n";
  EXPECT_EQ(ReadPcRecAddress(PcRecSettingsPath(ownPath)), L"ftp://moved.example/");
  std::ofstream(own) << "[General]\nPcRecAddress=ftp://own.example/\n";
  EXPECT_EQ(ReadPcRecAddress(PcRecSettingsPath(ownPath)), L"ftp://own.example/");

  if (previous)
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
