#include "platform/media/ddraw/video_surface.h"

#include <sys/mman.h>

#include <algorithm>

namespace orvo::ddraw {

void VideoSurface::Unmap::operator()(uint8_t* memory) const { munmap(memory, bytes); }

std::unique_ptr<VideoSurface> VideoSurface::Create(int width, int height, UMC::ColorFormat format) {
  UMC::ColorFormatLayout layout;
  if (width < 1 || height < 1 || width > 16384 || height > 16384 || !UMC::LayoutOf(format, &layout)) return nullptr;
  std::unique_ptr<VideoSurface> surface(new VideoSurface(width, height, format, layout));
  return surface->memory_ ? std::move(surface) : nullptr;
}

VideoSurface::VideoSurface(int width, int height, UMC::ColorFormat format, const UMC::ColorFormatLayout& layout)
    : width_(width), height_(height), format_(format), layout_(layout) {
  // A pitch of whole 32-byte groups keeps every plane row aligned.
  const int rowBytes = UMC::PlaneWidth(width, layout.plane[0]) * layout.plane[0].bytesPerPixel;
  pitch_ = (rowBytes + 31) & ~31;
  size_t total = 0;
  for (int i = 0; i < layout.planes; ++i)
    total += static_cast<size_t>(PlanePitch(i)) * UMC::PlaneHeight(height, layout.plane[i]);
  // Anonymous pages read as zero and take no memory until written.
  void* pages = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages != MAP_FAILED) memory_ = std::unique_ptr<uint8_t, Unmap>(static_cast<uint8_t*>(pages), Unmap{total});
}

void VideoSurface::MakeOwnBlack() {
  if (ownReady_) return;
  ownReady_ = true;
  // Black in every format: studio-range black luma, neutral chroma (zero
  // everywhere for the packed and RGB formats, as mapped).
  if (layout_.planes > 1) {
    uint8_t* memory = memory_.get();
    const size_t luma = static_cast<size_t>(pitch_) * height_;
    std::fill(memory, memory + luma, 16);
    std::fill(memory + luma, memory + memory_.get_deleter().bytes, 128);
  }
}

int VideoSurface::PlanePitch(int plane) const {
  // Subsampled planes take the share of the pitch their samples need: half
  // of it for YV12's chroma, all of it for NV12's interleaved pairs.
  const UMC::PlaneShape& shape = layout_.plane[plane];
  return plane == 0 ? pitch_ : (pitch_ >> shape.widthShift) * shape.bytesPerPixel;
}

int VideoSurface::Planes(uint8_t* address, uint8_t* planes[3], int pitches[3]) const {
  if (adoptedOwner_) {
    for (int i = 0; i < layout_.planes; ++i) {
      planes[i] = adopted_[i];
      pitches[i] = adoptedPitches_[i];
    }
    return layout_.planes;
  }
  uint8_t* next = address;
  for (int i = 0; i < layout_.planes; ++i) {
    pitches[i] = PlanePitch(i);
    planes[i] = next;
    next += static_cast<size_t>(pitches[i]) * UMC::PlaneHeight(height_, layout_.plane[i]);
  }
  return layout_.planes;
}

LockResult VideoSurface::LockWrite(SurfaceLock* lock) {
  UMC::PlaneOwner released;  // given back outside the lock
  orvo::platform::MutexLock guard(mutex_);
  if (writing_ || readers_ > 0) return LockResult::Busy;
  writing_ = true;
  released = std::move(adoptedOwner_);
  adoptedOwner_.reset();
  *lock = {memory_.get(), pitch_};
  return LockResult::Ok;
}

bool VideoSurface::AdoptPlanes(uint8_t* const planes[3], const int pitches[3], int width, int height,
                               UMC::PlaneOwner owner) {
  orvo::platform::MutexLock guard(mutex_);
  if (!writing_ || format_ != UMC::YV12 || !owner || width != width_ || height != height_) return false;
  for (int i = 0; i < 3; ++i) {
    if (!planes[i] || pitches[i] < UMC::PlaneWidth(width_, layout_.plane[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    adopted_[i] = planes[i];
    adoptedPitches_[i] = pitches[i];
  }
  adoptedOwner_ = std::move(owner);
  return true;
}

void VideoSurface::ReleaseAdopted() {
  UMC::PlaneOwner released;  // given back outside the lock
  orvo::platform::MutexLock guard(mutex_);
  if (writing_ || readers_ > 0) return;
  released = std::move(adoptedOwner_);
  adoptedOwner_.reset();
}

LockResult VideoSurface::LockRead(SurfaceLock* lock) {
  orvo::platform::MutexLock guard(mutex_);
  if (writing_) return LockResult::Busy;
  ++readers_;
  if (!adoptedOwner_) MakeOwnBlack();
  *lock = {memory_.get(), pitch_};
  return LockResult::Ok;
}

void VideoSurface::UnlockWrite() {
  orvo::platform::MutexLock guard(mutex_);
  writing_ = false;
  // A writer that took no planes over wrote the own memory.
  if (!adoptedOwner_) ownReady_ = true;
}

void VideoSurface::UnlockRead() {
  orvo::platform::MutexLock guard(mutex_);
  if (readers_ > 0) --readers_;
}

}  // namespace orvo::ddraw
