// The recording search of the playback page: when a camera is chosen it
// reads the recorder's configuration, asks for its clock, for the recorded
// days of the selected month and for the index of the selected day, and
// keeps the answer in the search block that the timelines, the playback
// views and the export read.
//
// The page (CPlaybackDlg) owns one CPlaybackSearch and is its host: the
// page's window receives the replies of the request threads
// (WM_TEXT_RESULT, WM_RECORDS_RESULT) and the refresh timer
// (TIMER_PLAYBACK_REFRESH) and hands them to OnTextResult, OnRecordsResult
// and OnRefreshTimer; the search reaches the page's view, graphs, date
// picker, busy animation and selected date through PlaybackSearchHost.
//
// Threads: everything here runs on the page's UI thread; the playback views
// read the day table (through PlaybackViewHost) on it too. Every request
// carries the selection it belongs to in its tag, so an answer for a
// camera that is no longer selected is dropped; month and day requests also
// carry the month request they follow, so an answer for a date asked before
// the last pick or refresh is dropped too.
#pragma once

#include <cstdint>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/core/camera_record.h"
#include "player/playback/parsers/day_index.h"
#include "player/playback/record_config.h"

class C2DPushGraph;
class CDateTimeCtrl;
class CWnd;

// Language-module texts of the status shown over the view area.
constexpr UINT IDS_PLAYBACK_CONNECTION_FAILED = 10100;
constexpr UINT IDS_PLAYBACK_CONNECTING = 10101;
constexpr UINT IDS_PLAYBACK_SEARCHING = 10102;

// Request kinds (lParam of the replies).
constexpr int SEARCH_KIND_SYSTIME = 0;
constexpr int SEARCH_KIND_RECORD_CFG = 1;
constexpr int SEARCH_KIND_VIDEO_CFG = 2;
constexpr int SEARCH_KIND_MONTH = 100;
constexpr int SEARCH_KIND_DAY = 200;

constexpr UINT REFRESH_INTERVAL_DIRECT_MS = 30000;
constexpr UINT REFRESH_INTERVAL_RELAY_MS = 60000;

// What the search needs of the playback page.
class PlaybackSearchHost {
 public:
  virtual ~PlaybackSearchHost() = default;
  // The page's window: it receives the replies and the refresh timer.
  virtual CWnd* SearchWindow() = 0;
  // The selected date and time (the page's).
  virtual SYSTEMTIME& SelectedTime() = 0;
  // The status text changed: repaint the view area.
  virtual void RepaintViewArea() = 0;
  virtual void StartBusyAnimation() = 0;
  virtual void StopBusyAnimationIfIdle() = 0;
  // Stops, destroys and deletes the view, when there is one.
  virtual void DestroyView() = 0;
  // Creates the view for the recorder kind (the video view for
  // RECORDER_KIND_VIDEO, else the JPEG view) and installs it.
  virtual void CreateView(int32_t recorderKind) = 0;
  virtual bool HasView() = 0;
  // The selected date and time become the recorder time broken down as UTC
  // (source 2) or the local time now (source 1).
  virtual void SetDateFromClock(int source) = 0;
  // The frame rate for the view and the export dialog, when they exist.
  virtual void GiveFrameRate(int frameRate) = 0;
  // The credentials for the view, when it exists.
  virtual void GiveCredentials(const CString& user, const CString& password) = 0;
  // The camera's name as the view caption.
  virtual void SetViewCaption(const CString& name) = 0;
  virtual C2DPushGraph* DayGraph() = 0;
  virtual C2DPushGraph* HourGraph() = 0;
  virtual CDateTimeCtrl* DatePicker() = 0;
  // The view's PlayFromTime and PlayFromBlock.
  virtual void PlayFromTime(const SYSTEMTIME& time) = 0;
  virtual void PlayFromBlock(const SYSTEMTIME& time, int32_t value) = 0;
  // A request of the current selection failed: nothing more comes of it.
  virtual void SearchFailed() {}
};

class CPlaybackSearch {
 public:
  explicit CPlaybackSearch(PlaybackSearchHost& host);
  CPlaybackSearch(const CPlaybackSearch&) = delete;
  CPlaybackSearch& operator=(const CPlaybackSearch&) = delete;

