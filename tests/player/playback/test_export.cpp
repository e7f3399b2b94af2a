// The export dialog against the recorder fake, directly and through the
// relay server: the clip it writes, and every way an export ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/fake_recorder.h"
#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/export_disk.h"
#include "player/playback/make_avi_dlg.h"
#include "player/playback/parsers/utc_time.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"
#include "player/video/snapshot_folder.h"
#include "rigs/test_window.h"
#include "tests/player/playback/export_recording.h"
#include "tests/player/playback/file_size_limit.h"
#include "tests/player/playback/search_rig.h"
#include "tests/support/clip_probe.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/program_folder.h"

namespace orvo::test {
namespace {

bool FileExists(const CString& path) {
  struct stat info {};
  return stat(platform::WideToNarrow(path.GetString()).c_str(), &info) == 0;
}

// The player's settings with the build's English module, so the dialog
// loads the texts an operator reads.
struct EnglishPlayer {
  EnglishPlayer() {
    settings.m_strProgramFolder = L"" ORVO_BIN_DIR "/";
    settings.m_strLanguageCode = L"en";
  }
  PlayerAppSettings settings;
};

// The export dialog with the day's index of the recording, as the playback
// page prepares it.
struct ExportRig {
  ExportRig() {
    RegisterPlayerResources();
    SetSnapshotFolderShower([this](const CString&) { ++foldersShown; });
    dialog = std::make_unique<CMakeAviDlg>(nullptr);
    EXPECT_TRUE(dialog->Create(IDD_MAKE_AVI_DIALOG));
    dialog->SetRecordsFolderForTesting(CString(platform::NarrowToWide(folder.path()).c_str()));
    dialog->SetStartTime(UtcSystemTime(kExportStart));
  }
  ~ExportRig() {
    dialog.reset();
    SetSnapshotFolderShower(nullptr);
  }
  void Prepare(const CameraRecord& camera, int32_t recorderKind = 2) {
    ExportPreparation preparation;
    preparation.host = camera.Url + L":" + camera.Port;
    preparation.user = camera.UserId;
    preparation.password = camera.Password;
    preparation.recorderKind = recorderKind;
    preparation.caption = L"Gate/1";
    preparation.width = 64;
    preparation.height = 48;
    preparation.frameRate = 12;  // unlike the rate the recording's stream measures
    preparation.camera = camera;
    const std::string day = ExportRecording().DayRecord(kExportDay, true);
    EXPECT_TRUE(ReadDayRecord(preparation.block, reinterpret_cast<const BYTE*>(day.data()), day.size(), true));
    dialog->Prepare(preparation);
  }
  // Starts a one-minute export.
  void Start() {
    static_cast<CComboBox*>(dialog->GetDlgItem(118))->SetCurSel(0);  // "01"
    dialog->OnStart();
  }
  // Starts a one-minute export and waits for its end.
  void Export() {
    Start();
    ASSERT_TRUE(dialog->IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsRunning(); }, std::chrono::seconds(30)));
  }

  EnglishPlayer english;  // before the dialog, which loads its texts when made
  ProgramFolder folder;
  std::unique_ptr<CMakeAviDlg> dialog;
  int foldersShown = 0;
};

TEST(Export, AStretchFromTheRecorderBecomesAPlayableClipDirectlyAndThroughTheRelay) {
  for (bool relayed : {false, true}) {
    SCOPED_TRACE(relayed ? "relay" : "direct");
    FakeRecorder recorder(ExportRecording(), RecorderOptions{});
    FakeHttpCamera camera;
    FakeRelayServer relay;
    recorder.ServeOn(camera);
    recorder.ServeOn(relay);
    ExportRig rig;
    rig.Prepare(relayed ? RelayRecorderCamera(L"Gate", relay.port()) : RecorderCamera(L"Gate", camera.port()));
    ASSERT_NO_FATAL_FAILURE(rig.Export());
    EXPECT_EQ(rig.dialog->LastOutcome(), EXPORT_ENDED);
    EXPECT_EQ(rig.dialog->WrittenFrames(), kOneMinuteExportFrames);
    EXPECT_EQ(rig.foldersShown, 1);
    EXPECT_EQ(std::wstring(rig.dialog->OutputPath().GetString()),
              platform::NarrowToWide(rig.folder.path()) + L"/Gate_1_2024-03-05 08-00-00.avi");
    const ClipInfo clip = ProbeClip(platform::WideToNarrow(rig.dialog->OutputPath().GetString()));
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(clip.packets, kOneMinuteExportFrames);
    EXPECT_EQ(clip.decodedPictures, kOneMinuteExportFrames);
    EXPECT_NEAR(clip.seconds, kOneMinuteExportFrames / 5.0, 0.5);  // the measured rate: five a second
  }
}

