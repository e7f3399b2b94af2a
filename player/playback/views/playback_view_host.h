// What a playback view needs of the page that installs it (CPlaybackDlg):
// the page's window, which learns of every shown picture
// (WM_PLAYBACK_FRAME_SHOWN) and of every request's end
// (WM_PLAYBACK_REQUEST_ENDED), the index of the selected day, and the busy
// animation. Everything here is called on the UI thread.
#pragma once

#include "platform/base/wintypes.h"
#include "player/playback/parsers/day_index.h"

class PlaybackViewHost {
 public:
  virtual ~PlaybackViewHost() = default;
  virtual HWND HostWindow() = 0;
  virtual const DayIndex& DayTable() = 0;
  virtual void StartBusyAnimation() = 0;
};
