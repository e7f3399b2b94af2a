// The live video window of one camera cell and the base of every live
// view: the view interface that the cell, the layout and the live page
// call, the thread slots with which a view starts and stops its workers,
// the option and event words with their timers, the statistics text and
// the forwarding of mouse input to the cell. By itself it is the
// Motion-JPEG view: a reader thread pulls the camera's multipart stream
// into a ring of eight JPEGs, a decode thread turns the newest into a
// picture every 20 ms and reads the event text in its comment, and the
// window paints the picture with its overlays.
#pragma once

#include <atomic>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/diagnostics.h"
#include "platform/base/thread.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "platform/ui/window/wnd.h"
#include "player/core/camera_record.h"
#include "player/liveview/streams/mjpeg_view_stream.h"
#include "player/liveview/streams/view_shared_records.h"
#include "player/resources/resource.h"
#include "player/video/thread_slot_table.h"
#include "player/video/view_icons.h"

class CDC;
class CMenu;
class CDib;

constexpr UINT_PTR TIMER_STATISTICS = 100;
constexpr UINT_PTR TIMER_RESTART_READERS = 200;
constexpr UINT_PTR TIMER_EVENT_BASE = 300;
constexpr UINT kStatisticsPeriodMs = 2000;
constexpr UINT kRestartReadersPeriodMs = 15000;
constexpr UINT kEventTimerPeriodMs = 5000;

// Event word bits ("IO0:" to "IO3:", video loss, motion, temperature alarm).
constexpr int EVENT_INPUT0 = 0x01;
constexpr int EVENT_INPUT1 = 0x02;
constexpr int EVENT_INPUT2 = 0x04;
constexpr int EVENT_INPUT3 = 0x08;
constexpr int EVENT_VIDEO_LOSS = 0x10;
constexpr int EVENT_MOTION = 0x20;
constexpr int EVENT_TEMPERATURE = 0x40;
constexpr int EVENT_ALL = 0x7F;

// The view's popup menu and its command ID_DISPLAY_FRAME_RATE are in the
// player's resources (resource.h).

// View states and modes.
constexpr int VIEW_PLAYING = 0;
constexpr int VIEW_STOPPED = 3;
constexpr int VIEW_MODE_LIVE = 0;

class CLiveviewWnd : public CWnd {
 public:
  CLiveviewWnd();
  ~CLiveviewWnd() override;

  // --- The view interface, in slot order -------------------------------
  // Motion-setup stream query, then the reader starts again.
  virtual void SetMotionMode(int flag);
  // The picture over a screen rectangle (the whole screen when empty).
  virtual void ShowFullView(int left, int top, int right, int bottom);
  // Grabs the painted picture and writes it as a BMP file.
  virtual void SaveSnapshot();
  virtual void Play();
  virtual void Stop();
  virtual void SetSelected(int flag);
  // The first start (Play calls it on a view never started).
  virtual void Start();
  // A heap copy (delete[]) of the last painted picture as a bitmap file;
  // FALSE when there is none.
  virtual BOOL GetFrameImage(BYTE** data, int* size);
  virtual void SetOption(int n, BOOL on);
  virtual CString GetPrivacyMaskText();
  virtual void SetMotionAreas(BYTE* mask);
  virtual void SetCrossingLine(int x1, int y1, int x2, int y2);
  virtual void GetCrossingLine(POINT* start, POINT* end);
  virtual void ShowCrossingLine(int x1, int y1, int x2, int y2);
  virtual void SetAllMotionCells();
  virtual void ClearMotionCells();
  // ----------------------------------------------------------------------

  // Stop in two steps, so that many views stop together: RequestStop does
  // what Stop does but waits for nothing (the view's threads are asked to
  // end and end on their own, within about 100 ms); WaitForStoppedThreads
  // waits for the threads so asked. Stop is the two in turn. A view asked
  // to stop waits for its threads before it plays again and when it goes.
  virtual void RequestStop();
  virtual void WaitForStoppedThreads();
  // True while a thread this view started has not ended.
  bool ThreadsRunning() const;

  // Set-up by the cell, before the window is created.
  void SetConnection(const CString& host, const CString& port, const CString& rtspPort, int nameDisplay, UINT options,
                     const CameraRecord& camera, const CString& scheme, const CString& relayAddress, int relayPort,
                     const CString& value1 = {}, const CString& value2 = {}, int value3 = 0,
                     const CString& value4 = {});
  void SetCredentials(const CString& userId, const CString& password);
  void SetCameraName(const CString& name) { m_cameraName = name; }
  // "primary" or "secondary" (any case); other values leave the profile.
  void SetProfile(const CString& profile);
  // The profile named by a camera's default resolution, in lower case
  // (the stream request checks it); the profile query text is emptied.
  void SetProfileFromResolution(const CString& resolution);
  const CString& CameraName() const { return m_cameraName; }
  int TileIndex() const { return m_tileIndex; }
  int IsSelected() const { return m_selected; }
  const CString& Scheme() const { return m_scheme; }
  const CString& Profile() const { return m_profile; }
  void SetTileIndex(int index) { m_tileIndex = index; }
  // The privacy-mask editor turns editing on before the view starts.
  void SetPrivacyMaskEdit(int on) { m_privacyMaskEdit = on; }
  // The subject of the view's diagnostic lines, its camera and tile
  // ("Gate tile 3", tiles counted from 1): the threads the view starts
  // carry it too, so sixteen views talking at once are told apart.
  CString DiagnosticTag() const;
  void Diagnostic(orvo::platform::DiagLevel level, const wchar_t* text) const;