  // Loads the three status texts from the language module.
  void LoadStatusTexts();
  // Shows one of the status texts (0: none) over the view area.
  void ShowStatus(UINT id) { SetStatus(id); }

  // Starts a search for `camera` (nothing for null).
  void SelectCamera(const CameraRecord* camera);
  void SetCredentials(const CString& user, const CString& password);

  void RequestRecordConfig();
  void RequestVideoConfig();
  void RequestSystemTime();
  void RequestMonth();
  void RequestDay();

  // The replies (wParam RequestResult*, lParam kind); each frees the
  // result. Return 0.
  LRESULT OnTextResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnRecordsResult(WPARAM wParam, LPARAM lParam);
  // TIMER_PLAYBACK_REFRESH: the clock until it answered, then month and day.
  void OnRefreshTimer();
  void KillRefreshTimer();

  // 0 when `utcSeconds` falls on the selected date (UTC), else 1.
  int IsOtherDay(int32_t utcSeconds) const;

  // Bold days of the date picker's open calendar.
  void MarkRecordedDays();
  void FillTimelines();
  void FillHourTimeline();
  // After a day answer: play the pending time selection, or the newest slot
  // once after a camera selection.
  void PlayNewestSlot();

  // The page's flags that PlayNewestSlot reads and clears.
  void SetTimeSelectionPending(bool pending) { timeSelectionPending_ = pending; }
  bool TimeSelectionPending() const { return timeSelectionPending_; }
  void SetCameraSelected(bool selected) { cameraSelected_ = selected; }

  const PlaybackSearchBlock& Block() const { return block_; }
  const CameraRecord& Camera() const { return camera_; }
  const CString& HostText() const { return hostText_; }
  const CString& User() const { return user_; }
  const CString& Password() const { return password_; }
  // "nph-2dbcmd.cgi" or "nph-dbcmd.cgi".
  const wchar_t* CgiName() const;
  bool SecondProtocol() const { return secondProtocol_; }
  int32_t RecorderKind() const { return recorderKind_; }
  int32_t RecorderTime() const { return recorderTime_; }
  int FrameRate() const { return frameRate_; }
  const CString& StatusText() const { return statusText_; }
  UINT StatusTextId() const { return statusTextId_; }
  // The refresh timer's period, 0 while it is not running.
  UINT RefreshInterval() const { return refreshInterval_; }
  // Asked through the relay server (UseStreamingServer "true" or "yes").
  bool IsRelayCamera() const;

 private:
  void SetStatus(UINT id);
  void ShowFirstFailure();
  void StartRefreshTimer();
  // The tag of a request of the current selection and month request, and
  // whether a result's tag belongs to them.
  int CurrentTag() const;
  bool IsCurrent(int tag, bool protocolMatters, bool monthMatters) const;
  // One request of the search and where its answer goes.
  struct Request {
    UINT message;       // WM_TEXT_RESULT or WM_RECORDS_RESULT
    int kind;
    int recordSize;     // records requests
    WORD relayCommand;
    CString url;        // the direct request
    int year = 0;       // with month: "YEAR" and "MONTH" in the relay body
    int month = 0;
    int32_t dayStart = 0;  // non-zero: "DATETIME" in the relay body
  };
  void Send(const Request& request);
  void OnClockAnswer(int status, const BYTE* data, std::size_t size);
  void OnMonthAnswer(int status, const BYTE* data, std::size_t size);
  void OnDayAnswer(int status, const BYTE* data, std::size_t size);

  PlaybackSearchHost& host_;
  CameraRecord camera_;
  CString hostText_;
  CString user_;
  CString password_;
  bool secondProtocol_ = true;
  int32_t recorderKind_ = 0;
  int32_t recorderTime_ = 0;
  bool monthShown_ = false;
  bool firstFailure_ = true;
  RecordConfig config_;
  int configArrived_ = 0;  // bit 0 record.cfg, bit 1 video.cfg
  int frameRate_ = 5;
  CString statusText_;
  UINT statusTextId_ = 0;
  CString texts_[3];  // 10100, 10101, 10102
  PlaybackSearchBlock block_{};
  bool timeSelectionPending_ = false;
  bool cameraSelected_ = true;
  UINT refreshInterval_ = 0;
  // Count camera selections and month requests; requests carry both so
  // that stale answers are recognised.
  int selection_ = 0;
  int monthRequest_ = 0;
};
