// The playback page: the cameras that keep recordings, the recording search
// of the chosen camera, the recorded hours and ten-second slots of the
// chosen day on two timelines, one playback view, and play, stop, speed,
// full screen, snapshot and export. It paints its own frame, a clock and
// the chosen date, and keeps a hidden log of the view's camera events.
//
// Threads: everything here runs on the UI thread. The views reach the page
// only through PlaybackViewHost (playback_view_host.h), on the UI thread,
// and through the messages they send its window: every shown picture
// (WM_PLAYBACK_FRAME_SHOWN) and the end of their current request
// (WM_PLAYBACK_REQUEST_ENDED).
#pragma once

#include <memory>

#include "common/hover_button.h"
#include "platform/ui/controls/animate_control.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/rich_edit_control.h"
#include "platform/ui/controls/static_control.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/controls/bitmap_slider.h"
#include "player/controls/date_time_edit_ctrl.h"
#include "player/controls/my_list_ctrl.h"
#include "player/controls/push_graph.h"
#include "player/core/button_info.h"
#include "player/core/player_page.h"
#include "player/playback/playback_export.h"
#include "player/playback/playback_view.h"
#include "player/playback/record_search.h"
#include "player/playback/views/playback_view_host.h"

// Control ids of the page.
constexpr UINT IDC_PLAYBACK_PLAY = 1011;
constexpr UINT IDC_PLAYBACK_STOP = 1005;
constexpr UINT IDC_PLAYBACK_FULL_SCREEN = 1014;
constexpr UINT IDC_PLAYBACK_SNAPSHOT = 1010;
constexpr UINT IDC_PLAYBACK_EXPORT = 1027;
constexpr UINT IDC_PLAYBACK_LIVE_VIEW = 109;
constexpr UINT IDC_PLAYBACK_MINIMIZE = 1025;
constexpr UINT IDC_PLAYBACK_EXIT = 1026;
constexpr UINT IDC_PLAYBACK_STEP_BACKWARD = 1007;
constexpr UINT IDC_PLAYBACK_STEP_FORWARD = 1009;
constexpr UINT IDC_PLAYBACK_SPEED = 111;
constexpr UINT IDC_PLAYBACK_DATE = 112;
constexpr UINT IDC_PLAYBACK_BUSY = 115;
constexpr UINT IDC_PLAYBACK_CAMERAS = 1001;
constexpr UINT IDC_PLAYBACK_DAY_GRAPH = 1018;
constexpr UINT IDC_PLAYBACK_HOUR_GRAPH = 1020;
constexpr UINT IDC_PLAYBACK_EVENT_LOG = 1023;

constexpr UINT_PTR TIMER_PLAYBACK_CLOCK = 300;

// The play state.
constexpr int PLAYBACK_IDLE = 0;
constexpr int PLAYBACK_PLAYING = 1;
constexpr int PLAYBACK_STOPPED = 2;

constexpr int kPlaybackRecordCount = 15;
constexpr int kPlaybackButtonCount = 8;
// The event log starts again beyond this many characters.
constexpr int kEventLogLimit = 25000;

// The playback speed for a speed-slider position (1 to 7).
double SpeedOfSliderPosition(int position);

class CPlaybackDlg : public CPlayerPage, private PlaybackSearchHost, private PlaybackViewHost {
 public:
  explicit CPlaybackDlg(CWnd* owner);
  ~CPlaybackDlg() override;

  // The content size the control positions were made for; the page centres
  // it in its own size (0: the page size).
  int m_nContentWidth = 0;
  int m_nContentHeight = 0;

  // Makes the views in place of the program's own (tests); null: the
  // program's CPlaybackWnd and CPlaybackWnd2.
  static void SetViewFactory(PlaybackViewFactory factory);
  // The export window's hook; the page owns it.
  void SetExport(std::unique_ptr<PlaybackExport> exporter) { export_ = std::move(exporter); }
  PlaybackExport* Export() const { return export_.get(); }

  void FillCameraList();
  void KillRefreshTimer() { search_.KillRefreshTimer(); }
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The page's state and steps as a view may use them, on the UI thread.
  // The program's views reach the page only through PlaybackViewHost (the
  // busy animation, the day table) and the page's messages; the step
  // buttons call the step handlers.
  int IsOtherDay(int32_t utcSeconds) const { return search_.IsOtherDay(utcSeconds); }
  void StartBusyAnimation() override;
  void StopBusyAnimationIfIdle() override;
  bool IsFrameShown() const { return frameShown_; }
  const SYSTEMTIME& Selected() const { return selected_; }
  const DayIndex& Table() const { return search_.Block().Table; }
  void OnStepBackward();
  void OnStepForward();

