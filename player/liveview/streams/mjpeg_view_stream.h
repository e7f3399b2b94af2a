// The Motion-JPEG machinery of one live view, kept as a member of the
// view: the state it shares with its reader and decode threads, the decode
// thread it started last, and the picture the window paints.
//
// Threads: the view's window thread makes every call here. The reader and
// decode threads reach only the shared MjpegStreamState, whose locks guard
// what they write; the paint buffer, its size and the header time copy
// belong to the window thread alone. The view owns this object; the shared
// state lives on while a thread still holds it.
#pragma once

#include <deque>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/thread.h"
#include "platform/base/wintypes.h"

struct DecodedNote;
struct MjpegStreamState;
struct ViewCounters;

class MjpegViewStream {
 public:
  explicit MjpegViewStream(std::shared_ptr<ViewCounters> counters);
  ~MjpegViewStream();
  MjpegViewStream(const MjpegViewStream&) = delete;
  MjpegViewStream& operator=(const MjpegViewStream&) = delete;

  // What a new reader thread is given.
  const std::shared_ptr<MjpegStreamState>& State() const { return state_; }
  // Before a reader starts: no picture yet, the buffers made (once) and
  // cleared, the decode count back to 0.
  void PrepareReader();

  // Starts the decode thread posting to `view` unless one runs; one still
  // ending is waited for first, so two never run.
  void StartDecodeThread(HWND view);
  void StopDecodeThread();
  // StopDecodeThread in two steps: the thread is asked to end at once and
  // waited for later (by the second step, or by the next start).
  void AskDecodeThreadToStop();
  void WaitForStoppedDecodeThread();
  bool DecodeThreadRunning() const { return decodeThread_ && decodeThread_->IsRunning(); }
  // The decode thread started last (null before the first).
  CWinThreadPtr DecodeThread() const { return decodeThread_; }

  void SetChannel(int channel);
  // Channel 1 and no picture.
  void ResetPicture();
  // The notes of the JPEGs taken since the last call, oldest first.
  std::deque<DecodedNote> TakeNotes();

  // Copies a newly decoded picture into the paint buffer and the part's
  // time text into HeaderTime(); true when a picture is ready to paint.
  bool TakePicture();
  // The picture to paint: BGR rows, stride (width x 3 + 3) & ~3; width 0
  // before the first picture.
  const BYTE* PaintRows() const { return paintBuffer_.get(); }
  int PaintWidth() const { return paintWidth_; }
  int PaintHeight() const { return paintHeight_; }
  const CString& HeaderTime() const { return headerTime_; }
  // The motion header of the last decoded JPEG (kMotionHeaderBytes into
  // `out`); false when it carries none.
  bool CopyMotionHeader(BYTE* out) const;

 private:
  std::shared_ptr<MjpegStreamState> state_;
  CWinThreadPtr decodeThread_;
  std::unique_ptr<BYTE[]> paintBuffer_;
  int paintWidth_ = 0, paintHeight_ = 0;
  CString headerTime_;
};
