// What an H.264 live view shares with its stream and decode threads. The
// view and each running thread hold it, so nothing a thread uses is freed
// before the thread ends, even when the view goes first. Threads never
// touch the view's window state: they write here and post messages.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/mutex.h"
#include "platform/base/wintypes.h"
#include "player/core/video_frame.h"
#include "player/liveview/streams/view_shared_records.h"
#include "player/video/iva_metadata_store.h"
#include "player/video/video_render_slot.h"
#include "player/video/view_icons.h"

struct LiveStreamContext {
  LiveStreamContext() = default;
  ~LiveStreamContext() { FlushFrames(); }
  LiveStreamContext(const LiveStreamContext&) = delete;
  LiveStreamContext& operator=(const LiveStreamContext&) = delete;

  HWND window = nullptr;  // the view's window, set once it exists
  VideoRenderSlot renderer;
  std::shared_ptr<ViewCounters> counters;
  IvaMetadataStore analytics;
  // The operator turned the analytics display off: a renderer made for the
  // next parameter sets draws no boxes either.
  std::atomic<int> analyticsHidden{0};
  std::atomic<UINT> options{0};
  std::atomic<int> selected{0};
  std::atomic<int> playing{0};      // the view state is "playing"
  std::atomic<int> streamState{0};  // 1 while a stream thread reads
  // Counts the RTSP connections given back: a status notice carries the
  // count it was posted under, so one of a connection already given back
  // (the operator's Stop and Play while it waited in the queue) is known.
  std::atomic<unsigned> rtspReleases{0};
  // Pictures that reached the window's surface since the view was made
  // (never reset; what the live benchmark watches).
  std::atomic<uint64_t> picturesShown{0};
  ViewIcon motionIcon, batteryIcon, chargeIcon;

  bool Option(int n) const { return (options.load() & (1u << (n - 1))) != 0; }

  // The last rendered access unit, read for its SEI data.
  void KeepFrame(const uint8_t* unit, size_t size);
  std::vector<uint8_t> LastFrame() const;

  // The RTSP frame queue: units from the library's thread, oldest first.
  static constexpr size_t kQueueLimit = 150;
  // What the queue never exceeds, even without a reader.
  static constexpr size_t kQueueBound = 2 * kQueueLimit;
  void QueueFrame(const BYTE* data, int size);
  // Takes the oldest unit; when more than kQueueLimit were waiting, the
  // rest is dropped. False when the queue is empty.
  bool TakeFrame(CVideoFrame& frame);
  void FlushFrames();
  size_t QueuedFrames() const;
  // The watchdog message is posted once until the window thread took it.
  std::atomic<bool> aliveNoticePending{false};

 private:
  mutable orvo::platform::Mutex frameMutex_;
  std::vector<uint8_t> frame_ GUARDED_BY(frameMutex_);
  mutable orvo::platform::Mutex queueMutex_;
  std::vector<CVideoFrame> queue_ GUARDED_BY(queueMutex_);
};

// The frame sequence counter of all views (the first unit is 1).
int NextFrameSequence();
