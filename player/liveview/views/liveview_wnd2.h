// The live window of an H.264 camera. Its first connection is the stream
// thread over HTTP or the relay server (h264_stream_thread.h); when the
// camera answers that request with 404 the view switches to RTSP for good:
// the RTSP library hands each unit to a callback, the view queues it and
// its decode thread (rtsp_decode_thread.h) decodes and renders the queue.
// Watchdog and reconnect timers keep the stream alive; the connection's
// state shows as a localised text while there is no picture.
//
// Threads never touch the window's timers, texts or widgets: the callbacks
// and decode threads post, and the window thread updates.
#pragma once

#include <memory>
#include <vector>

#include "platform/media/rtsp/haldrun_rtsp.h"
#include "player/liveview/streams/live_stream_context.h"
#include "player/liveview/views/control_tracker.h"
#include "player/liveview/views/liveview_wnd.h"

constexpr UINT_PTR TIMER_RECONNECT = 201;
constexpr UINT_PTR TIMER_RTSP_WATCHDOG = 40000;
constexpr UINT kRtspWatchdogMs = 15000;
constexpr UINT kReconnectMs = 10000;

// The RTSP callbacks' notice that the connection is alive (a frame or a
// keep-alive): the window thread re-arms the watchdog of a playing view.
constexpr UINT WM_LIVE_RTSP_ALIVE = 21026;
constexpr UINT WM_VIEW_HALT = 9226;

// WM_TEXT_RESULT kinds of the camera data the view asks for.
constexpr int TEXT_KIND_PRIVACY_MASKS = 32;
constexpr int TEXT_KIND_IVA_CONFIG = 64;
constexpr int TEXT_KIND_STORAGE_STATUS = 128;
// The first word of a storage status answer ("ORVO" read big-endian).
constexpr uint32_t kStorageStatusMark = 0x4F52564F;
// The view's command that shows or hides the analytics boxes.
constexpr UINT ID_DISPLAY_IVA_METADATA = 32771;
constexpr int kPrivacyZoneCount = 3;

// The view's menu commands (ID_HIGH_RESOLUTION, ID_STANDARD_RESOLUTION)
// are in the player's resources (resource.h).

// Size of the work buffer handed to the RTSP library.
constexpr int RTSP_WORK_BUFFER_SIZE = 786432;

// The camera is reached through the relay server (UseStreamingServer
// "true" or "yes").
inline bool UsesRelay(const CameraRecord& camera) {
  return camera.UseStreamingServer == L"true" || camera.UseStreamingServer == L"yes";
}

class CLiveviewWnd2 : public CLiveviewWnd {
 public:
  CLiveviewWnd2();
  ~CLiveviewWnd2() override;

  // The view interface.
  void ShowFullView(int left, int top, int right, int bottom) override;
  void SaveSnapshot() override;
  void Play() override;
  void RequestStop() override;
  void WaitForStoppedThreads() override;
  void SetSelected(int flag) override;
  void Start() override;
  BOOL GetFrameImage(BYTE** data, int* size) override;
  void SetOption(int n, BOOL on) override;
  // Starts the stream of the current scheme: 1 once a slot was taken (a
  // scheme without a reader to start takes one too), 0 when the camera's
  // fields are missing, no slot is free or no stream thread could be
  // started.
  virtual int Connect();

  BOOL DestroyWindow() override;

  const CString& ConnectionStatusText() const { return m_connectionText; }
  std::shared_ptr<UMC::VideoRender> Renderer() const { return m_context->renderer.Get(); }
  // Where the decode thread installs the renderers it makes.
  VideoRenderSlot& RendererSlotForTesting() { return m_context->renderer; }
  // What the RTSP library's callbacks are given.
  LiveStreamContext* ContextForTesting() { return m_context.get(); }
  bool HasRtspConnection() const { return m_rtspHandle != 0; }
  // The last rendered unit (its SEI data).
  std::vector<uint8_t> LastFrame() const { return m_context->LastFrame(); }
  // Pictures that reached the window's surface since the view was made.
  uint64_t PicturesShown() const { return m_context->picturesShown.load(); }
  // The camera's metadata in the last rendered unit: event text, motion
  // areas and power status.
  void ParseSeiMetadata();
  // Shows the analytics boxes when hidden, hides them otherwise.
  void ToggleIvaDisplay();
  // -1 before the camera's configuration answered, 1 shown, 0 hidden.
  int IvaDisplay() const { return m_ivaDisplay; }
  // The text of a storage status code (empty for 0 and 5).
  static CString StorageStatusText(int code);
  // The privacy zones of the editor, in window pixels and list order.
  std::vector<CRect> PrivacyZones() const;
  const CControlTracker& PrivacyMaskTracker() const { return m_tracker; }
  CString GetPrivacyMaskText() override;
  void SetMotionMode(int flag) override;
  void SetMotionAreas(BYTE* mask) override;
  void SetCrossingLine(int x1, int y1, int x2, int y2) override;
  void GetCrossingLine(POINT* start, POINT* end) override;
  void ShowCrossingLine(int x1, int y1, int x2, int y2) override;
  // 0 off; 1 while dragging or while a zoom is shown.
  int ZoomState() const { return m_zoomState; }

