// What the playback page asks of its export window: the page creates no
// export window of its own; the program gives it one through this hook.
#pragma once

#include "platform/base/wintypes.h"

class CPlaybackDlg;

class PlaybackExport {
 public:
  virtual ~PlaybackExport() = default;
  // The export button, with a view: show the export window (made on first
  // use, shown again when hidden; shown again while idle, it starts from
  // the page's selected time, CPlaybackDlg::ExportStart).
  virtual void Open(CPlaybackDlg& page) = 0;
  // The export window started: it takes the page's search data now.
  virtual void Prepare(CPlaybackDlg& page) = 0;
  // An export window that exists and is not exporting.
  virtual bool IsIdle() = 0;
  virtual void SetStartTime(const SYSTEMTIME& start) = 0;
};
