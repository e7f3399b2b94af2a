// The playback page as the main dialog makes it, over a list of cameras,
// with a recording view in place of the program's views: the view notes
// what the page asked of it (ViewLog), so the page's tests see the page
// alone against the recorder fake.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controls/month_calendar.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/player_resources.h"
#include "player/resources/resource.h"
#include "rigs/test_window.h"

namespace orvo::test {

struct ViewLog {
  std::vector<int32_t> kinds;
  std::vector<int32_t> playedBlocks;
  std::vector<int32_t> playedTimes;  // PlayFromTime, UTC seconds
  CString user, password, caption;
  double speed = 0;
  int plays = 0;
  int stops = 0;
  // What the view reports as its picture size.
  int frameWidth = 0;
  int frameHeight = 0;
  // The time of the picture the view shows.
  int32_t frameTime = 0;
};
inline ViewLog g_log;

class RecordingView : public PlaybackView {
 public:
  void PlayFromTime(const SYSTEMTIME& selected) override { g_log.playedTimes.push_back(UtcSeconds(selected)); }
  int32_t GetCurrentFrameTime() override { return g_log.frameTime; }
  void PlayFromBlock(const SYSTEMTIME&, int32_t utcTime) override { g_log.playedBlocks.push_back(utcTime); }
  void StepBackward(const SYSTEMTIME&) override {}
  void StepForward(const SYSTEMTIME&) override {}
  void Stop() override { ++g_log.stops; }
  void SaveSnapshot() override {}
  int Play(const SYSTEMTIME&, int, int) override { return ++g_log.plays; }
  void GetFrameSize(int& w, int& h) override {
    w = g_log.frameWidth;
    h = g_log.frameHeight;
  }
  void SetCamera(const CString&, const CString&, int, DWORD, const CameraRecord&, int) override {}
  void SetCredentials(const CString& user, const CString& password) override {
    g_log.user = user;
    g_log.password = password;
  }
  void SetPlaybackSpeed(double speed) override { g_log.speed = speed; }
  void SetFrameRate(int) override {}
  void SetCaption(const CString& caption) override { g_log.caption = caption; }
  void SetViewRect(const RECT&) override {}
  void SetOwnerDialog(PlaybackViewHost*) override {}
  BOOL CreateViewWindow(CWnd* parent, const RECT& rect, UINT id) override {
    window_ = std::make_unique<TestWindow>(L"OrvoTestWindow", WS_CHILD | WS_VISIBLE, parent, rect, id);
    return TRUE;
  }
  CWnd* Window() override { return window_.get(); }
  bool ThreadsIdle() override { return true; }

 private:
  std::unique_ptr<TestWindow> window_;
};

inline std::unique_ptr<PlaybackView> MakeRecordingView(int32_t kind) {
  g_log.kinds.push_back(kind);
  return std::make_unique<RecordingView>();
}

class PlaybackPageRig : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPlayerResources();
    g_log = ViewLog{};
    CPlaybackDlg::SetViewFactory(&MakeRecordingView);
  }
  void TearDown() override {
    page_.reset();
    FreeCameraList(&cameras_);
    CPlaybackDlg::SetViewFactory(nullptr);
  }
  void AddCamera(const CameraRecord& camera) { AppendCameraRecord(&cameras_, new CameraRecord(camera)); }
  // A new page over the cameras added so far.
  CPlaybackDlg& Page() {
    page_ = std::make_unique<CPlaybackDlg>(&owner_);
    page_->m_nPageWidth = 1000;
    page_->m_nPageHeight = 600;
    page_->m_ppCameraList = &cameras_;
    EXPECT_TRUE(page_->Create(IDD_PLAYBACK_DIALOG, &owner_));
    page_->FillCameraList();
    return *page_;
  }
  static void Choose(CPlaybackDlg& page, int row) {
    // As a click does: the row takes the focus, then the selection.
    page.CameraList().SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    page.CameraList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  static bool Wait(const std::function<bool()>& done) { return PumpUntil(done, std::chrono::seconds(20)); }
  // As the operator does: opens the calendar and clicks the day.
  static void Pick(CPlaybackDlg& page, const SYSTEMTIME& date) {
    CDateTimeEditCtrl& picker = page.DatePickerControl();
    picker.SendMessage(WM_COMMAND, MAKEWPARAM(kDatePickerButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(picker.IsCalendarOpen());
    picker.CalendarWnd()->GetMonthCalCtrl()->ClickDay(date);
    ASSERT_TRUE(Wait([&] { return !picker.IsCalendarOpen(); }));
  }

  TestWindow owner_;
  CameraListHead cameras_ = nullptr;
  std::unique_ptr<CPlaybackDlg> page_;
};

}  // namespace orvo::test
