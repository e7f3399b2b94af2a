// The export thread: reads a stretch of a video recorder's recording
// directly over HTTP or through the relay server, hands the frames to the
// export dialog's clip writer and tells the dialog how it went.
//
// Threads: ExportThread runs on a worker of its own. The dialog's window
// thread opens the writer when the worker sends WM_EXPORT_OPEN_WRITER
// (wParam: a heap double with the measured rate, 0 for none, which the
// handler deletes) and stores it in the shared record; the worker writes
// every frame through it and sends WM_EXPORT_PROGRESS (wParam: the frame's
// codec kind) after each frame written. No writer after the open, or a
// write that fails, ends the stream with EXPORT_FILE_NOT_CREATED or
// EXPORT_WRITE_FAILED. Every way the thread ends posts WM_EXPORT_DONE
// (wParam: ExportOutcome) as its last act; the dialog closes the writer only
// after the thread ended. The shared record is held by both, so it lives
// until the later of them lets go. The start block is the thread's; it
// deletes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/playback/file_writer.h"

enum ExportOutcome : int {
  EXPORT_ENDED = 0,             // the stream ended (its frames are written)
  EXPORT_CONNECT_FAILED = 1,    // the recorder or relay server was not reached
  EXPORT_REFUSED = 2,           // refused: an HTTP status other than 200, 401 twice, a relay fail reply
  EXPORT_STOPPED = 3,           // the operator stopped it (the frames so far are written)
  EXPORT_NOT_VIDEO = 4,         // not a video recorder: nothing was asked
  EXPORT_FILE_NOT_CREATED = 5,  // the clip file could not be created: the stream ends
  EXPORT_WRITE_FAILED = 6,      // a frame could not be written: the stream ends, the clip is not whole
  EXPORT_TOO_MANY_FRAMES = 7,   // clearly more frames than the stretch holds: the stream ends, the clip is not whole
  EXPORT_DISK_NEARLY_FULL = 8,  // the clip's disk is nearly full: the stream ends, the clip is not whole
};

// The outcomes after which the clip does not hold the stretch: it is
// removed and the export reports a failure.
inline bool ExportClipAbandoned(ExportOutcome outcome) {
  return outcome == EXPORT_FILE_NOT_CREATED || outcome == EXPORT_WRITE_FAILED || outcome == EXPORT_TOO_MANY_FRAMES ||
         outcome == EXPORT_DISK_NEARLY_FULL;
}

struct ExportShared {
  // 1 while the export runs. The worker reads the stream under it as its
  // alive flag, so clearing it also ends a read that waits for the
  // recorder; the frames kept by then are still written.
  std::atomic<int> running{0};
  // The dialog's clip writer while open: set by the window thread inside
  // WM_EXPORT_OPEN_WRITER, read by the worker after that send returned.
  std::atomic<FileWriter*> writer{nullptr};
};

struct ExportThreadStart {
  HWND window = nullptr;
  CString request;  // URL, or the relay command's JSON body
  bool relay = false;
  bool relayCommands = false;  // relay camera with RelayEnabled "true"
  CString relayAddress;
  int relayPort = 0;
  CString user;
  CString password;
  int32_t recorderKind = 2;
  int32_t start = 0;  // UTC seconds
  int lengthSeconds = 0;
  int frameRate = 5;  // the configured rate, the clip's when none is measured
  std::string folder;  // the clip's folder (UTF-8), whose free room is watched
  uint64_t minFreeBytes = 0;  // the export ends when that folder's disk has less room
  std::shared_ptr<ExportShared> shared;
};

// The thread function (AfxBeginThread); `param` is an ExportThreadStart*.
UINT ExportThread(LPVOID param);
