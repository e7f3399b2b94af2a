// The playback page as the recording search sees it: a real window that
// takes the replies and the refresh timer, real day and hour graphs and a
// real date picker, and a record of the view operations the search asked
// for. The search itself runs unchanged against the recorder fake.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/ui/controls/static_control.h"
#include "player/controls/date_time_edit_ctrl.h"
#include "player/controls/push_graph.h"
#include "player/core/camera_record.h"
#include "player/core/player_messages.h"
#include "player/core/request_records.h"
#include "player/core/request_results.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/record_search.h"
#include "rigs/test_window.h"

namespace orvo::test {

class SearchRig : public PlaybackSearchHost {
 public:
  SearchRig() {
    window.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_TEXT_RESULT) {
        ++textResults;
        return search.OnTextResult(wParam, lParam);
      }
      if (message == WM_RECORDS_RESULT && lParam == SEARCH_KIND_DAY && holdDayAnswers) {
        heldDayAnswers.push_back(wParam);
        return 0;
      }
      if (message == WM_RECORDS_RESULT) {
        ++recordResults;
        return search.OnRecordsResult(wParam, lParam);
      }
      return 0;
    };
    dayHolder.Create(L"", WS_VISIBLE, RECT{10, 10, 370, 20}, &window, 1018);
    hourHolder.Create(L"", WS_VISIBLE, RECT{10, 30, 370, 40}, &window, 1020);
    MakeGraph(dayGraph, 1018, true);
    MakeGraph(hourGraph, 1020, false);
    picker.Create(WS_VISIBLE, RECT{20, 50, 164, 77}, &window, 112);
  }
  ~SearchRig() override {
    for (WPARAM held : heldDayAnswers) FreeRequestResult(reinterpret_cast<RequestResult*>(held));
    // Request workers hand their record chains to a freeing thread; the leak
    // check at exit must find them freed.
    EXPECT_TRUE(PumpUntil([] { return PendingRecordNodeFrees() == 0; }, std::chrono::seconds(10)));
  }

  CWnd* SearchWindow() override { return &window; }
  SYSTEMTIME& SelectedTime() override { return selected; }
  void RepaintViewArea() override {}
  void StartBusyAnimation() override { ++busyStarts; }
  void StopBusyAnimationIfIdle() override { ++busyStops; }
  void DestroyView() override { hasView = false; }
  void CreateView(int32_t recorderKind) override {
    viewKinds.push_back(recorderKind);
    hasView = true;
  }
  bool HasView() override { return hasView; }
  void SetDateFromClock(int source) override {
    selected = UtcSystemTime(search.RecorderTime());
    picker.SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&selected));
  }
  void GiveFrameRate(int frameRate) override { frameRates.push_back(frameRate); }
  void GiveCredentials(const CString&, const CString&) override {}
  void SetViewCaption(const CString& name) override { caption = name; }
  C2DPushGraph* DayGraph() override { return &dayGraph; }
  C2DPushGraph* HourGraph() override { return &hourGraph; }
  CDateTimeCtrl* DatePicker() override { return &picker; }
  void PlayFromTime(const SYSTEMTIME& time) override { playedTimes.push_back(UtcSeconds(time)); }
  void PlayFromBlock(const SYSTEMTIME&, int32_t value) override { playedBlocks.push_back(value); }

  // The values the graph shows.
  static std::vector<int> Values(C2DPushGraph& graph) {
    PushGraphLine* line = graph.FindLine(0);
    return line ? line->aMagnitudes : std::vector<int>{};
  }

  // Runs the UI loop until the search has shown the day (a played block,
  // or the timelines filled after a refresh).
  bool WaitFor(const std::function<bool()>& done) { return PumpUntil(done, std::chrono::seconds(20)); }

  TestWindow window;
  CStatic dayHolder;
  CStatic hourHolder;
  C2DPushGraph dayGraph;
  C2DPushGraph hourGraph;
  CDateTimeEditCtrl picker;
  SYSTEMTIME selected{};
  CPlaybackSearch search{*this};

  // While set, day answers are kept here instead of read; the test hands
  // them to the search late, in the order it chooses (OnRecordsResult).
  bool holdDayAnswers = false;
  std::vector<WPARAM> heldDayAnswers;

  bool hasView = false;
  int textResults = 0;
  int recordResults = 0;
  int busyStarts = 0;
  int busyStops = 0;
  std::vector<int32_t> viewKinds;
  std::vector<int> frameRates;
  std::vector<int32_t> playedBlocks;
  std::vector<int32_t> playedTimes;
  CString caption;

 private:
  void MakeGraph(C2DPushGraph& graph, UINT placeholder, bool day) {
    graph.SetDayGraph(day);
    graph.CreateGraph(&window, placeholder);
    graph.SetBarCount(day ? 24 : 360);
    graph.AddGraphLine();
    graph.SetBarMode();
    graph.SetParentWindow(window.GetSafeHwnd());
  }
};

// A camera reached directly at the fake's port, or through the relay.
inline CameraRecord RecorderCamera(const wchar_t* name, WORD port) {
  CameraRecord camera;
  camera.Name = name;
  camera.Url = L"127.0.0.1";
  camera.Port.Format(L"%u", static_cast<unsigned>(port));
  camera.UserId = L"admin";
  camera.Password = L"secret";
  camera.MacAddress = L"02:00:00:00:00:01";
  camera.PlaybackSupport = L"true";
  camera.UseStreamingServer = L"no";
  return camera;
}

inline CameraRecord RelayRecorderCamera(const wchar_t* name, WORD relayPort) {
  CameraRecord camera = RecorderCamera(name, 1);
  camera.StreamingServerIP = L"127.0.0.1";
  camera.StreamingServerPort.Format(L"%u", static_cast<unsigned>(relayPort));
  camera.UseStreamingServer = L"yes";
  camera.RelayEnabled = L"true";
  return camera;
}

}  // namespace orvo::test