  // The play state: PLAYBACK_IDLE, PLAYBACK_PLAYING or PLAYBACK_STOPPED.
  int PlaybackState() const { return playbackState_; }
  PlaybackView* View() const { return view_.get(); }
  const CPlaybackSearch& Search() const { return search_; }
  CPlaybackSearch& Search() { return search_; }
  CMyListCtrl& CameraList() { return cameraList_; }
  C2DPushGraph& DayGraphControl() { return dayGraph_; }
  C2DPushGraph& HourGraphControl() { return hourGraph_; }
  CDateTimeEditCtrl& DatePickerControl() { return datePicker_; }
  CBitmapSlider& SpeedSlider() { return speedSlider_; }
  CAnimateCtrl& BusyAnimation() { return busy_; }
  CRichEditCtrl& EventLog() { return eventLog_; }
  CHoverButton* Button(UINT controlId);
  const CButtonInfo& Record(int index) const { return layout_[index]; }
  const CString& DateCaption() const { return dateCaption_; }
  // The clock's text for a local time (-1 and 0 where there is none).
  static CString ClockText(const std::tm* local);
  // One line of the event log.
  void AppendEventLine(const CString& text, COLORREF colour);
  // The selected-hour slot an export starts from: `slot` when recorded,
  // else the next recorded one of the hour, else the previous; -1: none.
  static int ExportStartSlot(const DayIndex& table, int hour, int slot);
  // The start an idle export window takes from the selected time: moved to
  // the slot ExportStartSlot finds in the selected hour; false when the
  // hour has no recorded slot (`start` is then the selected time itself).
  bool ExportStart(SYSTEMTIME& start) const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnClose() {}
  HICON OnQueryDragIcon() { return nullptr; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  LRESULT OnCtlColorMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnNotifyMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnRecordsResult(WPARAM wParam, LPARAM lParam) { return search_.OnRecordsResult(wParam, lParam); }
  LRESULT OnTextResult(WPARAM wParam, LPARAM lParam) { return search_.OnTextResult(wParam, lParam); }
  LRESULT OnFrameShown(WPARAM wParam, LPARAM lParam);
  LRESULT OnStopRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimelineSelect(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimelineRelease(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimelineDblClk(WPARAM wParam, LPARAM lParam);
  LRESULT OnExportPrepare(WPARAM wParam, LPARAM lParam);
  LRESULT OnCameraEvent(WPARAM wParam, LPARAM lParam);
  LRESULT OnSpeedChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnRequestEnded(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct SkinBitmap {
    CBitmap bitmap;
    BITMAP info{};
  };

  // Set-up (playback_dlg_controls.cpp).
  void InitLayoutTable();
  void CreateControls();
  void SetUpGraphs();
  void LoadSkinBitmaps();
  void PlaceControls();

  // Play state and commands (playback_dlg_play.cpp).
  void OnPlay();
  void OnStop();
  void PlayOnDoubleClick();
  void Step(bool forward);
  void OnSnapshot();
  void OnFullScreen();
  void OnSaveVideo();
  void OnLiveviewButton();
  void OnMinimizeButton();
  void OnExitButton();
  // Playing ends: the play state goes from playing to stopped.
  void SetStopped();
  // Shows or hides the view window while it sits in the page (not in full
  // screen). A request's failure hides it so the status text under it is
  // seen; every new request shows it again.
  void ShowViewWindow(bool show);

  // Timelines and date (playback_dlg_timeline.cpp).
  void SelectTimelineBar(int bar, bool dayGraph);
  void UpdateTimelineCursors();
  void OnDateChange();
  // The picker's calendar opens: the recorded days of its month are marked.
  void OnDateDropDown();
  void FormatDateCaption();
  void RepaintDateCaption();
  void OnCameraListItemChanged(const NMLISTVIEW* change);
  // Sends a press, release or double-click on a timeline on to it.
  bool ForwardToGraph(UINT message, UINT flags, CPoint point);

  // Painting (playback_dlg.cpp).
  void DrawBackground(CDC* dc);
  void DrawStatusText(CDC* dc);
  void DrawClock();
  void DrawClockOn(CDC* dc);
  void DrawDateCaption(CDC* dc);
  void Blit(CDC* dc, SkinBitmap& skin, int x, int y);
  CRect ViewRect() const;
  void InstallView(std::unique_ptr<PlaybackView> view);

  // PlaybackSearchHost.
  CWnd* SearchWindow() override { return this; }
  SYSTEMTIME& SelectedTime() override { return selected_; }
  void RepaintViewArea() override;
  void DestroyView() override;
  void CreateView(int32_t recorderKind) override;
  bool HasView() override { return view_ != nullptr; }
  void SetDateFromClock(int source) override;
  void GiveFrameRate(int frameRate) override;
  void GiveCredentials(const CString& user, const CString& password) override;
  void SetViewCaption(const CString& name) override;
  C2DPushGraph* DayGraph() override { return &dayGraph_; }
  C2DPushGraph* HourGraph() override { return &hourGraph_; }
  CDateTimeCtrl* DatePicker() override { return &datePicker_; }
  void PlayFromTime(const SYSTEMTIME& time) override;
  void PlayFromBlock(const SYSTEMTIME& time, int32_t value) override;
  void SearchFailed() override;

  // PlaybackViewHost.
  HWND HostWindow() override { return GetSafeHwnd(); }
  const DayIndex& DayTable() override { return Table(); }
  // The end of the current request's stream: the page stops; `statusId`
  // (a language-module text, 0: none) tells why.
  void EndCurrentStream(UINT statusId);

  HWND owner_ = nullptr;
  int originX_ = 0, originY_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0;
  CButtonInfo layout_[kPlaybackRecordCount];
  CHoverButton buttons_[kPlaybackButtonCount];
  CAnimateCtrl busy_;
  CBitmapSlider speedSlider_;
  CDateTimeEditCtrl datePicker_;
  CMyListCtrl cameraList_;
  CImageList cameraImages_;
  CRichEditCtrl eventLog_;
  CStatic dayHolder_, hourHolder_;
  C2DPushGraph dayGraph_;
  C2DPushGraph hourGraph_;
  CButton stepBackward_, stepForward_;
  SkinBitmap top_, left_, bottom_, right_, logo_, idle_, clockPlate_, datePlate_;
  CFont clockFont_;
  CFont controlFont_;
  CString controlFace_;
  CBrush blackBrush_;
  CString dateCaption_;
  SYSTEMTIME selected_{};
  int playbackState_ = PLAYBACK_IDLE;
  bool frameShown_ = false;
  static constexpr int useKind_ = 1;
  std::unique_ptr<PlaybackView> view_;
  std::unique_ptr<PlaybackExport> export_;
  CPlaybackSearch search_{*this};
};