TEST(Export, EveryFailureEndsTheBusyStateWithItsOutcomeAndLeavesNoFile) {
  struct Case {
    const char* name;
    bool relayed;
    RecorderFault fault;
    int32_t recorderKind;
    bool unreachable;
    ExportOutcome outcome;
  };
  const Case cases[] = {
      {"404", false, RecorderFault::NotFound, 2, false, EXPORT_REFUSED},
      {"401 twice", false, RecorderFault::Unauthorized, 2, false, EXPORT_REFUSED},
      {"refused connection", false, RecorderFault::None, 2, true, EXPORT_CONNECT_FAILED},
      {"relay fail reply", true, RecorderFault::NotFound, 2, false, EXPORT_REFUSED},
      {"relay server unreachable", true, RecorderFault::None, 2, true, EXPORT_CONNECT_FAILED},
      {"bad first marker", false, RecorderFault::FrameTooLong, 2, false, EXPORT_ENDED},
      {"not a video recorder", false, RecorderFault::None, 1, false, EXPORT_NOT_VIDEO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRecorder recorder(ExportRecording(), RecorderOptions{});
    recorder.SetFault(RecorderRequest::Images, c.fault);
    auto camera = std::make_unique<FakeHttpCamera>();
    auto relay = std::make_unique<FakeRelayServer>();
    recorder.ServeOn(*camera);
    recorder.ServeOn(*relay);
    const WORD cameraPort = camera->port();
    const WORD relayPort = relay->port();
    if (c.unreachable) {
      camera.reset();
      relay.reset();
    }
    ExportRig rig;
    rig.Prepare(c.relayed ? RelayRecorderCamera(L"Gate", relayPort) : RecorderCamera(L"Gate", cameraPort),
                c.recorderKind);
    ASSERT_NO_FATAL_FAILURE(rig.Export());
    EXPECT_EQ(rig.dialog->LastOutcome(), c.outcome);
    EXPECT_EQ(rig.dialog->WrittenFrames(), 0);
    EXPECT_FALSE(FileExists(rig.dialog->OutputPath()));
    EXPECT_TRUE(rig.dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
  }
}

// A one-minute export started against a recorder that never sends the
// stream.
struct StalledExport {
  StalledExport() {
    recorder.SetFault(RecorderRequest::Images, RecorderFault::Stall);
    recorder.ServeOn(camera);
    rig.Prepare(RecorderCamera(L"Gate", camera.port()));
    rig.Start();
  }
  // The operator's Stop, answered Yes; true once the export ended.
  bool Stop() {
    MessageBoxRecorder answers(IDYES);
    rig.dialog->OnStop();
    return PumpUntil([&] { return !rig.dialog->IsRunning(); }, std::chrono::seconds(30));
  }

  FakeRecorder recorder{ExportRecording(), RecorderOptions{}};
  FakeHttpCamera camera;
  ExportRig rig;
};

// A clip the export opened but wrote no frame into does not stay behind
// when the export ends: the writer is opened as the export thread opens it
// once it measured a rate, and the recorder sends nothing more.
TEST(Export, AClipLeftWithoutAFrameIsRemovedAtTheEnd) {
  StalledExport stalled;
  CMakeAviDlg& dialog = *stalled.rig.dialog;
  ASSERT_TRUE(dialog.IsRunning());
  dialog.SendMessage(WM_EXPORT_OPEN_WRITER, reinterpret_cast<WPARAM>(new double(5.0)), 0);
  EXPECT_TRUE(FileExists(dialog.OutputPath()));
  ASSERT_TRUE(stalled.Stop());
  EXPECT_EQ(dialog.WrittenFrames(), 0);
  EXPECT_FALSE(FileExists(dialog.OutputPath()));
  EXPECT_EQ(stalled.rig.foldersShown, 0);
}

TEST(Export, TheOperatorsStopEndsTheExportWithTheFramesSoFar) {
  StalledExport stalled;
  ASSERT_TRUE(stalled.rig.dialog->IsRunning());
  ASSERT_TRUE(stalled.Stop());
  EXPECT_EQ(stalled.rig.dialog->LastOutcome(), EXPORT_STOPPED);
}

// A one-minute export through the relay server from a recorder that goes
// quiet after ten blocks (fifty frames, fewer than the relay's warm-up
// count), so no rate is measured while it runs.
struct QuietExport {
  QuietExport() {
    recorder.ServeOn(relay);
    rig.Prepare(RelayRecorderCamera(L"Gate", relay.port()));
    rig.Start();
  }
  // True once the export runs and took the ten blocks: the request and the
  // acknowledgement of every block, each block but the last taken before
  // the next one was asked for.
  bool TookTheTenBlocks() { return rig.dialog->IsRunning() && relay.WaitForMessages(11); }
  std::string Path() const { return platform::WideToNarrow(rig.dialog->OutputPath().GetString()); }
  static RecorderOptions TenBlocks() {
    RecorderOptions options;
    options.maxBlocks = 10;
    return options;
  }

  FakeRecorder recorder{ExportRecording(), TenBlocks()};
  FakeRelayServer relay;
  ExportRig rig;
};

// The export is ended by the operator's Stop or by the dialog going with
// its page before the rate is measured: the rate is measured over the
// frames that came, and they make the clip.
TEST(Export, AnEndBeforeTheRateIsMeasuredWritesTheFramesThatArrived) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "dialog destroyed");
    QuietExport quiet;
    ExportRig& rig = quiet.rig;
    ASSERT_TRUE(quiet.TookTheTenBlocks());
    const std::string path = quiet.Path();
    constexpr int kFramesTaken = 9 * 5;
    if (stop) {
      {
        MessageBoxRecorder answers(IDYES);
        rig.dialog->OnStop();
      }
      ASSERT_TRUE(PumpUntil([&] { return !rig.dialog->IsRunning(); }, std::chrono::seconds(30)));
      EXPECT_EQ(rig.dialog->LastOutcome(), EXPORT_STOPPED);
      EXPECT_EQ(rig.dialog->StatusText(), L"Done");  // the frames taken make the clip
      EXPECT_GE(rig.dialog->WrittenFrames(), kFramesTaken);
      EXPECT_EQ(rig.foldersShown, 1);
    } else {
      rig.dialog.reset();
    }
    const ClipInfo clip = ProbeClip(path);
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.codec, AV_CODEC_ID_H264);
    EXPECT_GE(clip.packets, kFramesTaken);
    EXPECT_EQ(clip.decodedPictures, clip.packets);
    if (stop) {
      EXPECT_EQ(clip.packets, rig.dialog->WrittenFrames());
    }
  }
}