  // The RTSP library's callbacks; `context` is the view's LiveStreamContext.
  static void OnRtspFrame(const BYTE* data, int size, int keyFrame, int width, int height, void* context);
  static void OnRtspStatus(int value, void* context);
  static void OnRtspAlive(void* context);

 protected:
  void OnPaint();
  void OnTimer(UINT_PTR id);
  LRESULT OnStreamEnded(WPARAM wParam, LPARAM lParam);
  LRESULT OnRtspStatusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnRtspAliveMessage(WPARAM, LPARAM);
  LRESULT OnFrameRendered(WPARAM, LPARAM);
  LRESULT OnFrameRateToggle(WPARAM, LPARAM);
  LRESULT OnEnterFullscreen(WPARAM window, LPARAM rect);
  LRESULT OnViewHalt(WPARAM, LPARAM);
  void OnDisplayFrameRateAll();
  void OnHighResolution();
  void ShowContextMenu(CPoint point) override;
  void OnStandardResolution();
  LRESULT OnTextResult(WPARAM result, LPARAM kind);
  // The digital zoom dragged with the left button (liveview_wnd2_mouse.cpp).
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnCreateWindow(WPARAM, LPARAM);
  void EndZoom();
  // Motion cells of this view are the renderer's, set in mouse modes 8 and 9.
  bool EditsMotionCells() const override { return false; }
  // The dragged zoom rectangle's outline on the window: the one drawn last
  // is inverted away and the new one inverted in.
  void DrawZoomOutline(CPoint last, CPoint now);
  // The frames and handles of the selected zones, over the picture.
  void DrawPrivacyZones(CDC& dc);
  LRESULT OnRequestDeviceStatus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  // The camera metadata of each picture (liveview_wnd2_events.cpp).
  void ParseEventText(const char* text);
  void ParseMotionAreas(const char* payload, int length);
  void ParsePowerStatus(const char* text);
  // An event timer ran out: its bit is cleared, also in the renderer.
  void OnEventTimer(UINT_PTR id);
  // Option 5 went off: the renderer loses the event bits and alarm icon.
  void ClearRendererEvents();

  // Camera data requests (liveview_wnd2_requests.cpp).
  void RequestText(const wchar_t* path, int kind);
  void RequestIvaConfig();
  void RequestPrivacyMasks();
  void ReadIvaConfig(const char* text);
  // The analytics boxes drawn or not, on this renderer and the next ones.
  void ShowAnalytics(bool shown);
  void ReadPrivacyMasks(const char* text);
  void BuildPrivacyMaskZones();
  void ShowStorageStatus(const BYTE* data);
  void StartIvaEventThread();
  // Waits for the analytics thread of a slot whose flag was cleared.
  void StopIvaEventThread(int slot);
  bool IvaEventThreadEnded();

  bool CheckConnectionFields() const;
  void MarkStopped();
  void Resume();
  void UpdateStatistics();
  void DisconnectRtsp();
  void SwitchProfile(const wchar_t* profile);
  // Hands the options and the selection to the decode thread and to the
  // renderers, the current one and those made later.
  void SyncOptions();
  void DrawBackground(CDC& dc, const RECT& rect);
  void LoadTexts();
  // A stream or decode thread of an earlier connection that has not ended:
  // waited for, so two never run.
  bool EarlierThreadEnded();

  std::shared_ptr<LiveStreamContext> m_context = std::make_shared<LiveStreamContext>();
  std::unique_ptr<BYTE[]> m_workBuffer;
  CHaldrunRtsp* m_rtsp = nullptr;
  RtspHandle m_rtspHandle = 0;
  CWinThreadPtr m_streamThread;
  CString m_connectionText;
  CString m_textConnecting, m_textFailed, m_textLoginFailed, m_textNotFound, m_textConnected;
  CString m_textHighResolution, m_textStandardResolution, m_textFrameRate;
  ViewIcon m_background;
  // Icons handed to the renderer, kept for the view's life because the
  // renderer draws them on the decode thread.
  ViewIcon m_temperatureIcons[2];  // normal, alarm
  ViewIcon m_batteryIcons[6];      // level 0 to 5
  int m_ivaDisplay = -1;
  // The camera's privacy zones: x, y, width and height texts of each; and
  // the editor holding them as zones over the picture.
  CString m_privacyValues[kPrivacyZoneCount][4];
  CControlTracker m_tracker;
  // The zoom rectangle in client pixels, and the client size when it was
  // started (a resize scales it).
  int m_zoomState = 0;
  CPoint m_zoomStart, m_zoomEnd, m_zoomLast;
  CSize m_zoomSize;
  BYTE* m_motionAreas = nullptr;
};
