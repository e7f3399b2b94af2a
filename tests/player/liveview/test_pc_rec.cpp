// "PC REC": which addresses reach the desktop's opener, read from the
// player's settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
