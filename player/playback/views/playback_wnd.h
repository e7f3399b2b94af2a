// The playback page's view of a JPEG recorder, and the base of the video
// recorder's view (CPlaybackWnd2): the operations through which the page
// drives either view (play from a date and time, one picture, steps, stop,
// snapshot, the shown frame's time and size), the view's thread slots, and
// the JPEG view's own requests. Each request runs in its own thread
// (JpegPlaybackThread): one GET on the recorder's database CGI, read as
// blocks of one JPEG picture each, decoded, shown and paced at
// 1000 / (frame rate x speed) ms. Starting a request stops the one before.
//
// Threads: the request threads share PlaybackShared with the view and post
// to the view's window; the window thread repaints, tells the page
// (WM_PLAYBACK_FRAME_SHOWN, WM_PLAYBACK_REQUEST_ENDED) and steps again
// past an undecodable picture. No thread is killed: the destructor stops
// the slots and waits for every thread (ThreadSlotTable).
#pragma once

#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/ui/window/wnd.h"
#include "player/core/camera_record.h"
#include "player/playback/views/playback_shared.h"
#include "player/video/picture_canvas.h"
#include "player/video/thread_slot_table.h"
#include "player/video/view_icons.h"

class CDC;
class CDib;
class PlaybackViewHost;

constexpr UINT PLAYBACK_VIEW_ID = 107;

// Overlay options: option n is bit n-1 of the option word.
constexpr int PLAYBACK_OPTION_TIME = 1;
constexpr int PLAYBACK_OPTION_FRAME_RATE = 2;
constexpr int PLAYBACK_OPTION_THERMOMETER = 3;
constexpr int PLAYBACK_OPTION_EVENT_ICONS = 5;

class CPlaybackWnd : public CWnd {
 public:
  explicit CPlaybackWnd(CWnd* parent);
  ~CPlaybackWnd() override;

  // --- The view interface, in slot order -------------------------------
  virtual void SetOverlayOption(int n, int on);
  // Shows the one picture at a date and time.
  void PlayFromTime(const SYSTEMTIME& time);
  // UTC seconds of the last shown picture (0 before any).
  int GetCurrentFrameTime() const;
  int GetLastJpegSize() const;
  // Shows the one picture that `value` names; 1 when started, else 0.
  virtual int PlayFromBlock(const SYSTEMTIME& time, int value);
  virtual int StepBackward(const SYSTEMTIME& time);
  virtual int StepForward(const SYSTEMTIME& time);
  // Ends the running request; it ends at its next check.
  virtual void Stop();
  virtual int SaveSnapshot();
  // Starts a request at a date and time (mode 0 plays on, 1 shows one
  // picture); 1 when started, 0 when the hour holds no recording or no
  // slot is free.
  virtual int Play(const SYSTEMTIME& time, int mode, int flag);
  void GetFrameSize(int out[2]) const;
  // ----------------------------------------------------------------------

  // Set-up by the page before it creates the window.
  void SetCamera(const CString& address, const CString& cgiName, int overlay, UINT options,
                 const CameraRecord& camera, int useKind);
  void SetCredentials(const CString& user, const CString& password);
  void SetHost(PlaybackViewHost* host) { m_host = host; }
  void SetFrameRate(int rate) { m_shared->frameRate = rate; }
  void SetSpeed(double speed) { m_shared->speed = speed; }
  void SetCaption(const CString& caption) { m_caption = caption; }
  void SetNormalRect(const RECT& rect) { m_normalRect = rect; }
  double Speed() const { return m_shared->speed; }
  int FrameRate() const { return m_shared->frameRate; }

  BOOL IsOption(int n) const { return m_shared->Option(n); }
  // The status of the last request that ended (PLAYBACK_END_NORMAL, an
  // HTTP status, 0 or a negative read failure); -1 before any.
  int LastRequestStatus() const { return m_lastStatus; }
  // Whether the request started last still runs.
  bool IsPlaying() const { return m_threads.IsAlive(m_threads.current()); }
  BlockHeader LastHeader() const;
  CString TimeText() const;

  // What the request threads share with the view (renderer, analytics).
  const std::shared_ptr<PlaybackShared>& Shared() const { return m_shared; }
  // Thread slots of this view.
  ThreadSlotTable& Threads() { return m_threads; }

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnPicture(WPARAM id, LPARAM number);
  LRESULT OnRequestEnd(WPARAM id, LPARAM status);
  LRESULT OnStepAgain(WPARAM id, LPARAM mode);
  // After each shown picture: the JPEG view repaints.
  virtual void RepaintForPicture();
  DECLARE_MESSAGE_MAP()

  // Takes a slot and starts `proc` on it with the request; the slot
  // becomes the current one. False when no slot is free.
  bool StartRequest(AFX_THREADPROC proc, std::unique_ptr<PlaybackRequest> request);
  // A request record with the view's shared state and credentials, for
  // the selected date `date`.
  std::unique_ptr<PlaybackRequest> NewRequest(int mode, const SYSTEMTIME& date) const;
  // Clears the current slot's flag (no wait), and forgets the new picture.
  void StopRequest();
  // The recorded slot of the requested hour nearest the requested time in
  // `values` (positions or kinds); its minute and second replace the
  // requested ones. -1 when the hour holds none.
  int FindSlot(SYSTEMTIME& time, bool byKind) const;
  void StartBusyAnimation();
  // Paints the picture (with its overlay) into the memory bitmap of its
  // size and stretches it over the view; grabs it when a snapshot is asked.
  void DrawPicture(CDC* target, const RECT& targetRect);
  void DrawOverlay(CDC* dc, int width, int height, const CString& timeText);

  // --- The view record as the video view sees it --------------------------
  PlaybackViewHost* Host() const { return m_host; }
  const CString& Address() const { return m_address; }
  const CString& CgiName() const { return m_cgiName; }
  const CameraRecord& Camera() const { return m_camera; }
  int UseKind() const { return m_useKind; }
  const RECT& NormalRect() const { return m_normalRect; }
  CWnd* ParentWindow() const { return m_parent; }
  int CurrentMode() const { return m_currentMode; }
  const RECT& ClientRect() const { return m_clientRect; }

 private:
  std::shared_ptr<PlaybackShared> m_shared = std::make_shared<PlaybackShared>();
  ThreadSlotTable m_threads;
  PlaybackViewHost* m_host = nullptr;
  CWnd* m_parent = nullptr;
  CString m_address, m_cgiName, m_caption;
  CString m_user, m_password;
  CameraRecord m_camera;
  int m_overlay = 1;
  int m_useKind = 0;
  RECT m_normalRect{};
  RECT m_clientRect{};
  int m_currentMode = PLAYBACK_MODE_PLAY;
  int m_currentId = 0;
  int m_nextId = 0;
  int m_lastStatus = -1;
  int m_frameShown = 0;  // the page was told of a picture at least once
  // The painted rows (aligned to four bytes; traded with the shared
  // picture) and their size.
  std::vector<uint8_t> m_paintRows;
  int m_paintWidth = 0, m_paintHeight = 0;
  PictureCanvas m_canvas;
  CFont m_overlayFont;  // made at the first overlay
  int m_snapshotRequest = 0;
  std::unique_ptr<CDib> m_snapshot;
  ViewIcon m_thermometer, m_lamp, m_motion;
  int m_eventMask = 0;
  CString m_temperatureText;
};