  // Thread slots of this view.
  int RegisterThread() { return m_threads.Register(); }
  void UnregisterThread(int slot) { m_threads.Unregister(slot); }
  void UnregisterThread() { m_threads.UnregisterCurrent(); }
  BOOL StopThread(int slot) { return m_threads.Stop(slot); }
  ThreadSlotTable& Threads() { return m_threads; }
  const ThreadSlotTable& Threads() const { return m_threads; }

  // Starts a Motion-JPEG reader for `channel` (and the decode thread);
  // 1 when started.
  int StartReader(int channel);
  void StartDecodeThread();
  void StopDecodeThread();
  // The Motion-JPEG decode thread started last (null before the first).
  CWinThreadPtr DecodeThread() const { return m_mjpeg.DecodeThread(); }
  void RestartReader();
  void SetChannel(int channel);
  void ResetPicture();
  // The motion-setup display: the grid of motion cells over the picture,
  // from the motion-area mask or (header motion) from the camera's JPEG,
  // the left and right buttons setting and clearing cells of the mask.
  void SetMotionSetup(int on, int headerMotion);

  BOOL IsOption(int n) const { return (m_options & (1u << (n - 1))) != 0; }
  UINT Options() const { return m_options; }
  int EventWord() const { return m_eventWord; }
  int IsTileMode() const { return m_tileMode; }
  int ViewState() const { return m_viewState; }
  const CString& StatusText() const { return m_statusText; }
  const CString& StateText() const { return m_stateText; }
  const CString& StatisticsText() const { return m_statisticsText; }
  const CString& TemperatureText() const { return m_temperatureText; }
  const CString& HeaderTimeText() const;
  const CString& DecodeTimeText() const { return m_decodeTimeText; }
  void UpdateStatusText();
  static COLORREF StatusTextColour(int recording) { return recording ? RGB(255, 0, 0) : RGB(0, 0, 0); }
  static COLORREF StatusTextColourWhite() { return RGB(255, 255, 255); }

  // The statistics text for `bytes` and `frames` counted over two seconds.
  static CString FormatStatistics(long long bytes, int frames);

 protected:
  // Decodes of the decode thread arrive here (window thread).
  LRESULT OnPictureDecoded(WPARAM, LPARAM);
  // A reader that could not connect (wParam: credentials were sent).
  LRESULT OnReaderFailed(WPARAM wParam, LPARAM);
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  void OnMButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnDisplayFrameRate();
  DECLARE_MESSAGE_MAP()

  void BeginStreaming();
  void ResetCounts();
  // The context menu at a client point (right button).
  virtual void ShowContextMenu(CPoint point);
  // Runs the full-screen dialog over a screen rectangle (the whole screen
  // when empty) with the view's paint going there; `target` is told where
  // to present (WM_ENTER_FULLSCREEN). False when the view's window was
  // destroyed while the dialog ran: the caller must not touch the view.
  bool RunFullView(int left, int top, int right, int bottom, HWND target);
  // Tracks a view menu at a client point with the right button.
  void TrackViewMenu(CMenu& popup, CPoint point);
  // Sends a mouse message to the parent with the point's address.
  void ForwardMouse(UINT message, UINT flags, CPoint point);
  // Or-s a new event mask into the event word, runs the timers and tells
  // the parent about newly set bits.
  void HandleEventMask(int mask);
  // The bits of a new event mask that were clear in the previous one.
  int NewEventBits(int mask) const { return mask & ~m_previousEvents; }
  void DrawPicture(CDC* target, const RECT& targetRect);
  void DrawOverlay(CDC* dc, int width, int height);
  // The motion cells over a picture of `width` x `height` (liveview_motion_grid.cpp).
  void DrawMotionGrid(CDC* dc, int width, int height);
  // The buttons edit motion cells instead of going to the cell; the H.264
  // view edits its motion areas otherwise.
  virtual bool EditsMotionCells() const { return m_motionSetup != 0; }
  // Sets or clears the cell under a client point in the channel's slice of
  // the motion-area mask, then repaints.
  void ChangeMotionCell(CPoint point, bool on);
  // The channel's slice of the motion-area mask (null without a mask).
  BYTE* MotionAreaSlice() const;
  // The window size the motion cells were last drawn over.
  void StoreGridSize(int width, int height) {
    m_gridWidth = width;
    m_gridHeight = height;
  }
  void ReloadTemperatureIcon(UINT id);
  // Asks for a snapshot and paints at once, so the paint grabs it.
  void GrabSnapshot();

