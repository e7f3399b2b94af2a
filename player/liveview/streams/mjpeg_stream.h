// What a Motion-JPEG view shares with its reader and decode threads. The
// threads hold it by shared pointer, so nothing they use is freed before
// they end, even when the view goes first. The reader fills the ring of
// eight JPEGs; the decode thread takes the newest, decodes it into the
// decode buffer and queues what its comment said; the window thread takes
// the picture and the notes. The locks (Mutex, GUARDED_BY) guard exactly
// those hand-overs: ringLock the ring, pictureLock the decoded picture,
// notesLock the notes.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "platform/base/cstring.h"
#include "platform/base/mutex.h"
#include "platform/base/thread.h"
#include "platform/base/wintypes.h"
#include "platform/ui/window/messages.h"
#include "player/core/request_records.h"
#include "player/liveview/parsers/mjpeg_part_parser.h"
#include "player/liveview/streams/view_shared_records.h"
#include "player/video/parsers/jpeg_comment_events.h"
#include "player/video/thread_slot_table.h"

constexpr int kMjpegRingSlots = 8;
constexpr int kMjpegReadBufferBytes = 524288;
constexpr int kMjpegDecodeBufferBytes = 1280 * 720 * 3;  // the largest picture a view shows
constexpr DWORD kMjpegDecodePassMs = 20;
constexpr int kMjpegMaxPendingNotes = 256;

// Private messages of the view (posted by its threads).
constexpr UINT WM_MJPEG_PICTURE = 0x8000 + 0x120;        // a JPEG was taken: notes to read, repaint
constexpr UINT WM_MJPEG_READER_FAILED = 0x8000 + 0x121;  // wParam: credentials had been sent

// One JPEG taken by the decode thread: what its comment said and when.
struct DecodedNote {
  CameraEventKeys keys;
  SYSTEMTIME time{};
};

struct MjpegStreamState {
  explicit MjpegStreamState(std::shared_ptr<ViewCounters> counters);

  std::shared_ptr<ViewCounters> counters;
  std::atomic<int> channel{1};

  // The ring, its indices and the part's time text (reader -> decode thread).
  orvo::platform::Mutex ringLock;
  std::unique_ptr<uint8_t[]> ring GUARDED_BY(ringLock);  // kMjpegRingSlots x kMjpegMaxJpegBytes
  std::array<int, kMjpegRingSlots> lengths GUARDED_BY(ringLock){};
  int writeIndex GUARDED_BY(ringLock) = -1;
  int readIndex GUARDED_BY(ringLock) = -1;
  bool newJpeg GUARDED_BY(ringLock) = false;
  std::string headerTime GUARDED_BY(ringLock);

  // The decoded picture (decode thread -> window thread).
  orvo::platform::Mutex pictureLock;
  std::unique_ptr<uint8_t[]> decodeBuffer GUARDED_BY(pictureLock);  // BGR rows, stride (width x 3 + 3) & ~3
  int width GUARDED_BY(pictureLock) = 0;
  int height GUARDED_BY(pictureLock) = 0;
  int size GUARDED_BY(pictureLock) = 0;
  bool pictureReady GUARDED_BY(pictureLock) = false;
  bool newPicture GUARDED_BY(pictureLock) = false;
  std::unique_ptr<uint8_t[]> jpegCopy GUARDED_BY(pictureLock);  // the last decoded JPEG
  int jpegCopyLength GUARDED_BY(pictureLock) = 0;

  // Notes of taken JPEGs, oldest first (decode thread -> window thread).
  orvo::platform::Mutex notesLock;
  std::deque<DecodedNote> notes GUARDED_BY(notesLock);

  // The decode thread runs while this holds its token.
  std::atomic<int> decodeRunning{0};
  std::atomic<int> lastDecodeToken{0};
  std::atomic<int> decodedCount{0};

  // The ring and the picture buffers, made once, by the window thread, before
  // the first reader starts (views that never read Motion-JPEG keep none).
  void AllocateBuffers();

  // Reader side: stores one complete JPEG in the ring.
  void StoreJpeg(const uint8_t* jpeg, int length, const std::string& timeText);
};

// What a reader thread is started with; the thread owns and frees it.
struct MjpegReaderStart {
  ThreadStartBlock block{};  // URL "host:port", Flag = channel, Slot
  std::shared_ptr<MjpegStreamState> state;
  SlotLease lease;
  HWND view = nullptr;
  CString userId, password;
  CString streamQuery;
  int motionSetup = 0;
};

// What the decode thread is started with; the thread owns and frees it.
struct MjpegDecodeStart {
  std::shared_ptr<MjpegStreamState> state;
  int token = 0;
  HWND view = nullptr;
};

// The stream addresses a reader tries after a 404, in order (attempt 0 to
// 2 change the address that failed); false when there is none left.
bool NextMjpegAddress(CString& address, int attempt, bool motionSetup);

UINT MjpegReaderThread(LPVOID start);
UINT MjpegDecodeThread(LPVOID start);