// The debugger lines written while it lives.
class DebugLines {
 public:
  DebugLines() : level_(platform::DiagnosticLevel()) {
    platform::SetDiagnosticLevelForTesting(platform::DiagLevel::kDebug);
    platform::SetDebugOutputSink([this](const std::wstring& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~DebugLines() {
    platform::SetDebugOutputSink(nullptr);
    platform::SetDiagnosticLevelForTesting(level_);
  }
  // How many lines hold every one of `parts`.
  int Count(const std::vector<std::wstring>& parts) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::wstring& line) {
      return std::all_of(parts.begin(), parts.end(),
                         [&](const std::wstring& part) { return line.find(part) != std::wstring::npos; });
    }));
  }

 private:
  const platform::DiagLevel level_;
  std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

// The dialog goes with its page while its clip cannot be finished (the
// disk takes no more): the thread's end goes with the window, so the
// dialog removes the clip itself and leaves a line that says why.
TEST(Export, AClipThatCannotBeFinishedWhenTheDialogGoesIsRemoved) {
  QuietExport quiet;
  ASSERT_TRUE(quiet.TookTheTenBlocks());
  const std::string path = quiet.Path();
  DebugLines lines;
  {
    FileSizeLimit full(1024);
    quiet.rig.dialog.reset();
  }
  EXPECT_FALSE(FileExists(CString(platform::NarrowToWide(path).c_str())));
  EXPECT_EQ(lines.Count({platform::NarrowToWide(path), L"could not be finished", L"removed"}), 1);
}

