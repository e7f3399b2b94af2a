// The playback page's view of a video recorder. Requests go by time to the
// recorder's "nph-2dbcmd.cgi", directly or through the relay server for a
// camera reached through it; the request thread (VideoPlaybackFetchThread)
// splits the blocks into frames, decodes and renders them onto the window
// paced by their recorded time stamps, and reads their analytics into the
// store the renderer draws. The view adds digital zoom (drag a rectangle,
// click to leave), the bit-rate and frame-rate text, a JPEG snapshot, the
// right-button menu and the return from full screen (Esc).
//
// Threads: as the base; the renderer is shared through the slot in
// PlaybackShared, the statistics counts are atomics.
#pragma once

#include <memory>

#include "player/playback/views/playback_wnd.h"
#include "player/video/video_render.h"

class CPlaybackWnd2 : public CPlaybackWnd {
 public:
  explicit CPlaybackWnd2(CWnd* parent);
  ~CPlaybackWnd2() override;

  void SetOverlayOption(int n, int on) override;
  int PlayFromBlock(const SYSTEMTIME& time, int value) override;
  // Shows the first picture one second before `time`.
  int StepBackward(const SYSTEMTIME& time) override;
  // Shows the first picture at `time`, or one second later once a step
  // has shown a picture; with more frames in the step list than the
  // last step decoded, decodes one more of them instead.
  int StepForward(const SYSTEMTIME& time) override;
  // Shows the picture of the block before the shown one.
  int StepBackwardByBlock();
  // As StepForward without adding a second: the next frame of the step
  // list, or with an empty list the block after the shown one; a list with
  // nothing further to decode is dropped and StepForward shows `time`.
  int ShowNextQueuedFrame(const SYSTEMTIME& time);
  void Stop() override;
  int SaveSnapshot() override;
  int Play(const SYSTEMTIME& time, int mode, int flag) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The request text of a play request at `time` (its minute and second
  // move to the recorded slot found): the URL, or for a relay camera the
  // relay request. Empty when the hour holds no recording.
  CString BuildPlayRequest(SYSTEMTIME& time) const;
  std::shared_ptr<UMC::VideoRender> Renderer() const { return Shared()->renderer.Get(); }
  const CString& StatisticsText() const { return m_statisticsText; }
  bool IsZoomed() const { return m_zoom != 0; }
  // The relay camera test: UseStreamingServer "true" or "yes".
  bool IsRelayCamera() const;

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnToggleFrameRate();
  LRESULT OnLeaveFullScreen(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  void RepaintForPicture() override {}
  void UpdateStatistics();

 private:
  // A request by time (or by block, without the use-kind flag).
  std::unique_ptr<PlaybackRequest> NewVideoRequest(int mode, const SYSTEMTIME& time, const CString& text) const;
  CString TimeUrl(int32_t seconds, const wchar_t* extra = L"") const;
  CString RelayRequestText(int32_t seconds) const;
  bool StartVideoRequest(int mode, const SYSTEMTIME& time, const CString& text, bool busy);
  // With more frames in the step list than the last step decoded, starts
  // decoding one more of them (1 when started); else -1 with the list
  // emptied, its size before that in `queued`.
  int StepThroughQueuedFrames(const SYSTEMTIME& time, std::size_t& queued);

  CString m_statisticsText;
  CString m_frameRateText;
  int m_frameRateMenu = 1;
  POINT m_zoomStart{}, m_zoomCurrent{};
  int m_zoom = 0;
  int m_zoomWidth = 0, m_zoomHeight = 0;
  ViewIcon m_idle;
};

// The text of the statistics line for the counts of two seconds.
CString FormatPlaybackStatistics(long long bytes, int frames);
