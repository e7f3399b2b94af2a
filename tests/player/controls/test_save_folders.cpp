/*
 * Checks four things: how the player finds and makes its save folders under the documents folder,
 * how the documents folder itself is looked up from the desktop user-folder settings, how saving
 * goes through the protected-mode service, and how wide text is copied into a narrow buffer.
 * TempFolder gives a test a private folder, emptied when it is made and removed when it goes. The
 * SaveFolders fixture points the documents folder at such a folder and collects debug output, so a
 * test can tell a silent success from a logged failure; TearDown undoes both hooks.
 * FakeSaveService records each request it receives in calls, and the protected-mode tests compare
 * those as text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "platform/sys/files.h"
#include "player/controls/ansi_buffer.h"
#include "player/controls/protected_mode_saver.h"
#include "player/controls/save_folders.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"
#include "tests/player/fake_save_service.h"

namespace fs = std::filesystem;
using orvo::platform::NarrowToWide;
using orvo::test::FakeSaveService;

namespace {

class TempFolder {
 public:
  explicit TempFolder(const char* tag)
      : path_(fs::temp_directory_path() / (std::string("orvo-") + tag + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  std::wstring wide() const { return NarrowToWide(path_.string()); }

 private:
  fs::path path_;
};

class SaveFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Folder names come from the string table, so resources must be registered before any lookup.
    RegisterPlayerResources();
    orvo::platform::SetDocumentsFolderForTesting(documents_.wide().c_str());
    // Every debug line is appended here, so an empty debug_ means nothing was reported.
    orvo::platform::SetDebugOutputSink([this](const std::wstring& line) { debug_ += line; });
  }
  void TearDown() override {
    orvo::platform::SetDocumentsFolderForTesting(nullptr);
    orvo::platform::SetDebugOutputSink(nullptr);
  }
  // This member is constructed before SetUp runs, so the folder already exists when it is
  // installed as the documents folder.
  TempFolder documents_{"documents"};
  std::wstring debug_;
};

TEST_F(SaveFolders, TheSubfolderIsMadeOnceAndNamedFromTheStringTable) {
  const std::wstring expected = documents_.wide() + L"/Orvo Player - Snapshots";
  EXPECT_EQ(std::wstring(EnsureDocumentsSubfolderById(IDS_SNAPSHOT_FOLDER).GetString()), expected);
  EXPECT_TRUE(fs::is_directory(documents_.path() / "Orvo Player - Snapshots"));
  // A file is put inside so the second call can show that the folder is neither recreated nor
  // emptied.
  std::ofstream(documents_.path() / "Orvo Player - Snapshots" / "kept.bmp") << "x";
  EXPECT_EQ(std::wstring(EnsureDocumentsSubfolderById(IDS_SNAPSHOT_FOLDER).GetString()), expected);
  EXPECT_TRUE(fs::exists(documents_.path() / "Orvo Player - Snapshots" / "kept.bmp")) << "an existing folder stays";
  EXPECT_EQ(std::wstring(EnsureDocumentsSubfolderById(IDS_RECORD_FOLDER).GetString()),
            documents_.wide() + L"/Orvo Player - Records");
  EXPECT_TRUE(debug_.empty());
}

TEST_F(SaveFolders, AMissingDocumentsFolderIsMadeWithItsParents) {
  const fs::path documents = documents_.path() / "home" / "Documents";
  // Both levels under the temporary folder are missing at this point.
  orvo::platform::SetDocumentsFolderForTesting(NarrowToWide(documents.string()).c_str());
  EXPECT_EQ(std::wstring(EnsureDocumentsSubfolderById(IDS_SNAPSHOT_FOLDER).GetString()),
            NarrowToWide((documents / "Orvo Player - Snapshots").string()));
  EXPECT_TRUE(fs::is_directory(documents / "Orvo Player - Snapshots"));
  EXPECT_TRUE(debug_.empty());
}

TEST_F(SaveFolders, APathThatCannotBeAFolderGivesNothingAndSaysWhy) {
  // A regular file where the folder should go makes creation fail.
  std::ofstream(documents_.path() / "Orvo Player - Records") << "not a folder";
  EXPECT_TRUE(EnsureDocumentsSubfolderById(IDS_RECORD_FOLDER).IsEmpty());
  EXPECT_NE(debug_.find(L"Can not create directory \"" + documents_.wide() + L"/Orvo Player - Records\""),
            std::wstring::npos);
  EXPECT_TRUE(fs::is_regular_file(documents_.path() / "Orvo Player - Records")) << "the file is left alone";

  // A documents folder that is itself a file: no parent to create in.
  const std::wstring fileAsParent = documents_.wide() + L"/Orvo Player - Records";
  orvo::platform::SetDocumentsFolderForTesting(fileAsParent.c_str());
  debug_.clear();
  EXPECT_TRUE(EnsureDocumentsSubfolder(L"Orvo Player - Snapshots").IsEmpty());
  EXPECT_NE(debug_.find(L"Can not create directory"), std::wstring::npos);
}

TEST(DocumentsFolder, FollowsTheDesktopUserFolders) {
  TempFolder config("config");
  // The documents entry names a folder relative to $HOME, which the lookup expands.
  std::ofstream(config.path() / "user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  const std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  setenv("HOME", "/home/operator", 1);
  wchar_t path[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_STREQ(path, L"/home/operator/Papers");
  // Without the settings file, the lookup falls back to Documents under $HOME.
  fs::remove(config.path() / "user-dirs.dirs");
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_STREQ(path, L"/home/operator/Documents");
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(ProtectedModeSaving, WithoutTheServiceTheProcessIsNotProtected) {
  // With no service installed, the query reports E_NOTIMPL and the process as unprotected. The
  // saver then refuses both to show a dialog and to make a temporary file.
  orvo::player::SetProtectedModeServiceForTesting(nullptr);
  BOOL isProtected = TRUE;
  EXPECT_EQ(IEIsProtectedModeProcess(&isProtected), E_NOTIMPL);
  EXPECT_FALSE(isProtected);
  ProtectedModeSaver saver;
  EXPECT_EQ(saver.ShowSaveDialogJpeg(nullptr, L"2026-01-02 03-04-05.jpg"), -1);
  EXPECT_TRUE(saver.CreateTempFile().IsEmpty());
}

TEST(ProtectedModeSaving, TheFirstAnswerIsKeptForTheRun) {
  FakeSaveService fake;
  BOOL isProtected = FALSE;
  EXPECT_EQ(IEIsProtectedModeProcess(&isProtected), S_OK);
  EXPECT_TRUE(isProtected);
  // The service is asked only once, so changing its answer afterwards changes nothing, and the
  // fake sees a single call.
  fake.isProtected = FALSE;
  EXPECT_EQ(IEIsProtectedModeProcess(&isProtected), S_OK);
  EXPECT_TRUE(isProtected);
  EXPECT_EQ(fake.calls.size(), 1u);
}

TEST(ProtectedModeSaving, ASnapshotGoesThroughATemporaryFileThatIsHandedOverAndDeleted) {
  TempFolder writable("writable");
  FakeSaveService fake;
  fake.folder = writable.wide();
  ProtectedModeSaver saver;
  // No temporary path exists before CreateTempFile runs.
  EXPECT_STREQ(saver.TempPath(), L"");
  ASSERT_EQ(saver.ShowSaveDialogBmp(nullptr, L"shot.bmp"), 1);
  // The dialog request carries the suggested name, the BMP filter, the extension and further
  // values, as the fake records them.
  EXPECT_EQ(fake.calls.back(), L"dialog shot.bmp Windows BMP Files|*.bmp|All files|*.*| bmp 1 8390662");
  const CString temp = saver.CreateTempFile();
  ASSERT_FALSE(temp.IsEmpty());
  EXPECT_EQ(fs::path(orvo::platform::WideToNarrow(temp.GetString())).parent_path(), writable.path());
  // The temporary file lies in the folder the service gives, and its name starts with tmp.
  EXPECT_EQ(fs::path(orvo::platform::WideToNarrow(temp.GetString())).filename().string().rfind("tmp", 0), 0u);
  EXPECT_EQ(GetFileAttributesW(temp.GetString()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(saver.CommitFile(), 0);
  EXPECT_EQ(fake.calls.back(), L"save " + std::wstring(temp.GetString()));
  // The file still existed when the service was told to save it; it is deleted only after that, as
  // the next check shows.
  EXPECT_EQ(fake.filesSeenAtSave.back(), L"present");
  EXPECT_EQ(GetFileAttributesW(temp.GetString()), INVALID_FILE_ATTRIBUTES);
}

TEST(ProtectedModeSaving, AFailedExportCancelsAndDeletesBothFiles) {
  TempFolder writable("writable");
  FakeSaveService fake;
  fake.folder = writable.wide();
  ProtectedModeSaver saver;
  ASSERT_EQ(saver.ShowSaveDialogAvi(nullptr, L"clip.avi"), 1);
  const std::wstring temp = saver.CreateTempFile().GetString();
  // The AVI output is named after the temporary file plus .avi, so both this file and the one
  // CreateTempFile made are in the folder.
  std::ofstream(orvo::platform::WideToNarrow(temp + L".avi")) << "frames";
  // A failed result cancels the save and removes both files, leaving the folder empty.
  EXPECT_EQ(saver.CommitAviFile(E_FAIL), 0);
  EXPECT_EQ(fake.calls.back(), L"cancel");
  EXPECT_TRUE(fs::is_empty(writable.path()));

  ProtectedModeSaver done;
  ASSERT_EQ(done.ShowSaveDialogAvi(nullptr, L"clip.avi"), 1);
  const std::wstring second = done.CreateTempFile().GetString();
  std::ofstream(orvo::platform::WideToNarrow(second + L".avi")) << "frames";
  // On success the service is handed the .avi file, and both files are still removed afterwards.
  EXPECT_EQ(done.CommitAviFile(S_OK), 0);
  EXPECT_EQ(fake.calls.back(), L"save " + second + L".avi");
  EXPECT_TRUE(fs::is_empty(writable.path()));
}

TEST(ProtectedModeSaving, ACancelledDialogIsMinusOne) {
  FakeSaveService fake;
  fake.dialogResult = static_cast<HRESULT>(0x800704C7);  // cancelled by the user
  ProtectedModeSaver saver;
  EXPECT_EQ(saver.ShowSaveDialogJpeg(nullptr, L"a.jpg"), -1);
  fake.dialogResult = 1;  // S_FALSE: no destination either
  // A failure result and S_FALSE both count as no destination and give -1.
  EXPECT_EQ(saver.ShowSaveDialogJpeg(nullptr, L"a.jpg"), -1);
}

TEST(AnsiBuffer, CopiesWholeCharactersWithinTheCapacity) {
  char buffer[8];
  // The buffer holds 7 characters plus a terminator, exactly enough for move=up.
  EXPECT_TRUE(CopyToAnsiBuffer(buffer, sizeof buffer, L"move=up"));
  EXPECT_STREQ(buffer, "move=up");
  // "카메라" is 9 bytes in UTF-8: only two whole characters fit in 7.
  EXPECT_FALSE(CopyToAnsiBuffer(buffer, sizeof buffer, L"카메라"));
  EXPECT_STREQ(buffer, "카메");
}

}  // namespace
