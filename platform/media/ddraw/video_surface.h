// Off-screen video surfaces on the heap in a FourCC format (YV12 and the
// other buffer formats of the renderer). One block of memory per surface:
// for YV12 the Y plane, then V, then U, each chroma plane at half the pitch
// and half the rows.
//
// A surface is locked either by one writer or by readers (blits, copies);
// a lock that cannot be had at once answers Busy, as a surface still being
// drawn does, and the caller tries again. Any thread may lock; `mutex_`
// guards the lock state and the own memory's readiness. The planes taken
// over are changed only by the writer under `mutex_` and read by whoever
// holds the surface locked.
//
// While locked for writing a YV12 surface may take over a decoded
// picture's shared planes instead of having them copied in: it then
// presents those planes until it is locked for writing again, which gives
// them back and hands the writer the surface's own memory.
//
// The surface's own memory costs nothing until it is used: pages that no
// one wrote are not resident (a surface that only ever takes pictures over
// keeps none), and a surface read before anyone wrote it is made black
// then.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/mutex.h"
#include "platform/media/umc/color_format.h"
#include "platform/media/umc/media_data.h"

namespace orvo::ddraw {

enum class LockResult { Ok, Busy, Failed };

struct SurfaceLock {
  uint8_t* address = nullptr;
  int pitch = 0;
};

class VideoSurface : public UMC::PlaneAdopter {
 public:
  // Null for a size below 1 or a format without a layout.
  static std::unique_ptr<VideoSurface> Create(int width, int height, UMC::ColorFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  UMC::ColorFormat format() const { return format_; }
  int pitch() const { return pitch_; }

  LockResult LockWrite(SurfaceLock* lock);
  LockResult LockRead(SurfaceLock* lock);
  void UnlockWrite();
  void UnlockRead();

  // The planes of a locked surface at `address`: pointers and pitches in
  // the format's plane order (YV12: Y, V, U); the planes taken over, if
  // any.
  int Planes(uint8_t* address, uint8_t* planes[3], int pitches[3]) const;

  // Only while locked for writing, only for YV12, and only a picture of
  // the surface's size.
  bool AdoptPlanes(uint8_t* const planes[3], const int pitches[3], int width, int height,
                   UMC::PlaneOwner owner) override;
  // Gives the planes taken over back unless the surface is locked; it then
  // shows its own memory again.
  void ReleaseAdopted();

 private:
  VideoSurface(int width, int height, UMC::ColorFormat format, const UMC::ColorFormatLayout& layout);
  int PlanePitch(int plane) const;

  int width_;
  int height_;
  UMC::ColorFormat format_;
  UMC::ColorFormatLayout layout_;
  int pitch_ = 0;
  // The own memory: mapped at creation, black once `ownReady_`.
  void MakeOwnBlack() REQUIRES(mutex_);
  struct Unmap {
    size_t bytes;
    void operator()(uint8_t* memory) const;
  };
  std::unique_ptr<uint8_t, Unmap> memory_;
  bool ownReady_ GUARDED_BY(mutex_) = false;
  orvo::platform::Mutex mutex_;
  bool writing_ GUARDED_BY(mutex_) = false;
  int readers_ GUARDED_BY(mutex_) = 0;
  // Planes taken over (changed only by the writer).
  UMC::PlaneOwner adoptedOwner_;
  uint8_t* adopted_[3] = {};
  int adoptedPitches_[3] = {};
};

}  // namespace orvo::ddraw
