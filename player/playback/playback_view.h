// What the playback page asks of its view window, and what a view may ask
// of the page. The JPEG view and the video view implement PlaybackView;
// the page creates them through the view factory by the recorder's kind.
//
// Threads: the page calls every operation below on the UI thread. A view
// reaches the page only through the PlaybackViewHost it is given
// (SetOwnerDialog), on the UI thread: its stream threads post to the view's
// own window, and the view tells the page's window of every shown picture
// (WM_PLAYBACK_FRAME_SHOWN) and of the end of its current request
// (WM_PLAYBACK_REQUEST_ENDED); the ends of requests it has replaced are
// not reported.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/core/camera_record.h"

class CWnd;
class PlaybackViewHost;

class PlaybackView {
 public:
  virtual ~PlaybackView() = default;

  // Playing, in the order the page uses them.
  virtual void PlayFromTime(const SYSTEMTIME& selected) = 0;
  // The time of the picture shown last, UTC seconds.
  virtual int32_t GetCurrentFrameTime() = 0;
  virtual void PlayFromBlock(const SYSTEMTIME& selected, int32_t utcTime) = 0;
  virtual void StepBackward(const SYSTEMTIME& selected) = 0;
  virtual void StepForward(const SYSTEMTIME& selected) = 0;
  virtual void Stop() = 0;
  virtual void SaveSnapshot() = 0;
  // 0 when nothing could be started.
  virtual int Play(const SYSTEMTIME& selected, int fromBlock, int fromSelection) = 0;
  virtual void GetFrameSize(int& width, int& height) = 0;

  // Set up before the window exists.
  virtual void SetCamera(const CString& hostText, const CString& cgiName, int overlay, DWORD options,
                         const CameraRecord& camera, int useKind) = 0;
  virtual void SetCredentials(const CString& user, const CString& password) = 0;
  virtual void SetPlaybackSpeed(double speed) = 0;
  virtual void SetFrameRate(int frameRate) = 0;
  virtual void SetCaption(const CString& caption) = 0;
  virtual void SetViewRect(const RECT& rect) = 0;
  // The page the view reports to (null: none).
  virtual void SetOwnerDialog(PlaybackViewHost* owner) = 0;

  // The view's window: created as a visible child of `parent` over `rect`.
  virtual BOOL CreateViewWindow(CWnd* parent, const RECT& rect, UINT id) = 0;
  virtual CWnd* Window() = 0;
  // True while none of the view's stream threads is alive.
  virtual bool ThreadsIdle() = 0;
};

// Makes the view for a recorder kind (the video view for
// RECORDER_KIND_VIDEO, else the JPEG view).
using PlaybackViewFactory = std::unique_ptr<PlaybackView> (*)(int32_t recorderKind);

// The program's views: CPlaybackWnd2 for video recorders, else
// CPlaybackWnd, child windows of `parent` reporting to the page given by
// SetOwnerDialog.
std::unique_ptr<PlaybackView> MakePlaybackWndView(int32_t recorderKind, CWnd* parent);