  // --- The view record as the derived views see it -----------------------
  // Where and how the camera is reached.
  const CString& Host() const { return m_host; }
  const CString& Port() const { return m_port; }
  const CString& RtspPort() const { return m_rtspPort; }
  const CString& UserId() const { return m_userId; }
  const CString& Password() const { return m_password; }
  const CameraRecord& Camera() const { return m_camera; }
  const CString& RelayAddress() const { return m_relayAddress; }
  int RelayPort() const { return m_relayPort; }
  void SetScheme(const CString& scheme) { m_scheme = scheme; }
  const CString& StreamQuery() const { return m_streamQuery; }
  void SetStreamQuery(const CString& query) { m_streamQuery = query; }
  // State, display and input.
  void SetViewState(int state) { m_viewState = state; }
  void SetTileMode(int on) { m_tileMode = on; }
  void SetFullView(int on) { m_fullView = on; }
  int FullView() const { return m_fullView; }
  // The full-screen dialog while it runs (null otherwise).
  CWnd* FullScreenHost() const { return m_fullScreenHost; }
  void StoreSelected(int flag) { m_selected = flag; }
  void SetDeviceStatus(int status) { m_deviceStatus = status; }
  void SetNameMenu(int on) { m_nameMenu = on; }
  int NameMenu() const { return m_nameMenu; }
  int MouseMode() const { return m_mouseMode; }
  int IsEditingPrivacyMask() const { return m_privacyMaskEdit; }
  void SetStatisticsText(const CString& text) { m_statisticsText = text; }
  void SetTemperatureText(const CString& text) { m_temperatureText = text; }
  int Channel() const { return m_channel; }
  int MotionSetup() const { return m_motionSetup; }
  int HeaderMotion() const { return m_headerMotion; }
  // At each start: the picture fits the window, and the camera's name
  // shows only when the cell shows names.
  void FitPicture();
  // Shared with the stream threads.
  const std::shared_ptr<ViewCounters>& Counters() const { return m_counters; }
  const ViewIcon& MotionIcon() const { return m_motionIcon; }
  const ViewIcon& BatteryIcon() const { return m_batteryIcon; }
  const ViewIcon& ChargeIcon() const { return m_chargeIcon; }

 private:
  // The view record.
  CString m_host, m_port, m_rtspPort;
  int m_fit = 0;
  int m_channel = 1;
  int m_previousChannel = 1;
  CString m_connectingText = L"Connecting.....";
  int m_started = 0;
  CWnd* m_fullScreenHost = nullptr;  // the full-screen dialog while it runs
  CFont m_font;
  CBrush m_redBrush;
  CPen m_redPen;
  CString m_userId, m_password;
  CString m_streamQuery;
  int m_motionSetup = 0;
  BYTE* m_motionAreas = nullptr;
  int m_headerMotion = 0;
  int m_gridWidth = 0, m_gridHeight = 0;
  CString m_statusText = L"CONNECTING...";
  ViewIcon m_temperatureIcon, m_inputIcon, m_motionIcon, m_batteryIcon, m_chargeIcon;
  CString m_unread1, m_unread2, m_unread4;
  int m_unread3 = 0;
  CString m_profile;
  CameraRecord m_camera;
  ThreadSlotTable m_threads;
  UINT m_options = 0x01;
  int m_tileMode = 0;
  CString m_temperatureText;
  CString m_statisticsText = L"0 bps, 0 fps";
  CString m_stateText = L"LIVE";
  int m_fullView = 0;
  int m_mode = VIEW_MODE_LIVE;
  int m_viewState = VIEW_PLAYING;
  CString m_decodeTimeText;
  int m_eventWord = 0;
  int m_previousEvents = 0;
  int m_nameDisplay = 0;
  CString m_scheme;
  CString m_relayAddress;
  int m_relayPort = 0;
  int m_snapshotRequest = 0;
  int m_tileIndex = -1;
  int m_privacyMaskEdit = 0;
  int m_nameMenu = 0;
  void* m_motionMap = nullptr;
  int m_mouseMode = 0;
  CString m_cameraName;
  int m_selected = 0;
  int m_deviceStatus = 0;
  std::shared_ptr<ViewCounters> m_counters = std::make_shared<ViewCounters>();
  DWORD m_startTick = 0;  // tick count at the last reader start

  // Snapshot bitmap grabbed by the last paint that had a request (24 bits).
  std::unique_ptr<CDib> m_snapshot;

  // The Motion-JPEG reader and decode machinery and the picture it paints.
  MjpegViewStream m_mjpeg{m_counters};
};