// The minutes box is editable: a typed number counts as it is. No number,
// 0 or fewer minutes (an end before the start) find no data and start
// nothing; more than the list offers, however many, export up to the day's
// last recorded slot (08:01:20, the recording ends 08:01:30).
TEST(Export, TypedMinutesCountAsTheyAreAndAnEndBeforeTheStartFindsNoData) {
  constexpr int kNoData = -1;
  constexpr int kUpToTheLastSlot = 81 * 5;  // 08:00:00 to 08:01:20 inclusive
  struct Case {
    const wchar_t* typed;
    int frames;  // kNoData: message 10402 and nothing starts
  };
  const Case cases[] = {
      {L"0", kNoData},
      {L"-5", kNoData},
      {L"-400000000", kNoData},
      {L"-99999999999999999999", kNoData},
      {L"none", kNoData},
      {L"1", kOneMinuteExportFrames},
      {L"90", kUpToTheLastSlot},
      {L"99999999999999999999", kUpToTheLastSlot},
  };
  FakeRecorder recorder(ExportRecording(), RecorderOptions{});
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  ExportRig rig;
  rig.Prepare(RecorderCamera(L"Gate", camera.port()));
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToNarrow(c.typed));
    static_cast<CComboBox*>(rig.dialog->GetDlgItem(118))->SetWindowText(c.typed);
    MessageBoxRecorder answers;
    rig.dialog->OnStart();
    if (c.frames == kNoData) {
      EXPECT_FALSE(rig.dialog->IsRunning());
      ASSERT_EQ(answers.calls().size(), 1u);
      EXPECT_EQ(answers.calls()[0].text, L"No data found.");
      EXPECT_EQ(answers.calls()[0].type, static_cast<UINT>(MB_ICONERROR));
      continue;
    }
    ASSERT_TRUE(rig.dialog->IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return !rig.dialog->IsRunning(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(answers.calls().empty());
    EXPECT_EQ(rig.dialog->LastOutcome(), EXPORT_ENDED);
    EXPECT_EQ(rig.dialog->WrittenFrames(), c.frames);
  }
}

// A recorder that sends the stretch's first half minute over and over:
// its frames never pass the stretch's end, so only the number of frames
// can end the export. It ends by itself, as a failure, with no clip left,
// long before the clip could fill the disk (files of this process may not
// grow past 4 MiB here; the clip of the frames allowed takes far less).
TEST(Export, ARecorderThatKeepsSendingTheStretchEndsTheExportAsFailedWithNoClip) {
  RecorderOptions halfMinute;
  halfMinute.maxBlocks = 30;
  FakeRecorder recorder(ExportRecording(), halfMinute);
  recorder.SetFault(RecorderRequest::Images, RecorderFault::Repeat);
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  ExportRig rig;
  rig.Prepare(RecorderCamera(L"Gate", camera.port()));
  {
    FileSizeLimit disk(4 << 20);
    ASSERT_NO_FATAL_FAILURE(rig.Export());
  }
  EXPECT_EQ(rig.dialog->LastOutcome(), EXPORT_TOO_MANY_FRAMES);
  EXPECT_EQ(rig.dialog->StatusText(), L"Failed. Please try again.");
  EXPECT_FALSE(FileExists(rig.dialog->OutputPath()));
  EXPECT_EQ(rig.foldersShown, 0);
}

// The clip's disk is nearly full (less room than the export leaves, here
// more than any disk has): the export ends as a failure before it writes,
// and leaves no clip. A folder whose disk cannot be asked has room: the
// clip's own failures end the export there.
TEST(Export, AnExportEndsAsFailedWithNoClipWhenItsDiskIsNearlyFull) {
  FakeRecorder recorder(ExportRecording(), RecorderOptions{});
  FakeHttpCamera camera;
  recorder.ServeOn(camera);
  ExportRig rig;
  rig.Prepare(RecorderCamera(L"Gate", camera.port()));
  rig.dialog->SetMinFreeBytesForTesting(UINT64_MAX);
  ASSERT_NO_FATAL_FAILURE(rig.Export());
  EXPECT_EQ(rig.dialog->LastOutcome(), EXPORT_DISK_NEARLY_FULL);
  EXPECT_EQ(rig.dialog->StatusText(), L"Failed. Please try again.");
  EXPECT_EQ(rig.dialog->WrittenFrames(), 0);
  EXPECT_FALSE(FileExists(rig.dialog->OutputPath()));
  EXPECT_EQ(rig.foldersShown, 0);

  EXPECT_FALSE(ExportDiskNearlyFull(rig.folder.path(), 0));
  EXPECT_TRUE(ExportDiskNearlyFull(rig.folder.path(), UINT64_MAX));
  EXPECT_FALSE(ExportDiskNearlyFull(rig.folder.path() + "/missing", UINT64_MAX));
}

}  // namespace
}  // namespace orvo::test
