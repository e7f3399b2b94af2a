// What a playback view shares with its request threads. The view and every
// running thread hold it, so nothing a thread uses goes before the thread
// ends, even when the view goes first. Threads never touch the window:
// they write here and post to it.
//
// Threads: `mutex` guards the picture, header, text, frame list and
// picture hand-over fields (GUARDED_BY); the renderer slot and the
// analytics store carry their own locks; the rest are atomics.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/mutex.h"
#include "platform/base/thread.h"
#include "platform/base/wintypes.h"
#include "player/playback/parsers/block_stream.h"
#include "player/video/iva_metadata_store.h"
#include "player/video/thread_slot_table.h"
#include "player/video/video_render_slot.h"

// Request modes.
constexpr int PLAYBACK_MODE_PLAY = 0;
constexpr int PLAYBACK_MODE_ONE_FRAME = 1;
constexpr int PLAYBACK_MODE_STEP_FORWARD = 2;
constexpr int PLAYBACK_MODE_STEP_BACKWARD = -2;

// Posted by the request threads to their view (wParam: the request's id).
constexpr UINT WM_PLAYBACK_PICTURE = 9261;      // a picture was shown (lParam: its number)
constexpr UINT WM_PLAYBACK_REQUEST_END = 9262;  // lParam: the request's status
constexpr UINT WM_PLAYBACK_STEP_AGAIN = 9263;   // lParam: the step mode past an undecodable picture

// Statuses of a request's end.
constexpr int PLAYBACK_END_NORMAL = 200;      // the stream ended (or was stopped)
constexpr int PLAYBACK_END_NO_QUEUED_FRAMES = -300;
constexpr int PLAYBACK_END_NO_CONNECTION = 0; // no connection, or the relay refused without a code
constexpr int PLAYBACK_END_READ_FAILED = -999;

// The picture of the JPEG view: 1280 x 720 at 24 bits at most.
constexpr std::size_t PLAYBACK_PICTURE_BYTES = 2764800;

// A frame kept by a step request.
struct QueuedFrame {
  FrameHeader header;
  std::vector<uint8_t> data;
};

struct PlaybackShared {
  std::atomic<HWND> window{nullptr};  // the view's window once it exists
  std::atomic<double> speed{1.0};
  std::atomic<int> frameRate{5};
  std::atomic<UINT> options{1};
  std::atomic<int> keepJpeg{1};
  // Statistics of the running two seconds (video view).
  std::atomic<long long> bytes{0};
  std::atomic<int> frames{0};
  // Video view: how many queued frames a step decodes (each step over the
  // list adds one; every frame the request thread takes resets it).
  std::atomic<int> stepCount{1};

  bool Option(int n) const { return (options.load() & (1u << (n - 1))) != 0; }

  mutable orvo::platform::Mutex mutex;
  BlockHeader lastHeader GUARDED_BY(mutex);
  int width GUARDED_BY(mutex) = 320;
  int height GUARDED_BY(mutex) = 240;
  // JPEG view: top-down BGR rows, each padded to four bytes, at the start
  // of a buffer of PLAYBACK_PICTURE_BYTES that the thread and the view
  // trade for their own (empty before the first picture).
  std::vector<uint8_t> picture GUARDED_BY(mutex);
  bool newFrame GUARDED_BY(mutex) = false;
  bool hasFrame GUARDED_BY(mutex) = false;
  std::vector<uint8_t> lastData GUARDED_BY(mutex);  // the last shown JPEG or coded frame
  CString timeText GUARDED_BY(mutex);
  std::vector<QueuedFrame> frameList GUARDED_BY(mutex);
  // Pictures announced to the view and taken by it: a thread goes on only
  // once the view has taken its picture, so the page reads each shown
  // picture's time (and the view paints it) before the next one comes.
  uint64_t picturesAnnounced GUARDED_BY(mutex) = 0;
  uint64_t picturesTaken GUARDED_BY(mutex) = 0;
  std::condition_variable pictureTaken;
  // Told when the view stops its current request: ends the thread's pause.
  std::condition_variable requestStopped;

  VideoRenderSlot renderer;
  IvaMetadataStore analytics;
};

// The start record of a request thread, owned and freed by the thread.
struct PlaybackRequest {
  std::shared_ptr<PlaybackShared> shared;
  SlotLease lease;
  int id = 0;  // the view's number of the request (wParam of the posts)
  int mode = PLAYBACK_MODE_PLAY;
  CString url;  // the URL, or the relay request text
  CString user, password;
  SYSTEMTIME date{};  // the selected date: a frame of another day ends the stream
  // Video view only.
  bool relay = false;          // through the relay server
  bool relayMessages = false;  // RelayEnabled: acknowledge and stop by messages
  CString relayAddress;
  int relayPort = 0;
  CString faceName;

  // Posts to the view's window when it still exists.
  void Post(UINT message, LPARAM lParam = 0) const;
  // Announces a shown picture to the view and waits (while the request
  // and the view's window live, at most 30 seconds) until the view has
  // taken it.
  void AnnouncePicture() const;
  // The view is there and the request was not stopped.
  bool Alive() const;
  // Waits `ms` while the request lives (a stop by the view ends it).
  void PauseWhileAlive(DWORD ms) const;
};

// Thread procedures (PlaybackRequest*).
UINT JpegPlaybackThread(LPVOID start);
UINT VideoPlaybackFetchThread(LPVOID start);
UINT DecodeQueuedFramesThread(LPVOID start);
